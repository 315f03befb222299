/*
 * Checks how a clip cleans its samples on construction, derives its length and hands out its
 * identity.
 */
#include "platform/audio/AudioClip.h"

#include <gtest/gtest.h>

#include <limits>

namespace curbside {
namespace {

TEST(AudioClipTest, SamplesAreClampedAndNanBecomesSilence) {
  AudioClip clip("c", {2.0f, -3.0f, std::numeric_limits<float>::quiet_NaN(), 0.25f}, 4);
  ASSERT_EQ(clip.Samples().size(), 4u);
  EXPECT_EQ(clip.Samples()[0], 1.0f);
  EXPECT_EQ(clip.Samples()[1], -1.0f);
  EXPECT_EQ(clip.Samples()[2], 0.0f);
  EXPECT_EQ(clip.Samples()[3], 0.25f);
  // Four samples at 4 per second last one second.
  EXPECT_FLOAT_EQ(clip.Length(), 1.0f);
}

TEST(AudioClipTest, CopiesShareIdentityAndNewClipsDoNot) {
  AudioClip a("a", {0.1f}, 8000);
  AudioClip copy = a;
  AudioClip b("a", {0.1f}, 8000);
  EXPECT_EQ(copy.Id(), a.Id());
  // Equal name and samples are not enough to share an id.
  EXPECT_NE(b.Id(), a.Id());
}

}  // namespace
}  // namespace curbside
