#pragma once
#include <map>
#include <string>

#include "platform/scene/Component.h"

namespace curbside {

template <class Owner>
class FieldTable;

// Drives the procedural motion of its object from boolean parameters ("Walk", "Sit", "Down").
// It animates while enabled (Component::Enabled) and its object is active. When it stops
// animating, every parameter returns to false unless KeepStateOnDisable is set.
class Animator : public Component {
 public:
  bool KeepStateOnDisable = false;

  static void Describe(FieldTable<Animator>& t);

  void SetBool(const std::string& name, bool value);
  // False for a parameter never set.
  bool GetBool(const std::string& name) const;

 protected:
  void OnDisabled() override;

 private:
  std::map<std::string, bool> _bools;
};

}  // namespace curbside
