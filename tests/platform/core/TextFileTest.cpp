/*
 * Checks which paths ReadTextFile accepts and the wording it gives for those it refuses. A table
 * of cases creates each kind of unsuitable path in a scratch folder and expects no text plus an
 * exact problem message. A last test reads a regular file, once with a zero byte inside and once
 * at exactly the size limit.
 */
#include "platform/core/TextFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <string>

#include "support/ScratchDir.h"

namespace curbside {
namespace {

struct Refused {
  const char* name;
  // Called inside the test with its scratch folder, because the case table is built before any
  // such folder exists.
  std::function<std::filesystem::path(const std::filesystem::path& dir)> make;
  std::string problem;
};

class RefusedFile : public ::testing::TestWithParam<Refused> {};

// Each used to hang (a pipe: no writer ever comes; /dev/zero: never ends, then out of memory) or
// was read whole however large.
TEST_P(RefusedFile, IsNotReadAndTheProblemSaysWhy) {
  testing::ScratchDir dir;
  const TextFileRead read = ReadTextFile(GetParam().make(dir.Path()));
  EXPECT_FALSE(read.text.has_value());
  EXPECT_EQ(read.problem, GetParam().problem);
}

INSTANTIATE_TEST_SUITE_P(
    Files, RefusedFile,
    ::testing::Values(
        Refused{"Missing", [](const auto& dir) { return dir / "none.json"; }, "cannot open file (No such file or directory)"},
        Refused{"Folder", [](const auto& dir) { return dir; }, "a folder, not a file"},
        Refused{"Pipe",
                [](const auto& dir) {
                  const auto pipe = dir / "pipe.json";
                  // This lambda returns a path, and a fatal ASSERT can be used only in functions
                  // returning void, so a failure is recorded without stopping.
                  EXPECT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
                  return pipe;
                },
                "not a regular file (a device, a pipe or a socket)"},
        Refused{"EndlessDevice", [](const auto&) { return std::filesystem::path("/dev/zero"); },
                "not a regular file (a device, a pipe or a socket)"},
        Refused{"LargerThanTheLimit",
                [](const auto& dir) {
                  const auto big = dir / "big.json";
                  testing::ScratchDir::Write(big, "[]");
                  // One byte over the limit must be refused; the last test in the file covers the
                  // accepted side of the same boundary.
                  std::filesystem::resize_file(big, kMaxTextFileBytes + 1);  // sparse: no disk used
                  return big;
                },
                "larger than 64 MiB, more than any file the game reads"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TextFile, ReadsARegularFileWholeUpToTheLimit) {
  testing::ScratchDir dir;
  const auto file = dir.Path() / "level.json";
  // The length is given because the text has a zero byte in it: 12 characters of JSON, a newline,
  // the zero byte and "tail" make 18. A reader that stopped at the zero byte would return 13.
  testing::ScratchDir::Write(file, std::string("{\"Moves\": 3}\n\0tail", 18));
  const TextFileRead read = ReadTextFile(file);
  ASSERT_TRUE(read.text.has_value()) << read.problem;
  EXPECT_EQ(*read.text, std::string("{\"Moves\": 3}\n\0tail", 18));

  // Grows the file to exactly the limit, which is still allowed: the limit is inclusive.
  std::filesystem::resize_file(file, kMaxTextFileBytes);
  EXPECT_EQ(ReadTextFile(file).text->size(), kMaxTextFileBytes);
}

}  // namespace
}  // namespace curbside
