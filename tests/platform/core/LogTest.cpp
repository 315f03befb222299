/*
 * Checks how log lines travel from the Debug calls to the registered sinks: console, file and the
 * harness's capture. Tests add a sink, log, remove it and compare the text that came out. Removal
 * matters because the sinks are registered globally and would otherwise go on receiving lines from
 * later tests.
 */
#include "platform/core/Log.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "platform/scene/Scene.h"
#include "support/EngineHarness.h"
#include "support/ScratchDir.h"

namespace curbside {
namespace {

// An empty component, needed only to pass a component as the context of a log line.
class Label : public Component {};

class DebugLog : public ::testing::Test {
 protected:
  testing::EngineHarness h;
  // Must stay below the harness, as members are initialised in the order they are declared.
  GameObject* stack = h.NewScene().CreateGameObject("Stack 2");
};

TEST_F(DebugLog, ConsoleLinesReadLevelTextAndContextObject) {
  auto console = std::make_shared<ConsoleLogSink>();
  Debug::AddSink(console);
  ::testing::internal::CaptureStdout();
  Debug::Log("Level loaded");
  Debug::LogWarning("Stack is full", stack);
  // A component as context is shown under the name of its object.
  Debug::LogError("No clip named pop", stack->AddComponent<Label>());
  // A null context drops the @ part, and the spaces in the text are kept. The cast gives the null
  // pointer the type of an object.
  Debug::Log("  spaced  text  ", static_cast<const GameObject*>(nullptr));
  const std::string out = ::testing::internal::GetCapturedStdout();
  Debug::RemoveSink(console);

  EXPECT_EQ(out,
            "[info] Level loaded\n"
            "[warning] Stack is full @ Stack 2\n"
            "[error] No clip named pop @ Stack 2\n"
            "[info]   spaced  text  \n");
}

// A level start colours 128 pooled passengers with no colour yet: one error each, told once on
// the console and kept whole in the file and the capture.
TEST_F(DebugLog, ConsoleTellsARunOfLinesThatDifferOnlyInContextOnceWithItsCount) {
  testing::ScratchDir dir;
  const auto file = dir / "curbside.log";
  auto console = std::make_shared<ConsoleLogSink>();
  auto fileSink = std::make_shared<FileLogSink>(file.string());
  Debug::AddSink(console);
  Debug::AddSink(fileSink);
  ::testing::internal::CaptureStdout();
  Debug::Log("Level loaded");
  for (int i = 0; i < 128; ++i) {
    GameObject* passenger = stack->scene().CreateGameObject("Item_" + std::to_string(i));
    Debug::LogError("Character item type is NONE", passenger);
  }
  Debug::LogWarning("Character item type is NONE");  // another level: another run
  Debug::Log("Fail safe", stack);
  Debug::Log("Fail safe", stack);
  Debug::Log("Bus left");
  Debug::Log("Fail safe", stack);
  // A line without context still joins the run of the same level and text, so it is counted and
  // not printed.
  Debug::Log("Fail safe");
  // The last run is still open; without the flush its count would be missing from the captured
  // text.
  console->Flush();
  const std::string out = ::testing::internal::GetCapturedStdout();
  Debug::RemoveSink(console);
  Debug::RemoveSink(fileSink);

  // The first of the 128 errors is printed and the other 127 are counted. A change of level or
  // text closes a run, so Bus left splits the Fail safe lines into two runs of two.
  EXPECT_EQ(out,
            "[info] Level loaded\n"
            "[error] Character item type is NONE @ Item_0\n"
            "[error] 127 more like it\n"
            "[warning] Character item type is NONE\n"
            "[info] Fail safe @ Stack 2\n"
            "[info] 1 more like it\n"
            "[info] Bus left\n"
            "[info] Fail safe @ Stack 2\n"
            "[info] 1 more like it\n");
  // 128 errors and one warning share this text, and Count does not separate levels.
  EXPECT_EQ(h.log->Count("Character item type is NONE"), 129);
  EXPECT_EQ(h.log->Count("Fail safe"), 4);
  // The file sink still exists here, so its lines must reach the disk without waiting for its
  // destruction.
  const std::string logged = testing::ScratchDir::Read(file);
  EXPECT_NE(logged.find("[error] Character item type is NONE @ Item_127\n"), std::string::npos);
  EXPECT_EQ(std::count(logged.begin(), logged.end(), '\n'), 1 + 128 + 1 + 4 + 1);
}

TEST_F(DebugLog, ConsoleTellsTheCountOfARunStillOpenWhenItGoes) {
  ::testing::internal::CaptureStdout();
  {
    auto console = std::make_shared<ConsoleLogSink>();
    Debug::AddSink(console);
    for (int i = 0; i < 3; ++i) Debug::Log("Fail safe", stack);
    // Removing the sink and then leaving the block releases it while its run is open; the count of
    // 2 must be printed before the capture is read.
    Debug::RemoveSink(console);
  }
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "[info] Fail safe @ Stack 2\n[info] 2 more like it\n");
}

TEST_F(DebugLog, CaptureKeepsTextLevelAndContextApart) {
  Debug::LogWarning("Stack is full", stack);
  ASSERT_EQ(h.log->Entries().size(), 1u);
  EXPECT_EQ(h.log->Entries()[0].text, "Stack is full");
  EXPECT_EQ(h.log->Entries()[0].context, "Stack 2");
  EXPECT_TRUE(h.log->Contains(LogLevel::Warning, "Stack is full"));
  EXPECT_FALSE(h.log->Contains(LogLevel::Error, "Stack is full"));
}

TEST_F(DebugLog, FileSinkAppendsToWhatTheFileHeld) {
  testing::ScratchDir dir;
  const auto file = dir / "curbside.log";
  testing::ScratchDir::Write(file, "[info] from an earlier run\n");

  for (const char* text : {"first", "second"}) {
    // Each pass opens a new sink on the same file, so a sink that truncated would lose both the
    // earlier run and the first line.
    auto sink = std::make_shared<FileLogSink>(file.string());
    ASSERT_TRUE(sink->IsOpen());
    Debug::AddSink(sink);
    Debug::Log(text, stack);
    Debug::RemoveSink(sink);
  }

  EXPECT_EQ(testing::ScratchDir::Read(file),
            "[info] from an earlier run\n"
            "[info] first @ Stack 2\n"
            "[info] second @ Stack 2\n");
}

TEST_F(DebugLog, FileSinkOnAnUnwritablePathStaysClosedAndIgnoresLines) {
  auto sink = std::make_shared<FileLogSink>("/nonexistent-dir/curbside.log");
  EXPECT_FALSE(sink->IsOpen());
  Debug::AddSink(sink);
  Debug::Log("dropped");
  Debug::RemoveSink(sink);
  // The closed sink drops the line quietly, and the other sinks still receive it.
  EXPECT_TRUE(h.log->Contains("dropped"));
}

}  // namespace
}  // namespace curbside
