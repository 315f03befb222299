/*
 * Checks how settings survive a save and a reload, and what happens when the file on disk is
 * damaged, of the wrong kind or out of reach. Tests write a file into a scratch folder, load a
 * store from it, and then compare the store, the folder and the captured log. Two outcomes are
 * kept apart: unreadable content is moved aside with a warning and saving goes on, while a path
 * that cannot be read or replaced turns saving off for that store. In both cases the bytes already
 * on disk must survive.
 */
#include "platform/core/SettingsStore.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <sys/stat.h>

#include <algorithm>
#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "support/AsPlayer.h"
#include "support/ScratchDir.h"

namespace curbside {
namespace {

using testing::AsPlayer;
using testing::Expect;
using testing::ScratchDir;

// Counts warnings alone, so a test can tell a file treated as corrupt (warning) from one that
// turned saving off (error).
int WarningCount(const CaptureLogSink& log) {
  return static_cast<int>(std::count_if(log.Entries().begin(), log.Entries().end(),
                                        [](const LogEntry& e) { return e.level == LogLevel::Warning; }));
}

class SettingsFile : public ::testing::Test {
 protected:
  std::filesystem::path Prefs() const { return dir / "prefs.json"; }
  // Numbering starts at 1 and goes up for each further bad file, as in prefs.json.corrupt-1.
  std::filesystem::path Aside(int n) const { return dir / ("prefs.json.corrupt-" + std::to_string(n)); }

  ScratchDir dir;
  // Captures from before the test body runs, so messages logged by Load are seen. Entries add up
  // over all stores made in one test.
  ScopedLogCapture log;
};

TEST_F(SettingsFile, IntsAndStringsRoundTripAsJsonNumbersAndStrings) {
  SettingsStore store(Prefs());
  store.SetInt("Level", 12);
  store.SetInt("Coins", -3);
  // The value is itself JSON text with escaped quotes and a non-ASCII letter. It has to be stored
  // as one escaped string and not be merged into the file as a nested object.
  store.SetString("Progression", R"({"level": 12, "name": "A \"quoted\" ü"})");
  ASSERT_TRUE(store.Save());

  const auto json = nlohmann::json::parse(ScratchDir::Read(Prefs()));
  ASSERT_TRUE(json.is_object());
  EXPECT_EQ(json.size(), 3u);
  EXPECT_TRUE(json["Level"].is_number_integer());
  EXPECT_EQ(json["Level"].get<int>(), 12);
  EXPECT_EQ(json["Coins"].get<int>(), -3);
  ASSERT_TRUE(json["Progression"].is_string());
  EXPECT_EQ(json["Progression"].get<std::string>(), R"({"level": 12, "name": "A \"quoted\" ü"})");

  SettingsStore reloaded(Prefs());
  reloaded.Load();
  EXPECT_EQ(reloaded.GetInt("Level"), 12);
  EXPECT_EQ(reloaded.GetInt("Coins"), -3);
  EXPECT_EQ(reloaded.GetString("Progression"), store.GetString("Progression"));
  EXPECT_FALSE(reloaded.HasKey("Missing"));
  EXPECT_EQ(reloaded.GetInt("Missing", 5), 5);
  EXPECT_EQ(reloaded.GetInt("Progression", 5), 5);  // a string is not an int
  EXPECT_TRUE(log->Entries().empty());
}

TEST_F(SettingsFile, SaveReplacesTheOldFileWholeThroughATemporaryFile) {
  // The old content is longer than the new, so overwriting it without truncating would leave a
  // tail behind and the parse below would fail.
  const std::string old = R"({"Level": 3, "Name": "a long value that is longer than what replaces it"})";
  ScratchDir::Write(Prefs(), old);
  ScratchDir::Write(dir / "prefs.json.tmp", "left over from a crash");
  // A second name for the old file: a rename leaves it intact, writing in place would not.
  std::filesystem::create_hard_link(Prefs(), dir / "old-link");

  SettingsStore store(Prefs());
  store.Load();
  store.SetInt("Level", 4);
  store.DeleteKey("Name");
  ASSERT_TRUE(store.Save());

  // Comparing the whole object also shows that the deleted key is gone from the file and not kept
  // as null.
  EXPECT_EQ(nlohmann::json::parse(ScratchDir::Read(Prefs())), nlohmann::json({{"Level", 4}}));
  EXPECT_FALSE(std::filesystem::exists(dir / "prefs.json.tmp"));
  EXPECT_EQ(ScratchDir::Read(dir / "old-link"), old);
}

TEST_F(SettingsFile, SaveCreatesTheSaveDirectory) {
  // The folder "nested" does not exist yet, so Save has to create it before it can write.
  SettingsStore store(dir / "nested" / "prefs.json");
  store.SetInt("Haptics", 1);
  ASSERT_TRUE(store.Save());
  SettingsStore reloaded(dir / "nested" / "prefs.json");
  reloaded.Load();
  EXPECT_EQ(reloaded.GetInt("Haptics"), 1);
}

