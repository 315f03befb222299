#include "platform/core/SettingsStore.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/core/Log.h"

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
    if (!std::filesystem::exists(candidate)) return candidate;
  }
}

// The store holds 32-bit integers; a wider number was not written by it.
bool FitsInt32(const nlohmann::json& value) {
  if (value.is_number_unsigned()) return value.get<std::uint64_t>() <= static_cast<std::uint64_t>(INT32_MAX);
  const auto wide = value.get<std::int64_t>();
  return wide >= INT32_MIN && wide <= INT32_MAX;
}

bool WriteAndSync(const std::filesystem::path& path, const std::string& text) {
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) return false;
  const char* data = text.data();
  std::size_t left = text.size();
  while (left > 0) {
    ssize_t written = ::write(fd, data, left);
    if (written <= 0) {
      ::close(fd);
      return false;
    }
    data += written;
    left -= static_cast<std::size_t>(written);
  }
  bool ok = ::fsync(fd) == 0;
  return ::close(fd) == 0 && ok;
}

}  // namespace

SettingsStore::SettingsStore(std::filesystem::path file) : file_(std::move(file)) {}

void SettingsStore::Load() {
  values_.clear();
  if (file_.empty() || !std::filesystem::exists(file_)) return;
  std::ifstream in(file_);
  std::stringstream text;
  text << in.rdbuf();
  auto json = nlohmann::json::parse(text.str(), nullptr, false);
  std::string problem;
  if (json.is_discarded()) {
    problem = "not valid JSON";
  } else if (!json.is_object()) {
    problem = "not a JSON object";
  }
  if (problem.empty()) {
    for (auto& [key, value] : json.items()) {
      if (value.is_number_integer() && FitsInt32(value)) {
        values_[key] = value.get<std::int32_t>();
      } else if (value.is_string()) {
        values_[key] = value.get<std::string>();
      } else {
        problem = "key \"" + key + "\" is neither a 32-bit integer nor a string";
        values_.clear();
        break;
      }
    }
  }
  if (problem.empty()) return;
  std::filesystem::path aside = AsideName(file_);
  std::error_code ec;
  std::filesystem::rename(file_, aside, ec);
  Debug::LogWarning("Settings file " + file_.string() + " is unreadable (" + problem + "); kept as " +
                    aside.string() + ", starting from defaults");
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

void SettingsStore::SetInt(const std::string& key, std::int32_t value) { values_[key] = value; }

void SettingsStore::SetString(const std::string& key, const std::string& value) { values_[key] = value; }

void SettingsStore::DeleteKey(const std::string& key) { values_.erase(key); }

void SettingsStore::DeleteAll() { values_.clear(); }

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
  std::error_code ec;
  if (file_.has_parent_path()) std::filesystem::create_directories(file_.parent_path(), ec);
  std::filesystem::path temp = file_;
  temp += ".tmp";
  if (!WriteAndSync(temp, ToJsonText() + "\n")) {
    Debug::LogError("Could not write settings file " + temp.string());
    return false;
  }
  std::filesystem::rename(temp, file_, ec);
  if (ec) {
    Debug::LogError("Could not replace settings file " + file_.string() + ": " + ec.message());
    return false;
  }
  if (afterSave_) afterSave_();
  return true;
}

SettingsStore& SettingsStore::Active() { return *ActiveSlot(); }

void SettingsStore::SetActive(SettingsStore* store) {
  static SettingsStore fallback;
  ActiveSlot() = store ? store : &fallback;
}

}  // namespace curbside
