/*
 * Checks how game moments become haptic presets, and what can stop them on the way. A moment is a
 * static call that reaches the current manager, passes the manager's own switch and arrives at the
 * haptics library, which has a second switch of its own. The headless library records each request
 * together with whether it was played, so the tests can tell at which of the two a preset was
 * stopped. Further tests cover start-up on limited devices, a second manager and delayed presets.
 */
#include "presentation/HapticsManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "platform/haptics/HeadlessHaptics.h"
#include "platform/scene/Scene.h"
#include "support/GameHarness.h"

namespace curbside {
namespace {

using Preset = HapticPreset;

// A library whose device queries fail, for the start-up that must carry on regardless.
class FailingQueryHaptics final : public HapticsBackend {
 public:
  bool Initialise() override { return initialised_ = true; }
  void Release() override { initialised_ = false; }
  bool IsInitialised() const override { return initialised_; }
  bool IsVersionSupported() const override { throw std::runtime_error("no platform version"); }
  bool IsSupported() const override { return true; }
  bool MeetsAdvancedRequirements() const override { throw std::runtime_error("no capabilities"); }
  // Applies the library's gate as a real backend would, so played holds only what got through.
  void Play(HapticPreset preset) override {
    if (CanPlayPresets()) played.push_back(preset);
  }
  void DefaultVibration() override {}
  void Update(float) override {}

  std::vector<HapticPreset> played;

 private:
  bool initialised_ = false;
};

class HapticsManagerTest : public ::testing::Test {
 protected:
  // The library is initialised up front, so that a manager finds it ready in its first frame.
  HapticsManagerTest() : scene_(h_.NewScene()) { h_.E().haptics().Initialise(); }

  // A manager as the scene data writes it; its start (the next frame) is left to the test.
  HapticsManager* Spawn(const std::string& name, nlohmann::json fields = nlohmann::json::object()) {
    // The fields are taken by value, since the component type is added to them here.
    fields["type"] = "HapticsManager";
    nlohmann::json object = {{"name", name}, {"components", nlohmann::json::array({fields})}};
    return scene_.Instantiate(h_.AddTemplate(name, object))->GetComponent<HapticsManager>();
  }
  // After the extra frame the manager has started, so its switch is already copied into the
  // library.
  HapticsManager* SpawnStarted(nlohmann::json fields = nlohmann::json::object()) {
    HapticsManager* manager = Spawn("Haptics", std::move(fields));
    h_.Frames(1);
    return manager;
  }

  // Valid only while the engine holds the headless library. A test that installs another one must
  // keep its own reference to it.
  HeadlessHaptics& Headless() { return static_cast<HeadlessHaptics&>(h_.E().haptics()); }