TEST_F(SettingsFile, MissingFileIsAnEmptyStoreWithoutWarning) {
  SettingsStore store(Prefs());
  // A missing file is the normal state of a first run, so it must not be reported like a damaged
  // one.
  store.Load();
  EXPECT_FALSE(store.HasKey("Level"));
  EXPECT_TRUE(log->Entries().empty());
}

struct Unreadable {
  const char* name;
  // A std::string and not a C string, because one case holds a zero byte that would otherwise end
  // it.
  std::string bytes;
};

class SettingsCorruption : public SettingsFile, public ::testing::WithParamInterface<Unreadable> {};

// Follows one damaged file from loading to the next save, then repeats it with a second one. The
// bytes set aside must match the input exactly, so that nothing of the player's data is lost.
TEST_P(SettingsCorruption, UnreadableFileIsKeptAsideWithOneWarningAndDefaultsAreUsed) {
  const std::string bytes = GetParam().bytes;
  ScratchDir::Write(Prefs(), bytes);

  SettingsStore store(Prefs());
  store.Load();

  EXPECT_FALSE(store.HasKey("Level"));
  EXPECT_EQ(store.GetInt("Level", 1), 1);
  // The file is moved, not copied: its old path is free afterwards, which is what lets the later
  // Save write there without destroying anything.
  EXPECT_FALSE(std::filesystem::exists(Prefs()));
  EXPECT_EQ(ScratchDir::Read(Aside(1)), bytes);
  ASSERT_EQ(WarningCount(*log), 1);
  const std::string& warning = log->Entries().back().text;
  EXPECT_NE(warning.find(Prefs().string()), std::string::npos) << warning;
  EXPECT_NE(warning.find(Aside(1).string()), std::string::npos) << warning;

  // Once the bad file is out of the way the store saves normally, and doing so must not touch the
  // copy set aside.
  store.SetInt("Level", 2);
  ASSERT_TRUE(store.Save());
  EXPECT_EQ(ScratchDir::Read(Aside(1)), bytes);

  // A second bad file goes beside the first, never over it.
  ScratchDir::Write(Prefs(), bytes);
  // A new store on the same path finds number 1 taken and must go on to number 2.
  SettingsStore again(Prefs());
  again.Load();
  EXPECT_EQ(ScratchDir::Read(Aside(1)), bytes);
  EXPECT_EQ(ScratchDir::Read(Aside(2)), bytes);
  // The log is shared by both stores, so one warning for each load gives 2.
  EXPECT_EQ(WarningCount(*log), 2);
}

