#include "platform/core/SaveDirectoryLock.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

#include "support/ScratchDir.h"

namespace curbside {
namespace {

// A game that has just taken the lock has not yet written its id: one refused in that moment
// named no process (about every other time when two games started together).
TEST(SaveDirectoryLock, RefusedGameWaitsForTheHolderToWriteItsId) {
  testing::ScratchDir dir;
  const auto file = dir / SaveDirectoryLock::kFileName;
  const int holder = ::open(file.c_str(), O_RDWR | O_CREAT, 0644);
  ASSERT_GE(holder, 0);
  ASSERT_EQ(::flock(holder, LOCK_EX | LOCK_NB), 0);
  std::thread writer([holder] {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    const std::string pid = "4242\n";
    EXPECT_EQ(::pwrite(holder, pid.data(), pid.size(), 0), static_cast<ssize_t>(pid.size()));
  });

  SaveDirectoryLock second;
  EXPECT_EQ(second.Acquire(dir.Path()), SaveDirectoryLock::Result::InUse);
  writer.join();
  EXPECT_EQ(second.HolderPid(), 4242);
  ::close(holder);
}

// The holder's id is written whole over whatever a longer one left.
TEST(SaveDirectoryLock, HolderWritesItsIdOverALongerOne) {
  testing::ScratchDir dir;
  testing::ScratchDir::Write(dir / SaveDirectoryLock::kFileName, "999999999\n");
  SaveDirectoryLock first;
  ASSERT_EQ(first.Acquire(dir.Path()), SaveDirectoryLock::Result::Held);
  SaveDirectoryLock second;
  EXPECT_EQ(second.Acquire(dir.Path()), SaveDirectoryLock::Result::InUse);
  EXPECT_EQ(second.HolderPid(), ::getpid());
}

}  // namespace
}  // namespace curbside
