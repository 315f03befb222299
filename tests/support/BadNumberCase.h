#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace curbside::testing {

// A command line with one bad number in it, and the message it must get.
struct BadNumberCase {
  const char* name;
  std::vector<const char*> args;
  const char* message;
};

// The words before the case's arguments (program, command), then the arguments.
inline std::vector<const char*> CommandLineOf(std::vector<const char*> words, const BadNumberCase& c) {
  words.insert(words.end(), c.args.begin(), c.args.end());
  return words;
}

inline std::string BadNumberCaseName(const ::testing::TestParamInfo<BadNumberCase>& info) { return info.param.name; }

}  // namespace curbside::testing