// The first three cases are not JSON at all; the others parse but do not fit, being an array, a
// fraction, and 2^32, which is too large for an int. In the last case "Level" is fine on its own,
// yet the test expects it to be absent: one bad value rejects the whole file. The explicit length
// 10 keeps the bytes after the leading zero byte (3 raw bytes and the 7 letters of "garbage").
INSTANTIATE_TEST_SUITE_P(
    Cases, SettingsCorruption,
    ::testing::Values(Unreadable{"Truncated", R"({"Level": 3, "Progression": "{\"lev)"},
                      Unreadable{"Empty", ""},
                      Unreadable{"Binary", std::string("\0\xff\x13garbage", 10)},
                      Unreadable{"NotAnObject", "[1, 2, 3]"},
                      Unreadable{"FractionalValue", R"({"Level": 1.5})"},
                      Unreadable{"IntegerTooLarge", R"({"Level": 3, "Coins": 4294967296})"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SettingsFile, NumberTooLargeForADoubleIsSetAsideNamingItsPlace) {
  // A double ends near 1.8e308, so 1e400 cannot be represented. The number starts at the 11th
  // character of the line, after the 10 characters of {"Level": and its space, which gives the
  // column in the message.
  ScratchDir::Write(Prefs(), R"({"Level": 1e400})");
  SettingsStore store(Prefs());
  store.Load();
  EXPECT_TRUE(log->Contains(LogLevel::Warning, "Settings file " + Prefs().string() +
                                                   " is unreadable (number out of range at line 1, column 11); kept as " +
                                                   Aside(1).string() + ", starting from defaults"));
}

// Another writer's temporary file (a second game, a tool) is neither used nor replaced.
TEST_F(SettingsFile, SaveLeavesATemporaryFileOfAnotherWriterAlone) {
  ScratchDir::Write(dir / "prefs.json.tmp", "another writer, half way");
  SettingsStore store(Prefs());
  store.SetInt("Level", 4);
  ASSERT_TRUE(store.Save());
  EXPECT_EQ(ScratchDir::Read(dir / "prefs.json.tmp"), "another writer, half way");
  EXPECT_EQ(nlohmann::json::parse(ScratchDir::Read(Prefs())), nlohmann::json({{"Level", 4}}));
}

TEST_F(SettingsFile, FolderNamedLikeTheFileIsReportedAndNothingIsSaved) {
  // The inner folder makes the directory non-empty and serves as a witness: it must still be there
  // after the failed save.
  std::filesystem::create_directories(Prefs() / "inside");
  SettingsStore store(Prefs());
  store.Load();
  EXPECT_TRUE(log->Contains(LogLevel::Error, "Not saving progress or settings this run: settings file " +
                                                 Prefs().string() + " is a folder, not a file"));
  EXPECT_EQ(WarningCount(*log), 0);  // not taken for a corrupt file
  EXPECT_FALSE(std::filesystem::exists(Aside(1)));
  store.SetInt("Level", 2);
  EXPECT_FALSE(store.Save());
  EXPECT_TRUE(std::filesystem::is_directory(Prefs() / "inside"));
  // The refused Save adds no entry of its own; the problem is reported once, at load time.
  EXPECT_EQ(log->Entries().size(), 1u);
}

TEST_F(SettingsFile, PipeNamedLikeTheFileIsReportedWithoutWaitingForAWriter) {
  // Opening a pipe for reading normally blocks until some process opens it for writing, and here
  // none ever does.
  ASSERT_EQ(::mkfifo(Prefs().c_str(), 0600), 0);
  SettingsStore store(Prefs());
  store.Load();  // used to wait forever in open() for someone to write into the pipe
  EXPECT_TRUE(log->Contains(LogLevel::Error, "Not saving progress or settings this run: settings file " +
                                                 Prefs().string() + " is not a regular file (a device, a pipe or a socket)"));
  store.SetInt("Level", 2);
  EXPECT_FALSE(store.Save());
  // A save by rename would have replaced the pipe with a regular file, so the type is checked
  // after the attempt.
  EXPECT_EQ(std::filesystem::status(Prefs()).type(), std::filesystem::file_type::fifo);
}

TEST_F(SettingsFile, SaveFolderThatCannotBeReadIsNamedAndPlayGoesOnWithoutSaving) {
  const auto folder = dir / "save";
  std::filesystem::create_directories(folder);
  // Written before the folder's mode drops to 0, since after that the folder can be neither listed
  // nor entered.
  ScratchDir::Write(folder / "prefs.json", R"({"Level": 7})");
  ::chmod(folder.c_str(), 0);
  // The checks are chained with && and handed back as the result, so the first one that fails ends
  // the chain.
  AsPlayer([&] {
    SettingsStore store(folder / "prefs.json");
    store.Load();  // used to end the game with an uncaught filesystem_error
    store.SetInt("Level", 1);
    return Expect(!store.Save(), "nothing saved") &&
           Expect(log->Contains(LogLevel::Error, "Not saving progress or settings this run: the save folder " +
                                                     folder.string() + " cannot be read (Permission denied)"),
                  "the folder is named");
  });
  ::chmod(folder.c_str(), 0755);
  // Readable again only because the mode was restored just above. Level 7, not the 1 set in the
  // store, shows that the file was left alone.
  EXPECT_EQ(ScratchDir::Read(folder / "prefs.json"), R"({"Level": 7})");
}

TEST_F(SettingsFile, FileThatCannotBeReadIsReportedAsSuchAndNeverOverwritten) {
  ::chmod(dir.Path().c_str(), 0777);
  // The folder is writable for everybody and only the file itself is locked. Replacing the file by
  // a rename would therefore be permitted, so it is the store that must decline to save over
  // content it could not read.
  ScratchDir::Write(Prefs(), R"({"Level": 7})");
  ::chmod(Prefs().c_str(), 0);
  AsPlayer([&] {
    SettingsStore store(Prefs());
    store.Load();
    store.SetInt("Level", 1);
    return Expect(!store.Save(), "nothing saved") &&
           Expect(log->Contains(LogLevel::Error, "Not saving progress or settings this run: settings file " +
                                                     Prefs().string() + " cannot be read (Permission denied)"),
                  "reported as unreadable") &&
           Expect(WarningCount(*log) == 0 && !std::filesystem::exists(Aside(1)), "not set aside as corrupt");
  });
  ::chmod(Prefs().c_str(), 0644);
  EXPECT_EQ(ScratchDir::Read(Prefs()), R"({"Level": 7})");
}

TEST_F(SettingsFile, CorruptFileInAReadOnlyFolderIsNotClaimedToBeKeptAside) {
  // The parser stops at the "b", the second character, hence column 2 in the message. The folder's
  // mode 0555 allows reading but no renaming, so the file cannot be moved aside.
  ScratchDir::Write(Prefs(), "{broken");
  ::chmod(dir.Path().c_str(), 0555);
  AsPlayer([&] {
    SettingsStore store(Prefs());
    store.Load();
    return Expect(log->Contains(LogLevel::Warning, "Settings file " + Prefs().string() +
                                                       " is unreadable (not valid JSON at line 1, column 2); "
                                                       "starting from defaults"),
                  "no claim of a copy") &&
           Expect(!store.Saving(), "not saving over the file it could not move");
  });
  ::chmod(dir.Path().c_str(), 0755);
  // The damaged file is still at its own path and is the sole copy, which is why saving has to
  // stay off here.
  EXPECT_EQ(ScratchDir::Read(Prefs()), "{broken");
  EXPECT_FALSE(std::filesystem::exists(Aside(1)));
}

}  // namespace
}  // namespace curbside
