#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

namespace curbside::testing {

// Runs `check` in a child process that has given up root's right to read and write anything,
// as a player is, so permission faults show as they do on a phone. The child reports a failed
// expectation on stderr and exits 1; a crash fails the test too.
inline void AsPlayer(const std::function<bool()>& check) {
  EXPECT_EXIT(
      {
        constexpr uid_t kNobody = 65534;
        if (::geteuid() == 0 && (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)) std::_Exit(3);
        std::_Exit(check() ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

// For checks inside AsPlayer: says which expectation failed.
inline bool Expect(bool condition, const std::string& what) {
  if (!condition) std::fprintf(stderr, "failed: %s\n", what.c_str());
  return condition;
}

}  // namespace curbside::testing
