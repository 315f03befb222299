/*
 * Tests the sound manager against a headless audio backend that records each clip started, with
 * its time, pitch and output gain. Managers are spawned from JSON like scene data, then driven
 * through PlaySound, the named moments, the on/off switch and the fades, and the results are read
 * from the backend's record or the mixer's effects volume. One manager is registered at a time, so
 * a test that needs another destroys the first before spawning it. Time moves only through Frames,
 * at 1/60 s each, which makes the intervals and fade levels exact enough to compute by hand.
 */
#include "presentation/SoundManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <nlohmann/json.hpp>

#include "platform/audio/HeadlessAudioBackend.h"
#include "platform/scene/Scene.h"
#include "support/GameHarness.h"

namespace curbside {
namespace {

// A sound object as the scene data writes it: source and manager on one object.
nlohmann::json SoundObject(const std::string& name, nlohmann::json managerFields = nlohmann::json::object()) {
  nlohmann::json manager = {{"type", "SoundManager"},    {"ItemPickUp", "ItemPickUp"},
                            {"ItemDrop", "ItemDrop"},    {"MatchMade", "MatchMade"},
                            {"VictorySound", "Victory"}, {"FailureSound", "Failure"}};
  // Keys given by the test replace the defaults above, and new keys such as DISABLE are added.
  manager.update(managerFields);
  return {{"name", name}, {"components", nlohmann::json::array({{{"type", "AudioSource"}}, manager})}};
}

class SoundManagerTest : public ::testing::Test {
 protected:
  SoundManagerTest() : scene_(h_.NewScene()) {}

  // The template is registered under the object's own name before the scene instantiates it.
  GameObject* Spawn(const nlohmann::json& object) { return scene_.Instantiate(h_.AddTemplate(object["name"], object)); }
  SoundManager* SpawnManager(nlohmann::json managerFields = nlohmann::json::object()) {
    return Spawn(SoundObject("Sound", std::move(managerFields)))->GetComponent<SoundManager>();
  }

  const HeadlessAudioBackend& Headless() {
    return static_cast<const HeadlessAudioBackend&>(h_.E().audio().Backend());
  }
  AudioMixer& Mixer() { return h_.E().audio().Mixer(); }
  float FxDb() {
    // Starts at 1 dB, a level no test here expects, so a failed read cannot pass for a real one.
    float db = 1.0f;
    EXPECT_TRUE(Mixer().GetFloat(AudioMixer::FxVolume, db));
    return db;
  }
  // Fades are straight lines in gain but curves in decibels, so fade tests compare gains.
  float FxGain() { return AudioMixer::DbToGain(FxDb()); }

