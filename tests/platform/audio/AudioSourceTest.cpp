/*
 * Plays sounds through an AudioSource on a harness engine and checks what the headless backend
 * recorded, so no sound device is involved. The engine's clip store is compared with freshly
 * synthesised clips, then one-shots are followed from the source's pitch and volume through the
 * mixer to the recorded plays. The last test needs no engine: it reads clip references from JSON
 * and checks the value kept and the error text.
 */
#include "platform/audio/AudioSource.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/audio/AudioClipRefCodec.h"
#include "platform/audio/ClipSynth.h"
#include "platform/audio/EffectClips.h"
#include "platform/audio/HeadlessAudioBackend.h"
#include "platform/scene/Scene.h"
#include "support/EngineHarness.h"

namespace curbside {
namespace {

class AudioSourceTest : public ::testing::Test {
 protected:
  AudioSourceTest() { source_ = h_.NewScene().CreateGameObject("Speaker")->AddComponent<AudioSource>(); }

  // The cast is unchecked: it holds only while the harness engine is built with a
  // HeadlessAudioBackend.
  const HeadlessAudioBackend& Headless() {
    return static_cast<const HeadlessAudioBackend&>(h_.E().audio().Backend());
  }

  testing::EngineHarness h_;
  AudioSource* source_ = nullptr;
};

TEST_F(AudioSourceTest, EngineHoldsEveryEffectClipUnderItsSceneName) {
  const std::string_view names[] = {EffectClips::ItemPickUp, EffectClips::ItemDrop, EffectClips::MatchMade,
                                    EffectClips::Victory, EffectClips::Failure, EffectClips::Refused,
                                    EffectClips::Horn, EffectClips::CountTick, EffectClips::Chime};
  // Clips are paired with names by position, so the list above must keep the order of All(). The
  // sizes are asserted equal before std::equal, which reads as many samples from the second range
  // as the first one has.
  std::vector<AudioClip> synthesised = ClipSynth(EffectClips::SampleRate).All();
  ASSERT_EQ(synthesised.size(), std::size(names));
  for (std::size_t i = 0; i < std::size(names); ++i) {
    auto clip = h_.E().audio().FindClip(names[i]);
    ASSERT_NE(clip, nullptr) << names[i];
    EXPECT_EQ(clip->Name(), names[i]);
    ASSERT_EQ(clip->Samples().size(), synthesised[i].Samples().size()) << names[i];
    EXPECT_TRUE(std::equal(clip->Samples().begin(), clip->Samples().end(), synthesised[i].Samples().begin()))
        << names[i] << " is not the matching synthesised sound";
  }
}

TEST_F(AudioSourceTest, OneShotsLayerAtTheSourcePitchAndVolumeThroughTheMixer) {
  // -20 dB is a factor of 10^(-20/20) = 0.1. The play records it as outputGain, apart from the
  // source's own 0.5 in gain.
  h_.E().audio().Mixer().SetFloat(AudioMixer::FxVolume, -20.0f);
  source_->Pitch = 1.25f;
  source_->Volume = 0.5f;
  ASSERT_TRUE(source_->PlayOneShot(*h_.E().audio().FindClip(EffectClips::Victory)));
  // Changed after the first play, whose record must still say 1.25: pitch is taken when a sound
  // starts.
  source_->Pitch = 0.8f;
  ASSERT_TRUE(source_->PlayOneShot(AudioClipRef{std::string(EffectClips::ItemDrop)}));

  const auto& played = Headless().Played();
  ASSERT_EQ(played.size(), 2u) << "the second play does not cut the first";
  EXPECT_EQ(played[0].clip, EffectClips::Victory);
  EXPECT_FLOAT_EQ(played[0].pitch, 1.25f);
  EXPECT_FLOAT_EQ(played[0].gain, 0.5f);
  EXPECT_NEAR(played[0].outputGain, 0.1f, 1e-6f);
  EXPECT_EQ(played[1].clip, EffectClips::ItemDrop);
  EXPECT_FLOAT_EQ(played[1].pitch, 0.8f);
}

TEST_F(AudioSourceTest, ClipFieldNamingNoClipPlaysNothing) {
  for (const char* name : {"", "NoSuchClip", "itempickup"}) {
    EXPECT_FALSE(source_->PlayOneShot(AudioClipRef{name})) << "'" << name << "'";
    EXPECT_EQ(AudioClipRef{name}.Resolve(h_.E().audio()), nullptr) << "'" << name << "'";
  }
  EXPECT_TRUE(Headless().Played().empty());
}

TEST(AudioClipRefCodecTest, ReadsAClipNameOrNullAndReportsOtherTypesWithTheField) {
  DataErrors errors;
  // These four strings are the place that the error message at the end must name.
  FieldReader reader{{"scene.json", "Sound", "SoundManager", "ItemPickUp"}, &errors, nullptr, nullptr};

  // Starts non-empty so that each read has to replace something: the name overwrites it and null
  // clears it.
  AudioClipRef ref{"old"};
  ASSERT_TRUE(FieldCodec<AudioClipRef>::Read(nlohmann::json("ItemPickUp"), ref, reader));
  EXPECT_EQ(ref.name, "ItemPickUp");
  ASSERT_TRUE(FieldCodec<AudioClipRef>::Read(nlohmann::json(nullptr), ref, reader));
  EXPECT_EQ(ref.name, "");
  EXPECT_TRUE(errors.Empty());

  // A refused value must leave the field as it was.
  ref.name = "kept";
  EXPECT_FALSE(FieldCodec<AudioClipRef>::Read(nlohmann::json(3), ref, reader));
  EXPECT_EQ(ref.name, "kept");
  ASSERT_EQ(errors.Messages().size(), 1u);
  EXPECT_EQ(errors.Messages()[0],
            "scene.json: object 'Sound', component 'SoundManager', field 'ItemPickUp': expected a clip name");
}

}  // namespace
}  // namespace curbside
