#pragma once
#include <nlohmann/json.hpp>
#include <string>

#include "platform/core/Log.h"
#include "platform/core/SettingsStore.h"

namespace curbside {

// Load and Save for a saved record T, kept in the settings store as one string: the record's JSON
// under the key T::Key. T provides Key, ToJson (members in their stored order) and FromJson
// (missing members keep their defaults, unknown ones are ignored). Nothing is cached.
template <class T>
class SaveDataBase {
 public:
  // A fresh record when the key is absent or empty. Text that is not a JSON object also gives a
  // fresh record; the text is kept aside under "<Key>.corrupt" so nothing is lost.
  static T Load() {
    SettingsStore& store = SettingsStore::Active();
    const std::string text = store.GetString(T::Key);
    T record;
    if (text.empty()) return record;
    auto json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
      KeepAside(store, text);
      return record;
    }
    record.FromJson(json);
    return record;
  }

  // Replaces the stored entry and flushes the store to disk before returning.
  static void Save(const T& record) {
    SettingsStore& store = SettingsStore::Active();
    store.SetString(T::Key, record.ToJson().dump());
    store.Save();
  }

 private:
  static void KeepAside(SettingsStore& store, const std::string& text) {
    const std::string aside = std::string(T::Key) + ".corrupt";
    store.SetString(aside, text);
    store.Save();
    Debug::LogWarning(std::string("Saved record ") + T::Key + " is not valid JSON; kept as " + aside +
                      ", using defaults");
  }
};

}  // namespace curbside
