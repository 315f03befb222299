#pragma once

namespace curbside {

// The save directory of the web game: a folder kept in the browser's IndexedDB. The page mounts
// it and reads it back before the game starts (page-hook.js), so the settings store sees last
// session's prefs.json as a plain file. The store's save (temporary file renamed over the old
// one) happens in memory; Persist then copies every change to IndexedDB in one transaction, so
// the stored copy is always a whole old or a whole new file. A Persist while another is under
// way runs once that one is done, so the newest save is the one that stays.
class WebStorage {
 public:
  static constexpr const char* kSaveDir = "/save";

  static void Persist();
  // A copy to IndexedDB is under way or waiting.
  static bool Persisting();
};

}  // namespace curbside
