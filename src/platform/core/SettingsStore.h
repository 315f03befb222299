#pragma once
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <variant>

namespace curbside {

// Integers and strings by key, kept in memory until Save. On disk it is prefs.json: one JSON
// object from each key to its value (integers as numbers, strings as strings).
class SettingsStore {
 public:
  using Value = std::variant<std::int32_t, std::string>;

  SettingsStore() = default;  // in memory only: Save writes nothing
  explicit SettingsStore(std::filesystem::path file);

  // Reads the file. A missing file is an empty store. An unreadable file is moved aside to
  // "<name>.corrupt-N", reported with one warning, and the store starts empty.
  void Load();

  bool HasKey(const std::string& key) const;
  std::int32_t GetInt(const std::string& key, std::int32_t fallback = 0) const;
  std::string GetString(const std::string& key, const std::string& fallback = {}) const;
  void SetInt(const std::string& key, std::int32_t value);
  void SetString(const std::string& key, const std::string& value);
  void DeleteKey(const std::string& key);
  void DeleteAll();

  // Writes a temporary file, flushes it to disk and renames it over the old one, so a crash
  // leaves either the old or the new contents. Returns false (with an error logged) on failure.
  bool Save();
  // Called after every save that reached the file, e.g. to copy it on to the browser's storage.
  void SetAfterSave(std::function<void()> hook) { afterSave_ = std::move(hook); }

  const std::filesystem::path& File() const { return file_; }
  std::string ToJsonText() const;

  // The store the saved records use; the application installs the real one at start.
  static SettingsStore& Active();
  static void SetActive(SettingsStore* store);

 private:
  std::filesystem::path file_;
  std::map<std::string, Value> values_;
  std::function<void()> afterSave_;
};

}  // namespace curbside
