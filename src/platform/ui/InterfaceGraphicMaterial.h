#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/ui/DepthCompare.h"

namespace curbside {

// The material an interface graphic is drawn with: a name, integer shader properties by
// identifier, and flags for copies made at run time. Graphics share materials through
// shared_ptr<const ...>; code that wants a different setting makes its own copy (the copy
// constructor copies everything) and changes that.
class InterfaceGraphicMaterial {
 public:
  // The integer property that holds the depth compare function (DepthCompare values 0..8).
  static constexpr std::string_view kDepthTestModeProperty = "_DepthTestMode";

  explicit InterfaceGraphicMaterial(std::string name) : name_(std::move(name)) {}

  // The identifier of a shader property name; the same name gives the same identifier for the
  // whole run, different names different ones. [Limit: >= 1]
  static int PropertyToId(std::string_view name);

  // The interface's shared default material. It leaves the depth test to the canvas: an
  // overlay draws over everything, a world-space canvas is hidden by what stands in front.
  static std::shared_ptr<const InterfaceGraphicMaterial> Default();

  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  // A run-time copy: not listed in tools and never written to data.
  bool HiddenAndNotSaved() const { return hiddenAndNotSaved_; }
  void SetHiddenAndNotSaved(bool hidden) { hiddenAndNotSaved_ = hidden; }

  void SetInt(int propertyId, int value) { ints_[propertyId] = value; }
  std::optional<int> GetInt(int propertyId) const;
  // The depth-test-mode property read as a compare function; `unset` when the material does
  // not set it or holds a value out of range.
  DepthCompare DepthTest(DepthCompare unset = DepthCompare::Always) const;

 private:
  std::string name_;
  bool hiddenAndNotSaved_ = false;
  std::map<int, int> ints_;
};

}  // namespace curbside
