#pragma once
#include <nlohmann/json.hpp>
#include <string>

#include "platform/core/Log.h"
#include "platform/core/SettingsStore.h"
#include "platform/data/JsonFile.h"

namespace curbside {

// Load and Save for a saved record T, kept in the settings store as one string: the record's JSON
// under the key T::Key. T provides Key, ToJson (members in their stored order) and FromJson
// (missing members keep their defaults, unknown ones are ignored). Nothing is cached.
template <class T>
class SaveDataBase {
 public:
  // A fresh record when the key is absent or empty. Text that is not a JSON object, or a member
  // that does not read (CurrentLevel 3.0 or "3"), also gives a fresh record: the text moves to
  // "<Key>.corrupt" (or "<Key>.corrupt-2" and on, when that one holds another text) with one
  // warning naming the settings file and the member, so nothing is lost, the next save does not
  // write over it, and later loads of the run are quiet. Members the record does not have are
  // ignored, however deep they nest.
  static T Load() {
    SettingsStore& store = SettingsStore::Active();
    const std::string text = store.GetString(T::Key);
    if (text.empty()) return T{};
    CheckedJson parsed = ParseJsonMembers(text);
    if (!parsed.value) {
      MoveAside(store, text, " is " + parsed.problem);
      return T{};
    }
    if (!parsed.value->is_object()) {
      MoveAside(store, text, " is not a JSON object");
      return T{};
    }
    T record;
    if (const std::string problem = record.FromJson(*parsed.value); !problem.empty()) {
      MoveAside(store, text, ", " + problem);
      return T{};
    }
    return record;
  }

  // Replaces the stored entry and flushes the store to disk before returning.
  static void Save(const T& record) {
    SettingsStore& store = SettingsStore::Active();
    store.SetString(T::Key, record.ToJson().dump());
    store.Save();
  }

 private:
  // problem: " is not valid JSON at ...", ", member 'X': ..." (read after the record's name).
  static void MoveAside(SettingsStore& store, const std::string& text, const std::string& problem) {
    const std::string aside = AsideKey(store, text);
    store.SetString(aside, text);
    store.DeleteKey(T::Key);
    std::string record = std::string("Saved record ") + T::Key;
    if (!store.File().empty()) record += " in " + store.File().string();
    if (store.Save()) {
      Debug::LogWarning(record + problem + "; kept as " + aside + ", using defaults");
    } else {
      Debug::LogWarning(record + problem + "; using defaults");
    }
  }

  // The first of "<Key>.corrupt", "<Key>.corrupt-2", ... that is free or already holds `text`.
  static std::string AsideKey(const SettingsStore& store, const std::string& text) {
    const std::string base = std::string(T::Key) + ".corrupt";
    for (int n = 1;; ++n) {
      const std::string key = n == 1 ? base : base + "-" + std::to_string(n);
      if (!store.HasKey(key) || store.GetString(key) == text) return key;
    }
  }
};

}  // namespace curbside
