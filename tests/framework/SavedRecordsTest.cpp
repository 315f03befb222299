/*
 * Checks how Progression and GeneralSettings travel to and from a SettingsStore as JSON text, and
 * what happens when that text cannot be used. Load and Save take no store argument: they work on
 * the active one, which is the harness's unless a test swaps in another and puts it back. A
 * missing record gives defaults silently. A bad one also gives defaults, but its text moves to a
 * ".corrupt" key and a warning is logged.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <unistd.h>

#include "framework/GeneralSettings.h"
#include "framework/Progression.h"
#include "support/EngineHarness.h"
#include "support/ScratchDir.h"

namespace curbside {
namespace {

using curbside::testing::EngineHarness;

class SavedRecordsTest : public ::testing::Test {
 protected:
  EngineHarness h;
  // Shorthand for the harness's store, so it has to be declared after `h`.
  SettingsStore& store = h.store;
};

TEST_F(SavedRecordsTest, FreshLoadGivesDefaultsAndWritesNothing) {
  Progression progression = Progression::Load();
  GeneralSettings settings = GeneralSettings::Load();

  EXPECT_EQ(progression.CurrentLevel, 0);
  EXPECT_EQ(progression.FailureCount, 0);
  EXPECT_EQ(progression.WinStreak, 0);
  EXPECT_FALSE(settings.HapticsDisabled);
  EXPECT_FALSE(settings.SoundsDisabled);
  EXPECT_FALSE(store.HasKey("Progression"));
  EXPECT_FALSE(store.HasKey("GeneralSettings"));
  // Comparing the whole text with that of a new store catches a write under any key, not just the
  // two named above.
  EXPECT_EQ(store.ToJsonText(), SettingsStore().ToJsonText());
}

TEST_F(SavedRecordsTest, ProgressionIsStoredAsCompactJsonInFieldOrder) {
  Progression progression;
  progression.CurrentLevel = 12;
  progression.FailureCount = 2;
  progression.WinStreak = 5;
  Progression::Save(progression);

  // An exact comparison pins member order and the lack of spaces, which a parsed comparison would
  // let through.
  EXPECT_EQ(store.GetString("Progression"), R"({"CurrentLevel":12,"FailureCount":2,"WinStreak":5})");
  Progression loaded = Progression::Load();
  EXPECT_EQ(loaded.CurrentLevel, 12);
  EXPECT_EQ(loaded.FailureCount, 2);
  EXPECT_EQ(loaded.WinStreak, 5);
}

TEST_F(SavedRecordsTest, GeneralSettingsIsStoredAsCompactJsonInFieldOrder) {
  GeneralSettings settings;
  settings.SoundsDisabled = true;
  GeneralSettings::Save(settings);

  // The member left at its default is written out too, not just the changed one.
  EXPECT_EQ(store.GetString("GeneralSettings"), R"({"HapticsDisabled":false,"SoundsDisabled":true})");
  GeneralSettings loaded = GeneralSettings::Load();
  EXPECT_FALSE(loaded.HapticsDisabled);
  EXPECT_TRUE(loaded.SoundsDisabled);
}

struct StoredProgressionCase {
  const char* stored;
  std::int32_t level, failures, streak;

  friend void PrintTo(const StoredProgressionCase& c, std::ostream* os) { *os << "stored '" << c.stored << "'"; }
};

class StoredProgressionTest : public SavedRecordsTest,
                              public ::testing::WithParamInterface<StoredProgressionCase> {};

TEST_P(StoredProgressionTest, ReadsAnyMemberOrderAndKeepsDefaultsForWhatIsMissing) {
  const auto& c = GetParam();
  // The text goes in directly rather than through Save, which would only produce the one canonical
  // form.
  store.SetString("Progression", c.stored);

  Progression loaded = Progression::Load();

  EXPECT_EQ(loaded.CurrentLevel, c.level);
  EXPECT_EQ(loaded.FailureCount, c.failures);
  EXPECT_EQ(loaded.WinStreak, c.streak);
}

// Members are matched by name, so order and spacing do not matter. Unknown ones such as Coins are
// skipped, and absent ones stay 0: {"CurrentLevel":4,"Coins":90,"Name":"x"} reads as 4, 0, 0.
INSTANTIATE_TEST_SUITE_P(
    StoredForms, StoredProgressionTest,
    ::testing::Values(StoredProgressionCase{R"({"CurrentLevel":7})", 7, 0, 0},
                      StoredProgressionCase{R"({"WinStreak":3,"CurrentLevel":1,"FailureCount":2})", 1, 2, 3},
                      StoredProgressionCase{R"({"CurrentLevel":4,"Coins":90,"Name":"x"})", 4, 0, 0},
                      StoredProgressionCase{R"( { "FailureCount" : 6 } )", 0, 6, 0},
                      StoredProgressionCase{"", 0, 0, 0}));

// Members the record does not have are ignored however deep they nest: 70 levels threw the
// whole record away as "nested deeper than 64 levels".
TEST_F(SavedRecordsTest, DeeplyNestedUnknownMemberIsIgnored) {
  // The second depth is there for readers that recurse per level, which would run out of stack
  // long before a million.
  for (const int depth : {70, 1000000}) {
    // The brackets balance, so the text is valid JSON. FailureCount comes after the nested member
    // to show that reading picks up again once it has been skipped.
    store.SetString("Progression", R"({"CurrentLevel":5,"Trophies":)" + std::string(depth, '[') +
                                       std::string(depth, ']') + R"(,"FailureCount":1})");
    const Progression loaded = Progression::Load();
    EXPECT_EQ(loaded.CurrentLevel, 5) << depth;
    EXPECT_EQ(loaded.FailureCount, 1) << depth;
    EXPECT_FALSE(store.HasKey("Progression.corrupt")) << depth;
  }
  EXPECT_TRUE(h.log->Entries().empty());
}

// `problem` is the part of the warning between the record's name and "; kept as".
struct UnreadableMember {
  const char* key;
  const char* stored;
  const char* problem;

  friend void PrintTo(const UnreadableMember& c, std::ostream* os) { *os << "stored '" << c.stored << "'"; }
};

class UnreadableMemberTest : public SavedRecordsTest, public ::testing::WithParamInterface<UnreadableMember> {};

// A member that does not read played level 0 without a word, and the next save wrote over it:
// the record is kept aside as for one that does not parse, and the warning names the member.
TEST_P(UnreadableMemberTest, RecordIsKeptAsideWithTheMemberNamed) {
  const auto& c = GetParam();
  store.SetString(c.key, c.stored);

  // Both records are loaded in every case though one is stored; the other is absent and has to
  // come back as defaults.
  const Progression progression = Progression::Load();
  const GeneralSettings settings = GeneralSettings::Load();

  EXPECT_EQ(progression.CurrentLevel, 0);
  // One bad member discards the whole record: a stored FailureCount of 2 beside a CurrentLevel of
  // "3" still reads as 0.
  EXPECT_EQ(progression.FailureCount, 0);
  EXPECT_FALSE(settings.HapticsDisabled);
  // The text is moved unchanged: it appears under the new key and the old key is gone, so a later
  // save cannot overwrite it.
  EXPECT_EQ(store.GetString(std::string(c.key) + ".corrupt"), c.stored);
  EXPECT_FALSE(store.HasKey(c.key));
  EXPECT_TRUE(h.log->Contains(LogLevel::Warning, std::string("Saved record ") + c.key + ", " + c.problem +
                                                     "; kept as " + c.key + ".corrupt, using defaults"))
      << h.log->Entries().front().text;
}

// The accepted range ends at the largest 32-bit signed value, so 2147483648 is the first one
// refused above it. A number written as 3.0 is refused although its value is whole, and 1 is not
// taken for true. When two members are bad, one warning names both in the record's field order,
// CurrentLevel before WinStreak, even if stored the other way round.
INSTANTIATE_TEST_SUITE_P(
    Members, UnreadableMemberTest,
    ::testing::Values(
        UnreadableMember{"Progression", R"({"CurrentLevel":3.0})",
                         "member 'CurrentLevel': expected a whole number from 0 to 2147483647, got 3.0"},
        UnreadableMember{"Progression", R"({"CurrentLevel":"3","FailureCount":2})",
                         "member 'CurrentLevel': expected a whole number from 0 to 2147483647, got \"3\""},
        UnreadableMember{"Progression", R"({"CurrentLevel":2147483648})",
                         "member 'CurrentLevel': expected a whole number from 0 to 2147483647, got 2147483648"},
        // Read as -1 once.
        UnreadableMember{"Progression", R"({"CurrentLevel":18446744073709551615})",
                         "member 'CurrentLevel': expected a whole number from 0 to 2147483647, got 18446744073709551615"},
        // It started the level with 0 moves.
        UnreadableMember{"Progression", R"({"CurrentLevel":4,"FailureCount":-1000})",
                         "member 'FailureCount': expected a whole number from 0 to 2147483647, got -1000"},
        UnreadableMember{"Progression", R"({"WinStreak":{"a":1},"CurrentLevel":[]})",
                         "member 'CurrentLevel': expected a whole number from 0 to 2147483647, got an array; member "
                         "'WinStreak': expected a whole number from 0 to 2147483647, got an object"},
        UnreadableMember{"GeneralSettings", R"({"HapticsDisabled":1})",
                         "member 'HapticsDisabled': expected true or false, got 1"}));

// The warning names the settings file the record was read from.
TEST_F(SavedRecordsTest, WarningNamesTheSettingsFile) {
  testing::ScratchDir dir;
  SettingsStore onDisk(dir / "prefs.json");
  SettingsStore::SetActive(&onDisk);
  onDisk.SetString("Progression", R"({"CurrentLevel":3.0})");
  // The result is not needed; the load is made for its warning, which goes to the harness's log
  // whichever store is active.
  Progression::Load();
  // Restored before `onDisk` goes out of scope, or the active pointer would be left dangling.
  SettingsStore::SetActive(&store);
  EXPECT_TRUE(h.log->Contains(LogLevel::Warning, "Saved record Progression in " + (dir / "prefs.json").string() +
                                                     ", member 'CurrentLevel': expected a whole number from 0 to "
                                                     "2147483647, got 3.0; kept as Progression.corrupt, using defaults"));
}

// Records are plain values: changing one affects neither another loaded copy nor the store until
// it is saved.
TEST_F(SavedRecordsTest, TwoLoadsReturnIndependentRecords) {
  Progression saved;
  saved.CurrentLevel = 3;
  Progression::Save(saved);

  Progression first = Progression::Load();
  Progression second = Progression::Load();
  first.CurrentLevel = 10;
  first.WinStreak = 4;

  EXPECT_EQ(second.CurrentLevel, 3);
  EXPECT_EQ(second.WinStreak, 0);
  EXPECT_EQ(Progression::Load().CurrentLevel, 3);
  EXPECT_EQ(store.GetString("Progression"), R"({"CurrentLevel":3,"FailureCount":0,"WinStreak":0})");

  // Saving the changed one later does not reach back into a record already loaded.
  Progression::Save(first);
  EXPECT_EQ(second.CurrentLevel, 3);
  EXPECT_EQ(Progression::Load().CurrentLevel, 10);
}

// Text that fails as a whole, before any member is looked at; `problem` follows "Saved record
// Progression is " in the warning.
struct CorruptText {
  const char* text;
  const char* problem;
};

class CorruptProgressionTest : public SavedRecordsTest, public ::testing::WithParamInterface<CorruptText> {};

TEST_P(CorruptProgressionTest, LoadsDefaultsAndMovesTheTextAsideOnce) {
  const std::string text = GetParam().text;
  store.SetString("Progression", text);

  Progression loaded = Progression::Load();
  // The first load has already moved the text away, so this one finds no record and returns
  // defaults without a second warning or a second copy.
  const Progression again = Progression::Load();

  EXPECT_EQ(loaded.CurrentLevel, 0);
  EXPECT_EQ(loaded.FailureCount, 0);
  EXPECT_EQ(loaded.WinStreak, 0);
  EXPECT_EQ(again.CurrentLevel, 0);
  EXPECT_EQ(store.GetString("Progression.corrupt"), text);
  EXPECT_FALSE(store.HasKey("Progression.corrupt-2"));
  EXPECT_EQ(h.log->Entries().size(), 1u);  // not once per read
  EXPECT_TRUE(h.log->Contains(LogLevel::Warning, std::string("Saved record Progression is ") + GetParam().problem +
                                                     "; kept as Progression.corrupt, using defaults"));
}

// Columns count from 1. The first text is 17 characters long, so its missing brace is reported at
// column 18, just past the end; "not json" fails at its second letter, where null would need a u.
// For 1e999 the column is where the number starts. The last three are valid JSON, but a record has
// to be an object.
INSTANTIATE_TEST_SUITE_P(BadTexts, CorruptProgressionTest,
                         ::testing::Values(CorruptText{R"({"CurrentLevel":7)", "not valid JSON at line 1, column 18"},
                                           CorruptText{"not json", "not valid JSON at line 1, column 2"},
                                           CorruptText{R"({"CurrentLevel":1e999})", "number out of range at line 1, column 17"},
                                           CorruptText{"[1,2,3]", "not a JSON object"},
                                           CorruptText{"42", "not a JSON object"},
                                           CorruptText{"null", "not a JSON object"}));

// A taken ".corrupt" key is not overwritten; the next text gets the suffix "-2", so both survive.
TEST_F(SavedRecordsTest, SecondCorruptTextGoesBesideTheFirst) {
  store.SetString("Progression", "{{");
  Progression::Load();
  store.SetString("Progression", "}}");
  Progression::Load();
  EXPECT_EQ(store.GetString("Progression.corrupt"), "{{");
  EXPECT_EQ(store.GetString("Progression.corrupt-2"), "}}");
}

// The load moves the bad text aside, which leaves the key free for the save; the copy set aside
// stays as it was.
TEST_F(SavedRecordsTest, SaveAfterACorruptEntryReplacesIt) {
  store.SetString("GeneralSettings", "{{");
  GeneralSettings settings = GeneralSettings::Load();
  settings.HapticsDisabled = true;
  GeneralSettings::Save(settings);

  EXPECT_EQ(store.GetString("GeneralSettings"), R"({"HapticsDisabled":true,"SoundsDisabled":false})");
  EXPECT_EQ(store.GetString("GeneralSettings.corrupt"), "{{");
  EXPECT_TRUE(GeneralSettings::Load().HapticsDisabled);
}

TEST_F(SavedRecordsTest, SaveReachesTheFileBeforeItReturns) {
  // The process id keeps test runs going on at the same time out of each other's directory.
  const auto dir = std::filesystem::temp_directory_path() / ("curbside-saved-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const auto file = dir / "prefs.json";
  // A file left by an earlier run with the same id could otherwise satisfy the check below.
  std::filesystem::remove(file);
  {
    SettingsStore onDisk(file);
    SettingsStore::SetActive(&onDisk);
    Progression progression;
    progression.CurrentLevel = 21;
    Progression::Save(progression);
    // The harness's store becomes active again before the closing brace destroys `onDisk`.
    SettingsStore::SetActive(&store);
  }

  // A separate store object has nothing in memory from the first, so the text it returns must have
  // come from the file.
  SettingsStore reopened(file);
  reopened.Load();
  EXPECT_EQ(reopened.GetString("Progression"), R"({"CurrentLevel":21,"FailureCount":0,"WinStreak":0})");
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace curbside
