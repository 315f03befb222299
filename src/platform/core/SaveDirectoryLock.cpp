#include "platform/core/SaveDirectoryLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

namespace curbside {

namespace {

// [Units: bytes] the holder's process id, padded with spaces: every write covers the whole
// record, so the file is never seen empty or half written once the holder has written it.
constexpr std::size_t kPidRecordBytes = 24;
// The holder writes its id right after it takes the lock: one refused in between waits this
// long for it, in steps.
constexpr int kPidWaitSteps = 100;
constexpr useconds_t kPidWaitStepMicros = 10000;

long ReadPid(int fd) {
  char text[kPidRecordBytes + 1] = {};
  const ssize_t n = ::pread(fd, text, kPidRecordBytes, 0);
  if (n <= 0) return 0;
  char* end = nullptr;
  const long pid = std::strtol(text, &end, 10);
  return end != text && pid > 0 ? pid : 0;
}

long WaitForPid(int fd) {
  for (int step = 0; step < kPidWaitSteps; ++step) {
    if (const long pid = ReadPid(fd)) return pid;
    ::usleep(kPidWaitStepMicros);
  }
  return 0;
}

void WritePid(int fd) {
  std::string pid = std::to_string(::getpid());
  pid.resize(kPidRecordBytes - 1, ' ');
  pid += '\n';
  // Only for the other game's message: a failure here changes nothing about the lock.
  [[maybe_unused]] const ssize_t written = ::pwrite(fd, pid.data(), pid.size(), 0);
}

}  // namespace

SaveDirectoryLock::~SaveDirectoryLock() { Release(); }

SaveDirectoryLock::Result SaveDirectoryLock::Acquire(const std::filesystem::path& folder) {
  Release();
  holderPid_ = 0;
  problem_.clear();
  const std::filesystem::path file = folder / kFileName;
  const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) {
    problem_ = std::strerror(errno);
    return Result::Unavailable;
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int error = errno;
    if (error == EWOULDBLOCK) holderPid_ = WaitForPid(fd);
    problem_ = std::strerror(error);
    ::close(fd);
    return error == EWOULDBLOCK ? Result::InUse : Result::Unlockable;
  }
  WritePid(fd);
  fd_ = fd;
  return Result::Held;
}

void SaveDirectoryLock::Release() {
  if (fd_ < 0) return;
  ::close(fd_);  // closing the only descriptor of the file releases the lock
  fd_ = -1;
}

}  // namespace curbside
