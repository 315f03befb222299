#include "platform/core/SettingsStore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <nlohmann/json.hpp>
#include <vector>

#include "platform/core/Log.h"
#include "platform/data/JsonFile.h"

namespace curbside {

namespace {

SettingsStore*& ActiveSlot() {
  static SettingsStore fallback;
  static SettingsStore* active = &fallback;
  return active;
}

std::filesystem::path AsideName(const std::filesystem::path& file) {
  for (int n = 1;; ++n) {
    std::filesystem::path candidate = file;
    candidate += ".corrupt-" + std::to_string(n);
    std::error_code ec;
    if (!std::filesystem::exists(candidate, ec) && !ec) return candidate;
    if (ec) return {};
  }
}

// The store holds 32-bit integers; a wider number was not written by it.
bool FitsInt32(const nlohmann::json& value) {
  if (value.is_number_unsigned()) return value.get<std::uint64_t>() <= static_cast<std::uint64_t>(INT32_MAX);
  const auto wide = value.get<std::int64_t>();
  return wide >= INT32_MIN && wide <= INT32_MAX;
}

std::string ErrnoText() { return std::strerror(errno); }

bool WriteAll(int fd, const std::string& text) {
  const char* data = text.data();
  std::size_t left = text.size();
  while (left > 0) {
    const ssize_t written = ::write(fd, data, left);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    data += written;
    left -= static_cast<std::size_t>(written);
  }
  return true;
}

// A new file beside `file` that no other writer can be using, written and flushed; its path,
// or empty with `why` set.
std::filesystem::path WriteTemporary(const std::filesystem::path& file, const std::string& text, std::string& why) {
  std::string name = file.string() + ".tmp-XXXXXX";
  std::vector<char> buffer(name.begin(), name.end());
  buffer.push_back('\0');
  const int fd = ::mkstemp(buffer.data());
  if (fd < 0) {
    why = ErrnoText();
    return {};
  }
  const std::filesystem::path temp(buffer.data());
  bool ok = ::fchmod(fd, 0644) == 0 && WriteAll(fd, text) && ::fsync(fd) == 0;
  if (!ok) why = ErrnoText();
  if (::close(fd) != 0 && ok) {
    ok = false;
    why = ErrnoText();
  }
  if (ok) return temp;
  std::error_code ec;
  std::filesystem::remove(temp, ec);
  return {};
}

// After a rename the new name lives in the folder: flush it too, or a power cut can bring the
// old file back.
bool SyncFolder(const std::filesystem::path& folder) {
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY);
  if (fd < 0) return false;
  // Some file systems (in memory, in a browser) have nothing to flush for a folder.
  const bool ok = ::fsync(fd) == 0 || errno == EINVAL || errno == ENOTSUP;
  return ::close(fd) == 0 && ok;
}

// Revisions come from one counter, so a store made where an old one lived never repeats its revision.
std::uint64_t NextRevision() {
  static std::uint64_t last = 0;
  return ++last;
}

}  // namespace

SettingsStore::SettingsStore() { Changed(); }

SettingsStore::SettingsStore(std::filesystem::path file) : file_(std::move(file)) { Changed(); }

void SettingsStore::Changed() { revision_ = NextRevision(); }

void SettingsStore::Load() {
  Changed();
  values_.clear();
  if (file_.empty()) return;
  RemoveLeftoverTemporaries();
  std::optional<std::string> text = ReadFileText();
  if (!text) return;
  const std::string problem = LoadText(*text);
  if (!problem.empty()) SetAside(problem);
}

void SettingsStore::RemoveLeftoverTemporaries() const {
  // Only a save cut short leaves one; the game that holds the folder is the only writer.
  const std::string prefix = file_.filename().string() + ".tmp";
  std::error_code ec;
  const std::filesystem::path folder = file_.parent_path().empty() ? "." : file_.parent_path();
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    std::error_code removeError;
    if (name.rfind(prefix, 0) == 0) std::filesystem::remove(it->path(), removeError);
  }
}

std::optional<std::string> SettingsStore::ReadFileText() {
  std::error_code ec;
  const auto status = std::filesystem::status(file_, ec);
  if (ec && status.type() != std::filesystem::file_type::not_found) {
    // stat fails on the folder, not the file: it cannot be searched, or is no folder at all.
    StopSaving("the save folder " + file_.parent_path().string() + " cannot be read (" + ec.message() + ")");
    return std::nullopt;
  }
  if (status.type() == std::filesystem::file_type::not_found) return std::nullopt;
  if (status.type() == std::filesystem::file_type::directory) {
    StopSaving("settings file " + file_.string() + " is a folder, not a file");
    return std::nullopt;
  }
  if (status.type() != std::filesystem::file_type::regular) {
    // Opening a pipe waits for a writer; a device may never end.
    StopSaving("settings file " + file_.string() + " is not a regular file (a device, a pipe or a socket)");
    return std::nullopt;
  }
  const int fd = ::open(file_.c_str(), O_RDONLY);
  if (fd < 0) {
    StopSaving("settings file " + file_.string() + " cannot be read (" + ErrnoText() + ")");
    return std::nullopt;
  }
  std::string text;
  char buffer[4096];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      StopSaving("settings file " + file_.string() + " cannot be read (" + ErrnoText() + ")");
      ::close(fd);
      return std::nullopt;
    }
    if (n == 0) break;
    text.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return text;
}

