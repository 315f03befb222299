#pragma once
#include <filesystem>
#include <string>

namespace curbside {

// One game per save folder: an advisory lock (flock) on "<folder>/curbside.lock", held until
// this object goes and released by the system however the process ends, kill -9 included. The
// holder writes its process id into the file, so a second game can say who holds it.
class SaveDirectoryLock {
 public:
  enum class Result { Held, InUse, Unavailable, Unlockable };
  static constexpr const char* kFileName = "curbside.lock";

  SaveDirectoryLock() = default;
  ~SaveDirectoryLock();
  SaveDirectoryLock(const SaveDirectoryLock&) = delete;
  SaveDirectoryLock& operator=(const SaveDirectoryLock&) = delete;

  // Held: this object holds the folder. InUse: another holder has it (HolderPid). Unavailable:
  // the lock file cannot be made (Problem), as in a folder that cannot be written. Unlockable:
  // the file system takes no locks (Problem); nothing would stop a second game.
  Result Acquire(const std::filesystem::path& folder);
  void Release();

  // The process id found in the lock file when it was in use; 0 when it names none.
  long HolderPid() const { return holderPid_; }
  const std::string& Problem() const { return problem_; }

 private:
  int fd_ = -1;
  long holderPid_ = 0;
  std::string problem_;
};

}  // namespace curbside
