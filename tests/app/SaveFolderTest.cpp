/*
 * Checks how a game takes, shares, writes and gives up its save folder. Some tests hold
 * GameSession objects in this process; others run the real binary through the shell and read its
 * exit code, its error output or a trace of its system calls. A session takes the folder in Boot
 * and has given it up once it is destroyed, so the scopes of the sessions are part of what is
 * tested. The last two tests take permissions away from a folder and put them back afterwards.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <regex>
#include <sstream>
#include <nlohmann/json.hpp>
#include <string>

#include "app/GameSession.h"
#include "framework/Progression.h"
#include "platform/core/Log.h"
#include "support/AsPlayer.h"
#include "support/GameHarness.h"
#include "support/ScratchDir.h"

namespace curbside {
namespace {

using testing::AsPlayer;
using testing::Expect;
using testing::GameHarness;
using testing::ScratchDir;

constexpr double kDt = 1.0 / 60.0;

void RunFrames(GameSession& session, int frames) {
  for (int i = 0; i < frames; ++i) session.Frame(kDt);
}

// The record is JSON inside JSON: prefs.json keeps it as a string under "Progression", so the file
// is parsed first and that string after it. Reading the file directly shows what reached the disk,
// not what the running game remembers.
Progression SavedProgression(const std::filesystem::path& folder) {
  const auto prefs = nlohmann::json::parse(ScratchDir::Read(folder / "prefs.json"));
  Progression record;
  record.FromJson(nlohmann::json::parse(prefs["Progression"].get<std::string>()));
  return record;
}

// The process id is that of this test, so the message fits only while a session in this process
// holds the folder. For the child process below that is the point: it has to name the holder, not
// itself.
std::string InUseMessage(const std::filesystem::path& folder) {
  return folder.string() + ": this save folder is in use by another Curbside game (process " +
         std::to_string(::getpid()) + "); close that game first, or play with another --save-dir";
}

// Two games on one folder used to save over each other: the last writer won.
TEST(SaveFolder, SecondGameOnTheFolderIsRefusedAndTheFirstKeepsItsProgress) {
  ScratchDir save;
  ScopedLogCapture log;
  GameSession first(GameHarness::HeadlessOptions(save.Path()));
  DataErrors errors;
  ASSERT_TRUE(first.Boot(errors)) << errors.Joined();
  {
    // The inner scope destroys the refused session before the first one goes on, so its cleanup is
    // tested as well as its refusal.
    GameSession second(GameHarness::HeadlessOptions(save.Path()));
    DataErrors refused;
    EXPECT_FALSE(second.Boot(refused));
    EXPECT_EQ(refused.Joined(), InUseMessage(save.Path()));
  }
  RunFrames(first, 3);
  // Load and Save are called without a session. Finding level 4 in this folder's file shows that
  // the refused game did not disturb the saving of the first.
  Progression progress = Progression::Load();
  progress.CurrentLevel = 4;
  Progression::Save(progress);
  EXPECT_EQ(SavedProgression(save.Path()).CurrentLevel, 4);
}

TEST(SaveFolder, SecondGameProcessIsToldWhoHoldsTheFolder) {
  ScratchDir save;
  ScopedLogCapture log;
  GameSession first(GameHarness::HeadlessOptions(save.Path()));
  DataErrors errors;
  ASSERT_TRUE(first.Boot(errors)) << errors.Joined();
  const std::string command = std::string(CURBSIDE_BINARY) + " --headless --seconds 0 --data '" +
                              GameHarness::DataDir().string() + "' --save-dir '" + save.Path().string() + "' 2> '" +
                              (save / "err.txt").string() + "'";
  // The result of system() is a wait status, not an exit code; WEXITSTATUS has a meaning only once
  // WIFEXITED holds.
  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);
  // Compares the whole error output, so an extra line from the child would fail the test too.
  EXPECT_EQ(ScratchDir::Read(save / "err.txt"), "error: " + InUseMessage(save.Path()) + "\n");
}

// A state file that could not be written (a full disk) left nothing and the game exited 0.
TEST(SaveFolder, StateFileThatCannotBeWrittenIsAnError) {
  ScratchDir save;
  // On Linux /dev/full can be opened, but writing to it fails with "No space left on device". The
  // error therefore has to be noticed at the write or flush, not at the open.
  const std::string command = std::string(CURBSIDE_BINARY) + " --headless --seconds 0 --data '" +
                              GameHarness::DataDir().string() + "' --save-dir '" + save.Path().string() +
                              "' --dump-state /dev/full 2> '" + (save / "err.txt").string() + "'";
  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);
  EXPECT_NE(ScratchDir::Read(save / "err.txt")
                .find("error: /dev/full: cannot write the state file (No space left on device)"),
            std::string::npos)
      << ScratchDir::Read(save / "err.txt");
}

TEST(SaveFolder, FolderFreedByAGameThatEndedIsTakenByTheNext) {
  ScratchDir save;
  ScopedLogCapture log;
  // Each pass destroys its session before the next one is made. Run 1 can boot only if the end of
  // run 0 let go of the folder, although the process is still the same.
  for (int run = 0; run < 2; ++run) {
    GameSession session(GameHarness::HeadlessOptions(save.Path()));
    DataErrors errors;
    ASSERT_TRUE(session.Boot(errors)) << "run " << run << ": " << errors.Joined();
  }
}

// A rename lives in the folder: until the folder is flushed, a power cut can bring the old file
// back. Watched from outside, on the system calls of a real game that saves once.
TEST(SaveFolder, SaveFlushesTheFolderAfterTheRename) {
  if (std::system("strace -V > /dev/null 2>&1") != 0) GTEST_SKIP() << "strace is not installed";
  ScratchDir scratch;
  const auto save = scratch / "save";
  // Toggling the sounds changes a setting, which gives the game something to save before it quits.
  ScratchDir::Write(scratch / "script.txt", "press toggle-sounds\nquit\n");
  // The leak checker of a sanitizer build refuses to run under a tracer.
  const std::string command = "ASAN_OPTIONS=detect_leaks=0 strace -f -e trace=rename,renameat,renameat2,openat,fsync -o '" +
                              (scratch / "trace.txt").string() + "' " + CURBSIDE_BINARY + " --headless --data '" +
                              GameHarness::DataDir().string() + "' --save-dir '" + save.string() + "' --script '" +
                              (scratch / "script.txt").string() + "' > /dev/null 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;

  std::istringstream trace(ScratchDir::Read(scratch / "trace.txt"));
  // Matches a rename from a name containing ".tmp-" onto prefs.json that returned 0; a failed
  // rename does not count.
  const std::regex renamed("rename.*\\.tmp-.*\"" + (save / "prefs.json").string() + "\"\\) = 0");
  // The closing parenthesis comes right after the two flags, so opening the folder with a further
  // flag would no longer match and the test would fail. The group captures the file descriptor.
  const std::regex folderOpened("openat\\(.*\"" + save.string() + "\", O_RDONLY\\|O_DIRECTORY\\) = ([0-9]+)");
  bool afterRename = false;
  std::string folderFd;
  bool flushed = false;
  // Looks for three events in this order: the rename, the folder opened, and an fsync of that
  // descriptor that returned 0. For example, after the rename an openat returning 7 must be
  // followed by fsync(7) = 0. A folder opened before the rename is ignored, and a later open
  // replaces the descriptor, since numbers are reused.
  for (std::string line; std::getline(trace, line) && !flushed;) {
    std::smatch match;
    if (std::regex_search(line, renamed)) afterRename = true;
    if (afterRename && std::regex_search(line, match, folderOpened)) folderFd = match[1];
    if (!folderFd.empty() && line.find("fsync(" + folderFd + ")") != std::string::npos && line.ends_with("= 0"))
      flushed = true;
  }
  EXPECT_TRUE(afterRename) << ScratchDir::Read(scratch / "trace.txt");
  EXPECT_TRUE(flushed) << ScratchDir::Read(scratch / "trace.txt");
}

// It used to end the game with an uncaught filesystem_error.
TEST(SaveFolder, UnreadableFolderIsNamedAndTheGamePlaysWithoutSaving) {
  ScratchDir scratch;
  const auto save = scratch / "save";
  std::filesystem::create_directories(save);
  ::chmod(save.c_str(), 0);
  // The checks are joined by && or an early return, so the first one that fails ends the block
  // with false. The folder itself is closed here, and Boot is still expected to succeed.
  AsPlayer([&] {
    ScopedLogCapture log;
    GameSession session(GameHarness::HeadlessOptions(save));
    DataErrors errors;
    if (!Expect(session.Boot(errors), "boots: " + errors.Joined())) return false;
    RunFrames(session, 3);
    return Expect(log->Contains(LogLevel::Error, "Not saving progress or settings this run: the save folder " +
                                                     save.string() + " cannot be read (Permission denied)"),
                  "the folder is named") &&
           Expect(!session.Store().Saving(), "saving is off");
  });
  ::chmod(save.c_str(), 0755);
}

// It was "cannot create save directory" for a folder that is there, behind one that cannot be searched.
TEST(SaveFolder, FolderOutOfReachIsRefusedSayingWhy) {
  ScratchDir scratch;
  // Here the parent is closed, not the save folder. Without search permission on "locked" the
  // existing "save" cannot be reached, and unlike in the test above the start is refused.
  const auto locked = scratch / "locked";
  std::filesystem::create_directories(locked / "save");
  ::chmod(locked.c_str(), 0);
  AsPlayer([&] {
    ScopedLogCapture log;
    GameSession session(GameHarness::HeadlessOptions(locked / "save"));
    DataErrors errors;
    return Expect(!session.Boot(errors), "refused") &&
           Expect(errors.Joined() == (locked / "save").string() + ": cannot create save directory (Permission denied)",
                  "says why: " + errors.Joined());
  });
  ::chmod(locked.c_str(), 0755);
}

}  // namespace
}  // namespace curbside
