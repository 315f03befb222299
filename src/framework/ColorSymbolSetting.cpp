#include "framework/ColorSymbolSetting.h"

#include "platform/core/SettingsStore.h"

namespace curbside {

bool ColorSymbolSetting::On() {
  // Every symbol asks in every frame; the store is searched again only once it has changed.
  struct Reading {
    const SettingsStore* store = nullptr;
    std::uint64_t revision = 0;
    bool on = false;
  };
  static Reading last;
  const SettingsStore& store = SettingsStore::Active();
  if (last.store != &store || last.revision != store.Revision()) {
    last = {&store, store.Revision(), store.GetInt(Key, 0) != 0};
  }
  return last.on;
}

void ColorSymbolSetting::Set(bool on) {
  SettingsStore& store = SettingsStore::Active();
  store.SetInt(Key, on ? 1 : 0);
  store.Save();
}

}  // namespace curbside
