/*
 * Warms up the shader collection at start if one is set, then clears the tutorial setting and
 * saves the store.
 */
#include "device/StartupHandler.h"

#include <fmt/format.h>

#include "platform/core/Log.h"
#include "platform/core/SettingsStore.h"
#include "platform/engine/Engine.h"

namespace curbside {

void StartupHandler::Describe(FieldTable<StartupHandler>& t) {
  t.Field("WarmupShaderCollection", &StartupHandler::WarmupShaderCollection);
}

void StartupHandler::OnStart() {
  if (WarmupShaderCollection) {
    Debug::Log(fmt::format("Warming up {} shaders", WarmupShaderCollection->ShaderCount()));
    engine().quality().WarmUp(*WarmupShaderCollection);
  }
  // The reset doesn't depend on the collection, and it overwrites whatever value the key held.
  SettingsStore& store = SettingsStore::Active();
  store.SetInt(kTutorialKey, 0);
  store.Save();
}

}  // namespace curbside