std::string SettingsStore::LoadText(const std::string& text) {
  Changed();
  values_.clear();
  CheckedJson parsed = ParseCheckedJson(text);
  if (!parsed.value) return parsed.problem;
  const nlohmann::json& json = *parsed.value;
  if (!json.is_object()) return "not a JSON object";
  for (const auto& item : json.items()) {
    const nlohmann::json& value = item.value();
    if (value.is_number_integer() && FitsInt32(value)) {
      values_[item.key()] = value.get<std::int32_t>();
    } else if (value.is_string()) {
      values_[item.key()] = value.get<std::string>();
    } else {
      values_.clear();
      return "key \"" + item.key() + "\" is neither a 32-bit integer nor a string";
    }
  }
  return {};
}

void SettingsStore::SetAside(const std::string& problem) {
  const std::filesystem::path aside = AsideName(file_);
  std::error_code ec;
  if (!aside.empty()) std::filesystem::rename(file_, aside, ec);
  if (aside.empty() || ec) {
    // Not moved, so not to be overwritten either: the player may still want it.
    Debug::LogWarning("Settings file " + file_.string() + " is unreadable (" + problem + "); starting from defaults");
    StopSaving("settings file " + file_.string() + " could not be set aside (" +
               (ec ? ec.message() : std::string("the save folder cannot be read")) + ")");
    return;
  }
  Debug::LogWarning("Settings file " + file_.string() + " is unreadable (" + problem + "); kept as " + aside.string() +
                    ", starting from defaults");
}

void SettingsStore::StopSaving(const std::string& why) {
  if (!saving_) return;
  saving_ = false;
  Debug::LogError("Not saving progress or settings this run: " + why);
}

bool SettingsStore::HasKey(const std::string& key) const { return values_.count(key) > 0; }

std::int32_t SettingsStore::GetInt(const std::string& key, std::int32_t fallback) const {
  auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  if (auto* v = std::get_if<std::int32_t>(&it->second)) return *v;
  return fallback;
}

std::string SettingsStore::GetString(const std::string& key, const std::string& fallback) const {
  auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  if (auto* v = std::get_if<std::string>(&it->second)) return *v;
  return fallback;
}

void SettingsStore::SetInt(const std::string& key, std::int32_t value) {
  Changed();
  values_[key] = value;
}

void SettingsStore::SetString(const std::string& key, const std::string& value) {
  Changed();
  values_[key] = value;
}

void SettingsStore::DeleteKey(const std::string& key) {
  Changed();
  values_.erase(key);
}

void SettingsStore::DeleteAll() {
  Changed();
  values_.clear();
}

std::string SettingsStore::ToJsonText() const {
  nlohmann::json json = nlohmann::json::object();
  for (const auto& entry : values_) {
    const std::string& key = entry.first;  // clang 14 lambdas cannot capture structured bindings
    std::visit([&](const auto& v) { json[key] = v; }, entry.second);
  }
  return json.dump(2);
}

bool SettingsStore::Save() {
  if (file_.empty()) return true;
  if (!saving_) return false;
  const bool ok = WriteFile();
  lastSaveFailed_ = !ok;
  return ok;
}

bool SettingsStore::WriteFile() {
  std::error_code ec;
  const std::filesystem::path folder = file_.parent_path();
  if (!folder.empty()) std::filesystem::create_directories(folder, ec);
  std::string why;
  const std::filesystem::path temp = WriteTemporary(file_, ToJsonText() + "\n", why);
  // One line for a run of failures: a full disk would otherwise log at every save.
  if (temp.empty()) {
    if (!lastSaveFailed_) Debug::LogError("Could not write settings file " + file_.string() + " (" + why + ")");
    return false;
  }
  std::filesystem::rename(temp, file_, ec);
  if (ec) {
    if (!lastSaveFailed_) Debug::LogError("Could not replace settings file " + file_.string() + ": " + ec.message());
    std::filesystem::remove(temp, ec);
    return false;
  }
  // The new file is in place either way; only its survival of a power cut is in doubt.
  if (!SyncFolder(folder)) Debug::LogWarning("Could not flush the save folder of " + file_.string() + " (" + ErrnoText() + ")");
  if (afterSave_) afterSave_();
  return true;
}

SettingsStore& SettingsStore::Active() { return *ActiveSlot(); }

void SettingsStore::SetActive(SettingsStore* store) {
  static SettingsStore fallback;
  ActiveSlot() = store ? store : &fallback;
}

}  // namespace curbside