  testing::GameHarness h_;
  Scene& scene_;
};

TEST_F(SoundManagerTest, RequestWithinTheIntervalIsRefusedAndDoesNotRestartIt) {
  SoundManager* sound = SpawnManager();
  h_.Frames(1);
  EXPECT_TRUE(sound->PlaySound(sound->ItemPickUp));
  h_.Frames(3);  // 0.05 s
  EXPECT_FALSE(sound->PlaySound(sound->ItemPickUp));
  h_.Frames(3);  // 0.1 s after the first: a refused request must not have moved the interval
  EXPECT_TRUE(sound->PlaySound(sound->ItemPickUp));

  const auto& played = Headless().Played();
  ASSERT_EQ(played.size(), 2u);
  EXPECT_EQ(Headless().CountOf("ItemPickUp"), 2);
  // The recorded gap is the two waits together: 3 + 3 frames at 1/60 s are 0.1 s.
  EXPECT_NEAR(played[1].time - played[0].time, 0.1, 1e-6);
}

TEST_F(SoundManagerTest, EachClipNameHasItsOwnInterval) {
  SoundManager* sound = SpawnManager();
  // No frame runs between these three requests, so they all fall at the same moment and only the
  // clip name can make a difference.
  EXPECT_TRUE(sound->PlaySound(sound->ItemPickUp));
  EXPECT_TRUE(sound->PlaySound(sound->MatchMade));
  EXPECT_FALSE(sound->PlaySound(sound->ItemPickUp));
  EXPECT_EQ(Headless().Played().size(), 2u);
}

TEST_F(SoundManagerTest, TwoClipsWithOneNameShareOneInterval) {
  SoundManager* sound = SpawnManager();
  // The clips differ in samples and length, so the name is all they share.
  const AudioClip first("Pop", std::vector<float>(100, 0.5f), 8000);
  const AudioClip second("Pop", std::vector<float>(300, -0.25f), 8000);
  EXPECT_TRUE(sound->PlaySound(&first));
  h_.Frames(3);
  // Only 0.05 s have passed, so the second clip is turned away by the interval the first one
  // opened.
  EXPECT_FALSE(sound->PlaySound(&second));
  EXPECT_EQ(Headless().CountOf("Pop"), 1);
}

TEST_F(SoundManagerTest, IntervalRunsOnLevelTimeSoAPausedGameKeepsItClosed) {
  SoundManager* sound = SpawnManager();
  h_.Frames(1);
  ASSERT_TRUE(sound->PlaySound(sound->VictorySound));
  h_.E().time().SetTimeScale(0.0f);
  // 12 frames are 0.2 s of real time, twice the interval, yet at time scale 0 no level time
  // passes.
  h_.Frames(12);
  EXPECT_FALSE(sound->PlaySound(sound->VictorySound));
  h_.E().time().SetTimeScale(1.0f);
  // 6 frames at normal speed supply the 0.1 s that the pause did not.
  h_.Frames(6);
  EXPECT_TRUE(sound->PlaySound(sound->VictorySound));
}

TEST_F(SoundManagerTest, MissingSourceOrClipIsRefusedSilently) {
  GameObject* bare = scene_.CreateGameObject("NoSource");
  SoundManager* sourceless = bare->AddComponent<SoundManager>();  // first one: it registers
  // The clip is named so that the missing source is the reason for the refusal.
  sourceless->ItemPickUp.name = "ItemPickUp";
  EXPECT_FALSE(sourceless->PlaySound(sourceless->ItemPickUp));
  // Must go before the next spawn: while it stays registered, a second manager would remove
  // itself.
  scene_.DestroyImmediate(bare);

  SoundManager* sound = SpawnManager();
  EXPECT_FALSE(sound->PlaySound(AudioClipRef{}));
  EXPECT_FALSE(sound->PlaySound(AudioClipRef{"NoSuchClip"}));
  // The cast selects the overload that takes a clip pointer.
  EXPECT_FALSE(sound->PlaySound(static_cast<const AudioClip*>(nullptr)));
  EXPECT_TRUE(sound->PlaySound(sound->ItemPickUp)) << "refusals above must not have started its interval";

  EXPECT_EQ(Headless().Played().size(), 1u);
  // The streamed message is evaluated only when the check fails, so front() is not called on an
  // empty list.
  EXPECT_TRUE(h_.log->Entries().empty()) << h_.log->Texts().front();
}

TEST_F(SoundManagerTest, PlaysThroughTheSourceNamedInTheData) {
  nlohmann::json object = SoundObject("Sound", {{"Audio", "Sound/Speaker"}});
  // The child's source gets a pitch of 1.5 as a marker, which shows in the record which source
  // played.
  object["children"] = {{{"name", "Speaker"}, {"components", {{{"type", "AudioSource"}, {"Pitch", 1.5f}}}}}};
  SoundManager* sound = Spawn(object)->GetComponent<SoundManager>();
  ASSERT_TRUE(sound->PlaySound(sound->MatchMade));
  ASSERT_EQ(Headless().Played().size(), 1u);
  EXPECT_FLOAT_EQ(Headless().Played()[0].pitch, 1.5f) << "played on the manager's own source instead";
}

TEST_F(SoundManagerTest, MomentsPlayTheirClipsOnTheInstance) {
  SoundManager* sound = SpawnManager();
  struct Case {
    std::function<void()> play;
    const char* clip;
  };
  // The first three moments are called on the object, while victory and failure are static and
  // find the registered manager themselves. All five clips have different names, so they can
  // follow each other without waiting for an interval.
  const Case cases[] = {{[&] { sound->PlayItemPickUpSound(); }, "ItemPickUp"},
                        {[&] { sound->PlayItemDropSound(); }, "ItemDrop"},
                        {[&] { sound->PlayMatchSound(); }, "MatchMade"},
                        {&SoundManager::PlayVictorySound, "Victory"},
                        {&SoundManager::PlayFailureSound, "Failure"}};
  for (const Case& c : cases) {
    c.play();
    ASSERT_FALSE(Headless().Played().empty()) << c.clip;
    EXPECT_EQ(Headless().Played().back().clip, c.clip);
  }
  EXPECT_EQ(Headless().Played().size(), 5u);
}

TEST_F(SoundManagerTest, SecondManagerRemovesItselfAndTheFirstStaysRegistered) {
  SoundManager* first = SpawnManager();
  // Its victory clip is deliberately "Failure", so the clip recorded at the end tells which
  // manager answered the static call.
  GameObject* secondObject = Spawn(SoundObject("Sound2", {{"VictorySound", "Failure"}}));
  EXPECT_EQ(SoundManager::Instance(), first);
  // The surplus manager is removed during this frame, not at once when it is created.
  h_.Frames(1);
  EXPECT_EQ(secondObject->GetComponent<SoundManager>(), nullptr);
  EXPECT_NE(secondObject->GetComponent<AudioSource>(), nullptr) << "only the manager goes";
  EXPECT_EQ(SoundManager::Instance(), first);

  SoundManager::PlayVictorySound();
  ASSERT_EQ(Headless().Played().size(), 1u);
  EXPECT_EQ(Headless().Played()[0].clip, "Victory");
}

TEST_F(SoundManagerTest, WithoutAManagerTheMomentsDoNothing) {
  SoundManager* sound = SpawnManager();
  scene_.Destroy(&sound->gameObject());
  // Destroy only requests the removal; the frame carries it out and clears the instance.
  h_.Frames(1);
  EXPECT_EQ(SoundManager::Instance(), nullptr);
  SoundManager::PlayVictorySound();
  SoundManager::PlayFailureSound();
  EXPECT_TRUE(Headless().Played().empty());
}

TEST_F(SoundManagerTest, SwitchingOffSilencesThroughTheMixerButStillStartsClips) {
  SoundManager* sound = SpawnManager();
  sound->EnableDisable(false);
  EXPECT_TRUE(sound->IsDisabled());
  EXPECT_EQ(FxDb(), -80.0f);
  EXPECT_TRUE(sound->PlaySound(sound->ItemDrop));
  ASSERT_EQ(Headless().Played().size(), 1u);
  // Exactly 0 is expected, although -80 dB converts to 0.0001 by the usual formula: the bottom of
  // the range counts as full silence.
  EXPECT_EQ(Headless().Played()[0].outputGain, 0.0f);

  sound->EnableDisable(true);
  EXPECT_FALSE(sound->IsDisabled());
  EXPECT_EQ(FxDb(), 0.0f);
  EXPECT_FALSE(sound->PlaySound(sound->ItemDrop)) << "the silenced start counts for the interval";
}

TEST_F(SoundManagerTest, DisableFlagKeepsEffectsOffWhateverTheSwitchSays) {
  struct Case {
    bool disable;
    bool enabled;
    float db;
    bool disabled;
  };
  // Effects are on only in the first row; either DISABLE or the switch is enough to turn them off.
  const Case cases[] = {{false, true, 0.0f, false},
                        {false, false, -80.0f, true},
                        {true, true, -80.0f, true},
                        {true, false, -80.0f, true}};
  for (const Case& c : cases) {
    SoundManager* sound = SpawnManager({{"DISABLE", c.disable}});
    sound->EnableDisable(c.enabled);
    EXPECT_EQ(FxDb(), c.db) << "DISABLE " << c.disable << " enabled " << c.enabled;
    EXPECT_EQ(sound->IsDisabled(), c.disabled) << "DISABLE " << c.disable << " enabled " << c.enabled;
    // Frees the registration for the next case. The mixer is not reset, so each case starts from
    // the level the previous one left.
    scene_.DestroyImmediate(&sound->gameObject());
  }
}

TEST_F(SoundManagerTest, CreationTouchesTheMixerOnlyWhenDisableIsSet) {
  // -6 dB is neither the on level nor the off level, so any write during creation would show.
  Mixer().SetFloat(AudioMixer::FxVolume, -6.0f);
  SoundManager* plain = SpawnManager();
  EXPECT_EQ(FxDb(), -6.0f);
  EXPECT_FALSE(plain->IsDisabled());
  scene_.DestroyImmediate(&plain->gameObject());

  SoundManager* forcedOff = SpawnManager({{"DISABLE", true}});
  EXPECT_EQ(FxDb(), -80.0f);
  EXPECT_TRUE(forcedOff->IsDisabled());
}

TEST_F(SoundManagerTest, FadeOutIsLinearInGainOverHalfASecondOfFrames) {
  SoundManager* sound = SpawnManager();
  h_.Frames(1);  // a frame of 1/60 s, so the first step has a delta
  sound->FadeOut();
  // gain = 1 + (0.3 - 1) * elapsed / 0.5, one step per frame, the first one at once
  EXPECT_NEAR(FxGain(), 1.0f - 0.7f / 30.0f, 1e-5f);
  // With the immediate step this makes 15 of 30 steps, or 0.25 s: 1 - 0.7 * 0.5 = 0.65.
  h_.Frames(14);
  EXPECT_NEAR(FxGain(), 0.65f, 1e-5f);
  ASSERT_TRUE(sound->PlaySound(sound->ItemPickUp));
  EXPECT_NEAR(Headless().Played().back().outputGain, 0.65f, 1e-5f) << "a new sound starts at the faded level";
  h_.Frames(14);
  EXPECT_NEAR(FxGain(), 1.0f - 0.7f * 29.0f / 30.0f, 1e-5f);
  // The 30th step completes the half second and lands on the target gain of 0.3.
  h_.Frames(1);
  EXPECT_NEAR(FxDb(), 20.0f * std::log10(0.3f), 1e-3f);  // about -10.46 dB
  h_.Frames(10);
  EXPECT_NEAR(FxDb(), 20.0f * std::log10(0.3f), 1e-3f);
  EXPECT_EQ(h_.E().routines().RunningCount(), 0u) << "the fade ends once it reaches its target";
}

TEST_F(SoundManagerTest, FadeRunsOnScaledTimeSoAPausedGameHoldsIt) {
  SoundManager* sound = SpawnManager();
  h_.E().time().SetTimeScale(0.0f);
  // Makes the current frame delta zero, so the step FadeOut takes at once does not move the level.
  h_.Frames(1);
  sound->FadeOut();
  h_.Frames(20);
  EXPECT_EQ(FxDb(), 0.0f);
  h_.E().time().SetTimeScale(1.0f);
  // That first step added nothing, so all 15 frames are needed to reach the halfway gain, one more
  // than in the unpaused fade.
  h_.Frames(15);
  EXPECT_NEAR(FxGain(), 0.65f, 1e-5f);
}

TEST_F(SoundManagerTest, FadeStartsFromTheParameterAndStopsAtMinus80DbForSilence) {
  SoundManager* sound = SpawnManager();
  ASSERT_TRUE(Mixer().Expose("Ambience", -6.0f));
  h_.Frames(1);
  sound->StartRoutine(sound->StartFade(Mixer(), "Ambience", 0.1f, 0.0f));
  float db = 0.0f;
  ASSERT_TRUE(Mixer().GetFloat("Ambience", db));
  const float g0 = AudioMixer::DbToGain(-6.0f);
  // 0.1 s is 6 frames, so the first step covers a sixth of the way. The target of 0 is replaced by
  // 0.0001, which is -80 dB, because the logarithm of 0 is not finite. With g0 at about 0.501, the
  // gain after this step is about 0.418.
  EXPECT_NEAR(AudioMixer::DbToGain(db), g0 + (0.0001f - g0) / 6.0f, 1e-5f);
  // More than the 5 steps left, so this also shows that the level stays put after the end.
  h_.Frames(10);
  ASSERT_TRUE(Mixer().GetFloat("Ambience", db));
  EXPECT_TRUE(std::isfinite(db));
  EXPECT_NEAR(db, -80.0f, 1e-3f);
  EXPECT_EQ(FxDb(), 0.0f) << "only the named parameter moves";
}

TEST_F(SoundManagerTest, SwitchingOffAndOnAfterAFadeRestoresExactlyZeroDb) {
  SoundManager* sound = SpawnManager();
  h_.Frames(1);
  sound->FadeOut();
  h_.Frames(10);
  // After 11 of 30 steps the gain is about 0.743, or -2.6 dB, so the fade is clearly under way
  // when the switch is used.
  ASSERT_LT(FxDb(), -1.0f);
  sound->EnableDisable(false);
  sound->EnableDisable(true);
  EXPECT_EQ(FxDb(), 0.0f);
  // Long enough for a whole fade, so one that was still running would pull the level down again.
  h_.Frames(30);
  EXPECT_EQ(FxDb(), 0.0f) << "the switch ends the fade";
}

TEST_F(SoundManagerTest, FadeOutDoesNothingWhileSwitchedOffOrWithoutASource) {
  SoundManager* sound = SpawnManager();
  sound->EnableDisable(false);
  sound->FadeOut();
  // 40 frames outlast the 30 of a full fade, which would have raised or moved the level by now.
  h_.Frames(40);
  EXPECT_EQ(FxDb(), -80.0f);
  scene_.DestroyImmediate(&sound->gameObject());

  SoundManager* sourceless = scene_.CreateGameObject("NoSource")->AddComponent<SoundManager>();
  sourceless->FadeOut();
  // The mixer still holds -80 dB from the first half. Raising it after the FadeOut call means a
  // fade that did start would show as a drop.
  Mixer().SetFloat(AudioMixer::FxVolume, 0.0f);
  h_.Frames(40);
  EXPECT_EQ(FxDb(), 0.0f);
}

TEST_F(SoundManagerTest, CountTicksRiseAStepEachAndLeaveTheSourcesPitchAsItWas) {
  SoundManager* sound = SpawnManager({{"CountTickSound", "CountTick"}, {"ChimeSound", "Chime"}});
  AudioSource* source = sound->Audio.Get();
  // Not 1, so putting back the saved pitch can be told apart from resetting it to a default.
  source->Pitch = 1.1f;
  h_.Frames(1);
  for (int step = 0; step < 4; ++step) {
    SoundManager::PlayCountTick(step);
    // 7 frames are about 0.117 s, just over the 0.1 s interval; without the wait the next tick
    // would be refused.
    h_.Frames(7);  // past the clip's interval
  }
  SoundManager::PlayChimeSound();
  const auto& played = Headless().Played();
  ASSERT_EQ(played.size(), 5u);
  EXPECT_FLOAT_EQ(played[0].pitch, 1.1f);
  // Starts at 1 because each tick is compared with the one before it; tick 0 plays at the source's
  // own pitch.
  for (std::size_t i = 1; i < 4; ++i) {
    EXPECT_EQ(played[i].clip, "CountTick");
    EXPECT_GT(played[i].pitch, played[i - 1].pitch);
  }
  EXPECT_EQ(played[4].clip, "Chime");
  EXPECT_FLOAT_EQ(played[4].pitch, 1.1f) << "the chime plays at the source's own pitch";
  EXPECT_FLOAT_EQ(source->Pitch, 1.1f);
}

}  // namespace
}  // namespace curbside
