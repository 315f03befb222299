#pragma once
#include <optional>

#include "platform/quality/ShaderVariantCollection.h"
#include "platform/scene/Component.h"

namespace curbside {

// Compiles the game's shader programs before the first frame that needs them, and resets the
// "Tutorial" key of the settings store to 0 at every start.
class StartupHandler : public Component {
 public:
  static constexpr const char* kTutorialKey = "Tutorial";

  std::optional<ShaderVariantCollection> WarmupShaderCollection;  // set in the scene data

  static void Describe(FieldTable<StartupHandler>& t);

 protected:
  void OnStart() override;
};

}  // namespace curbside
