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
  // A fresh record when the key is absent or empty. Text that is not a JSON object also gives a
  // fresh record: the text moves to "<Key>.corrupt" (or "<Key>.corrupt-2" and on, when that
  // one holds another text) with one warning, so nothing is lost and later loads of the run
  // are quiet.
  static T Load() {
    SettingsStore& store = SettingsStore::Active();
    const std::string text = store.GetString(T::Key);
    T record;
    if (text.empty()) return record;
    CheckedJson parsed = ParseCheckedJson(text);
    if (!parsed.value) {
      MoveAside(store, text, parsed.problem);
    } else if (!parsed.value->is_object()) {
      MoveAside(store, text, "not a JSON object");
    } else {
      record.FromJson(*parsed.value);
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
  static void MoveAside(SettingsStore& store, const std::string& text, const std::string& problem) {
    const std::string aside = AsideKey(store, text);
    store.SetString(aside, text);
    store.DeleteKey(T::Key);
    const std::string record = std::string("Saved record ") + T::Key;
    if (store.Save()) {
      Debug::LogWarning(record + " is " + problem + "; kept as " + aside + ", using defaults");
    } else {
      Debug::LogWarning(record + " is " + problem + "; using defaults");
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
