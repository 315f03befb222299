#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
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

Progression SavedProgression(const std::filesystem::path& folder) {
  const auto prefs = nlohmann::json::parse(ScratchDir::Read(folder / "prefs.json"));
  Progression record;
  record.FromJson(nlohmann::json::parse(prefs["Progression"].get<std::string>()));
  return record;
}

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
    GameSession second(GameHarness::HeadlessOptions(save.Path()));
    DataErrors refused;
    EXPECT_FALSE(second.Boot(refused));
    EXPECT_EQ(refused.Joined(), InUseMessage(save.Path()));
  }
  RunFrames(first, 3);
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
  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);
  EXPECT_EQ(ScratchDir::Read(save / "err.txt"), "error: " + InUseMessage(save.Path()) + "\n");
}

TEST(SaveFolder, FolderFreedByAGameThatEndedIsTakenByTheNext) {
  ScratchDir save;
  ScopedLogCapture log;
  for (int run = 0; run < 2; ++run) {
    GameSession session(GameHarness::HeadlessOptions(save.Path()));
    DataErrors errors;
    ASSERT_TRUE(session.Boot(errors)) << "run " << run << ": " << errors.Joined();
  }
}

// It used to end the game with an uncaught filesystem_error.
TEST(SaveFolder, UnreadableFolderIsNamedAndTheGamePlaysWithoutSaving) {
  ScratchDir scratch;
  const auto save = scratch / "save";
  std::filesystem::create_directories(save);
  ::chmod(save.c_str(), 0);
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

}  // namespace
}  // namespace curbside
