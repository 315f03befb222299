// prefs.json as a player's device might hold it: the store read from it, the saved records read
// from the store, and a store that reads writing itself back unchanged.
#include <cstddef>
#include <cstdint>
#include <string>

#include "framework/GeneralSettings.h"
#include "framework/Progression.h"
#include "platform/core/Log.h"
#include "platform/core/SettingsStore.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace curbside;
  static ScopedLogCapture quiet;  // the records' warnings would flood the fuzzer's output
  quiet->Clear();
  const std::string text(reinterpret_cast<const char*>(data), size);
  SettingsStore store;  // in memory: Save writes nothing
  if (!store.LoadText(text).empty()) return 0;
  const std::string written = store.ToJsonText();
  SettingsStore again;
  if (!again.LoadText(written).empty() || again.ToJsonText() != written) __builtin_trap();

  SettingsStore::SetActive(&store);
  const Progression progression = Progression::Load();
  const GeneralSettings settings = GeneralSettings::Load();
  Progression::Save(progression);
  GeneralSettings::Save(settings);
  // A record saved from what was read reads back as the same record.
  const Progression reread = Progression::Load();
  if (reread.CurrentLevel != progression.CurrentLevel || reread.FailureCount != progression.FailureCount ||
      reread.WinStreak != progression.WinStreak || GeneralSettings::Load().SoundsDisabled != settings.SoundsDisabled)
    __builtin_trap();
  SettingsStore::SetActive(nullptr);
  return 0;
}
