#include "framework/ColorSymbolSetting.h"

#include "platform/core/SettingsStore.h"

namespace curbside {

bool ColorSymbolSetting::On() { return SettingsStore::Active().GetInt(Key, 0) != 0; }

void ColorSymbolSetting::Set(bool on) {
  SettingsStore& store = SettingsStore::Active();
  store.SetInt(Key, on ? 1 : 0);
  store.Save();
}

}  // namespace curbside