  testing::GameHarness h_;
  Scene& scene_;
};

// One static entry point of the manager with the preset it has to request.
struct Moment {
  const char* name;
  std::function<void()> fire;
  Preset preset;
};

const Moment kMoments[] = {{"OnFingerDown", &HapticsManager::OnFingerDown, Preset::Selection},
                           {"OnItemPickUp", &HapticsManager::OnItemPickUp, Preset::LightImpact},
                           {"OnItemDrop", &HapticsManager::OnItemDrop, Preset::LightImpact},
                           {"OnPickUpFailed", &HapticsManager::OnPickUpFailed, Preset::HeavyImpact},
                           {"OnMatchDestroy", &HapticsManager::OnMatchDestroy, Preset::HeavyImpact},
                           {"OnVictory", &HapticsManager::OnVictory, Preset::Success},
                           {"OnFailure", &HapticsManager::OnFailure, Preset::Failure}};

void FireEveryMoment() {
  for (const Moment& m : kMoments) m.fire();
}

TEST_F(HapticsManagerTest, EachMomentPlaysItsPreset) {
  SpawnStarted();
  for (const Moment& m : kMoments) {
    m.fire();
    ASSERT_FALSE(Headless().Requests().empty()) << m.name;
    EXPECT_EQ(Headless().Requests().back().requested, m.preset) << m.name;
    EXPECT_TRUE(Headless().Requests().back().played) << m.name;
  }
  // Seven moments must leave seven requests in total, so none of them may ask twice.
  EXPECT_EQ(Headless().Requests().size(), std::size(kMoments));
}

TEST_F(HapticsManagerTest, SwitchedOffManagerAsksTheLibraryForNothing) {
  HapticsManager* haptics = SpawnStarted();
  // Closes both gates at once, the manager's and the library's. The empty request list shows that
  // the manager's comes first.
  haptics->EnableDisableHaptics(false);
  EXPECT_FALSE(haptics->HapticsEnabled);
  EXPECT_FALSE(Headless().IsEnabled());
  FireEveryMoment();
  EXPECT_TRUE(Headless().Requests().empty());

  haptics->EnableDisableHaptics(true);
  EXPECT_TRUE(Headless().IsEnabled());
  HapticsManager::OnVictory();
  EXPECT_EQ(Headless().PlayedPatterns(), std::vector<Preset>{Preset::Success});
}

TEST_F(HapticsManagerTest, LibraryFlagOffDropsWhatTheManagerRequests) {
  SpawnStarted();
  // Set behind the manager's back, so only the library's gate is closed: the requests arrive but
  // are not played.
  Headless().SetEnabled(false);
  FireEveryMoment();
  EXPECT_EQ(Headless().Requests().size(), std::size(kMoments)) << "the manager's own gate is open";
  EXPECT_TRUE(Headless().PlayedPatterns().empty());
}

TEST_F(HapticsManagerTest, StartCopiesTheManagerSwitchIntoTheLibrary) {
  for (bool enabled : {false, true}) {
    // The library begins with the opposite value, so a start that copied nothing would be noticed
    // for both settings.
    Headless().SetEnabled(!enabled);
    HapticsManager* haptics = Spawn("Haptics", {{"HapticsEnabled", enabled}});
    EXPECT_EQ(Headless().IsEnabled(), !enabled) << "not before its first frame";
    h_.Frames(1);
    EXPECT_EQ(Headless().IsEnabled(), enabled);
    // Removed at once, or the manager of the next round would count as a second one and remove
    // itself.
    scene_.DestroyImmediate(&haptics->gameObject());
  }
}

TEST_F(HapticsManagerTest, DisableFlagKeepsHapticsOffWhateverTheSwitchSays) {
  HapticsManager* haptics = SpawnStarted({{"DISABLE", true}});
  EXPECT_FALSE(haptics->HapticsEnabled);
  EXPECT_FALSE(Headless().IsEnabled());
  // DISABLE must win over a later attempt to switch on as well, not only over the value at start.
  haptics->EnableDisableHaptics(true);
  EXPECT_FALSE(haptics->HapticsEnabled);
  EXPECT_FALSE(Headless().IsEnabled());
  FireEveryMoment();
  EXPECT_TRUE(Headless().Requests().empty());
}

TEST_F(HapticsManagerTest, DeviceCapabilitiesAreReportedAndPresetsStillRequested) {
  const char* kNotSupported = "Haptics: not supported on this device";
  const char* kNoAdvanced = "Haptics: Advanced features not supported on this device";
  struct Case {
    bool versionSupported;
    bool advanced;
    const char* line;  // null: no line
    bool fallsBack;
  };
  // The version is checked first: without it the second row logs a single line although the
  // advanced features are missing too. Only a supported version without advanced features gets the
  // fallback preset.
  const Case cases[] = {{false, true, kNotSupported, false},
                        {false, false, kNotSupported, false},
                        {true, false, kNoAdvanced, true},
                        {true, true, nullptr, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "version " << c.versionSupported << " advanced " << c.advanced);
    h_.log->Clear();
    // The library outlives the managers of the earlier rows, so its requests and fallback have to
    // be reset for each row.
    Headless().ClearRequests();
    Headless().SetFallbackPreset(std::nullopt);
    Headless().SetCapabilities({.versionSupported = c.versionSupported, .advanced = c.advanced});
    HapticsManager* haptics = SpawnStarted();

    EXPECT_EQ(h_.log->Texts(), c.line ? std::vector<std::string>{c.line} : std::vector<std::string>{});
    if (c.line) {
      EXPECT_TRUE(h_.log->Contains(LogLevel::Info, c.line));
    }
    EXPECT_EQ(Headless().FallbackPreset(), c.fallsBack ? std::optional(Preset::Selection) : std::nullopt);
    // HeavyImpact differs from the fallback Selection, so the recorded pattern shows whether the
    // fallback replaced it.
    HapticsManager::OnPickUpFailed();
    ASSERT_EQ(Headless().Requests().size(), 1u);
    EXPECT_EQ(Headless().Requests()[0].pattern, c.fallsBack ? Preset::Selection : Preset::HeavyImpact);
    scene_.DestroyImmediate(&haptics->gameObject());
  }
}

TEST_F(HapticsManagerTest, FailingDeviceQueriesDoNotStopTheStart) {
  auto library = std::make_unique<FailingQueryHaptics>();
  // Taken before the move below hands ownership to the engine; the test reads the library through
  // it afterwards.
  FailingQueryHaptics& failing = *library;
  failing.Initialise();
  // Switched off first, so that only a start that reaches the copy of the manager's switch can
  // turn it on.
  failing.SetEnabled(false);
  h_.E().SetHaptics(std::move(library));

  SpawnStarted();
  EXPECT_TRUE(failing.IsEnabled()) << "the start went on after the failed query";
  HapticsManager::OnMatchDestroy();
  EXPECT_EQ(failing.played, std::vector<Preset>{Preset::HeavyImpact});
  // A query that throws must not leave a log entry either.
  EXPECT_TRUE(h_.log->Entries().empty());
}

TEST_F(HapticsManagerTest, SecondManagerRemovesItselfAndTheFirstKeepsPlaying) {
  HapticsManager* first = SpawnStarted();
  // Its switch differs from the first manager's: had it started, it would have turned the library
  // off.
  HapticsManager* second = Spawn("Haptics2", {{"HapticsEnabled", false}});
  // The object is kept because only the component removes itself; the object stays and can still
  // be asked for it.
  GameObject& secondObject = second->gameObject();
  EXPECT_EQ(HapticsManager::Instance(), first);
  h_.Frames(1);
  EXPECT_EQ(secondObject.GetComponent<HapticsManager>(), nullptr);
  EXPECT_EQ(HapticsManager::Instance(), first);
  EXPECT_TRUE(Headless().IsEnabled()) << "the removed manager never started";
  HapticsManager::OnItemDrop();
  EXPECT_EQ(Headless().PlayedPatterns(), std::vector<Preset>{Preset::LightImpact});
}

TEST_F(HapticsManagerTest, WithoutAManagerEveryMomentDoesNothing) {
  HapticsManager* haptics = SpawnStarted();
  scene_.Destroy(&haptics->gameObject());
  // Destroy takes effect during the frame, so the instance is checked only after it.
  h_.Frames(1);
  EXPECT_EQ(HapticsManager::Instance(), nullptr);
  FireEveryMoment();
  HapticsManager::ActivatePresetWithDelay(Preset::Success, 0.0f);
  h_.Frames(5);
  EXPECT_TRUE(Headless().Requests().empty());
}

TEST_F(HapticsManagerTest, DelayedPresetWaitsRealTimeWhileTheGameIsPaused) {
  SpawnStarted();
  // A time scale of 0 stops game time, so only a delay measured in real time can still run out.
  h_.E().time().SetTimeScale(0.0f);
  // 100.9 ms truncates to 100 ms: due at the sixth 1/60 s frame, where 101 ms would be the seventh.
  HapticsManager::ActivatePresetWithDelay(Preset::Success, 0.1009f);
  h_.Frames(5);
  EXPECT_TRUE(Headless().Requests().empty());
  h_.Frames(1);
  EXPECT_EQ(Headless().PlayedPatterns(), std::vector<Preset>{Preset::Success});
  // More frames must not play it again: a delayed preset fires once.
  h_.Frames(10);
  EXPECT_EQ(Headless().Requests().size(), 1u);
}

TEST_F(HapticsManagerTest, DelayedPresetIsDroppedWhenTheManagerIsGoneByThen) {
  HapticsManager* haptics = SpawnStarted();
  HapticsManager::ActivatePresetWithDelay(Preset::Failure, 0.05f);
  scene_.Destroy(&haptics->gameObject());
  // Ten frames are about 167 ms, well past the 50 ms delay, so the preset came due without a
  // manager.
  h_.Frames(10);
  EXPECT_TRUE(Headless().Requests().empty());
}

TEST(HapticsDelayTest, DelayIsTruncatedToWholeMilliseconds) {
  struct Case {
    float seconds;
    int ms;
  };
  // 0.009f lies just below 0.009, so 9 is reached only if the product with 1000 is rounded to
  // float before it is truncated; in double it would give 8. Negative values and NaN become 0 and
  // huge ones stop at the largest int, because converting NaN or an out-of-range float to int is
  // undefined.
  const Case cases[] = {{0.0015f, 1}, {0.009f, 9},   {0.1009f, 100}, {0.25f, 250},
                        {0.0f, 0},    {-0.5f, 0},    {std::numeric_limits<float>::quiet_NaN(), 0},
                        {1e12f, std::numeric_limits<int>::max()}};
  for (const Case& c : cases) EXPECT_EQ(HapticsManager::DelayMilliseconds(c.seconds), c.ms) << c.seconds;
}

}  // namespace
}  // namespace curbside
