/*
 * Checks which paths ReadTextFile reads whole and which it refuses, and the exact reason it gives.
 * The refusals run as one parameterised test over paths made in a scratch folder, and the limit is
 * tried from both sides. Pipes need a second thread to feed them, which PipeWriter owns: it
 * creates the pipe, writes while the test reads, and is joined at the end of the test.
 */
#include "platform/core/TextFile.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>

#include <filesystem>
#include <functional>
#include <string>
#include <thread>

#include "support/ScratchDir.h"

namespace curbside {
namespace {

struct Refused {
  const char* name;
  // Called inside the test, because the scratch folder does not exist yet when the parameters are
  // built.
  std::function<std::filesystem::path(const std::filesystem::path& dir)> make;
  std::string problem;
};

class RefusedFile : public ::testing::TestWithParam<Refused> {};

// Each used to hang (/dev/zero never ends, then runs out of memory) or was read whole however
// large.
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
        Refused{"EndlessDevice", [](const auto&) { return std::filesystem::path("/dev/zero"); },
                "a device, not a file: reading it may never end"},
        Refused{"LargerThanTheLimit",
                [](const auto& dir) {
                  const auto big = dir / "big.json";
                  testing::ScratchDir::Write(big, "[]");
                  std::filesystem::resize_file(big, kMaxTextFileBytes + 1);  // sparse: no disk used
                  return big;
                },
                "larger than 64 MiB, more than any file the game reads"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TextFile, ReadsARegularFileWholeUpToTheLimit) {
  testing::ScratchDir dir;
  const auto file = dir.Path() / "level.json";
  // The explicit length 18 keeps the zero byte and the tail: 13 bytes up to the newline, 1 zero, 4
  // letters. Without it the string would end at the zero.
  testing::ScratchDir::Write(file, std::string("{\"Moves\": 3}\n\0tail", 18));
  const TextFileRead read = ReadTextFile(file);
  ASSERT_TRUE(read.text.has_value()) << read.problem;
  EXPECT_EQ(*read.text, std::string("{\"Moves\": 3}\n\0tail", 18));

  // Exactly the limit is still read; the refused case above is one byte longer.
  std::filesystem::resize_file(file, kMaxTextFileBytes);
  EXPECT_EQ(ReadTextFile(file).text->size(), kMaxTextFileBytes);
}

// Writes `text` into a new pipe at `fifo` from another thread, as a shell's <(cat F) does.
class PipeWriter {
 public:
  // The pipe is made before the thread starts, so it exists once the constructor returns. Opening
  // it for writing blocks until a reader opens it, hence the thread.
  PipeWriter(const std::filesystem::path& fifo, std::string text) {
    EXPECT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    ::signal(SIGPIPE, SIG_IGN);  // the reader may stop reading first
    writer_ = std::thread([fifo, text = std::move(text)] {
      const int fd = ::open(fifo.c_str(), O_WRONLY);
      // A pipe holds far less than the large text, so a write may take only part; the loop goes on
      // from there. With SIGPIPE ignored, a reader that has closed shows up as -1 and ends the
      // loop.
      for (std::size_t done = 0; fd >= 0 && done < text.size();) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n <= 0) break;
        done += static_cast<std::size_t>(n);
      }
      // Closing is what gives the reader its end of file.
      if (fd >= 0) ::close(fd);
    });
  }
  // Waits for good if nothing ever opens the pipe for reading, so each test that makes a writer
  // must also read.
  ~PipeWriter() { writer_.join(); }

 private:
  std::thread writer_;
};

// A pipe (--level-file <(cat F), /dev/stdin) was refused as if it could never end.
TEST(TextFile, ReadsAPipeToItsEnd) {
  testing::ScratchDir dir;
  const auto fifo = dir.Path() / "level.json";
  PipeWriter writer(fifo, "{\"name\": \"L\"}");
  const TextFileRead read = ReadTextFile(fifo);
  ASSERT_TRUE(read.text.has_value()) << read.problem;
  EXPECT_EQ(*read.text, "{\"name\": \"L\"}");
}

TEST(TextFile, RefusesAPipeThatGoesOnPastTheLimit) {
  testing::ScratchDir dir;
  const auto fifo = dir.Path() / "big.json";
  // A pipe has no size to look up beforehand, so the limit must be applied to the bytes as they
  // arrive.
  PipeWriter writer(fifo, std::string(kMaxTextFileBytes + 1, ' '));
  const TextFileRead read = ReadTextFile(fifo);
  EXPECT_FALSE(read.text.has_value());
  EXPECT_EQ(read.problem, "larger than 64 MiB, more than any file the game reads");
}

}  // namespace
}  // namespace curbside
