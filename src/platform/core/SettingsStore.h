#pragma once
#include <cstdint>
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

  SettingsStore();  // in memory only: Save writes nothing
  explicit SettingsStore(std::filesystem::path file);

  // Reads the file, after removing temporary files that a save cut short left beside it. A
  // missing file is an empty store. A file that is there but is no store
  // (bad JSON, wrong values) is moved aside to "<name>.corrupt-N", reported with one warning,
  // and the store starts empty. A file or folder that cannot be read (permissions, a folder
  // named like the file) is left as it is, reported with one error, and the store starts
  // empty and saves nothing, so whatever the file holds is never overwritten.
  void Load();
  // The store read from the text of a prefs.json; the store is empty on a problem, which is
  // returned ("not valid JSON at line 1, column 3", "not a JSON object", ...); "" when it reads.
  std::string LoadText(const std::string& text);

  bool HasKey(const std::string& key) const;
  std::int32_t GetInt(const std::string& key, std::int32_t fallback = 0) const;
  std::string GetString(const std::string& key, const std::string& fallback = {}) const;
  void SetInt(const std::string& key, std::int32_t value);
  void SetString(const std::string& key, const std::string& value);
  void DeleteKey(const std::string& key);
  void DeleteAll();

  // Writes a temporary file of a name no other writer uses, flushes it to disk, renames it over
  // the old one and flushes the folder, so a crash leaves either the old or the new contents.
  // False on failure; the first failure of a run of them is logged as an error.
  bool Save();
  // Called after every save that reached the file, e.g. to copy it on to the browser's storage.
  void SetAfterSave(std::function<void()> hook) { afterSave_ = std::move(hook); }
  // From now on Save writes nothing and says so with one error line giving `why`.
  void StopSaving(const std::string& why);
  bool Saving() const { return saving_; }

  const std::filesystem::path& File() const { return file_; }
  std::string ToJsonText() const;
  // Changes with every change of the values, and no two stores of a process share one, so a
  // caller can keep a value it read for as long as store and revision stay the same.
  std::uint64_t Revision() const { return revision_; }

  // The store the saved records use; the application installs the real one at start.
  static SettingsStore& Active();
  static void SetActive(SettingsStore* store);

 private:
  // Reads the file's bytes; none, with the store set to save nothing, when it cannot be read.
  std::optional<std::string> ReadFileText();
  void RemoveLeftoverTemporaries() const;
  void SetAside(const std::string& problem);
  bool WriteFile();
  void Changed();

  std::uint64_t revision_ = 0;
  std::filesystem::path file_;
  std::map<std::string, Value> values_;
  std::function<void()> afterSave_;
  bool saving_ = true;
  bool lastSaveFailed_ = false;
};

}  // namespace curbside
