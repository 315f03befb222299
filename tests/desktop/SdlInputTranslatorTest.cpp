/*
 * Checks how SDL events become engine input and window actions. The fixture fixes the window and
 * drawable sizes, builds raw SDL events and passes them to the translator, which writes touches,
 * mouse and keys into the shared Input and returns an action for the window. Input shows what it
 * was given once BeginFrame has run, so the tests call that between sending an event and reading
 * its result.
 */
#include "platform/desktop/SdlInputTranslator.h"

#include <gtest/gtest.h>

#include "platform/input/Input.h"

namespace curbside {
namespace {

using Action = SdlInputTranslator::WindowAction;

// A high-DPI window: 540 x 960 points drawn at 1080 x 1920 pixels.
class SdlInputTranslatorTest : public ::testing::Test {
 protected:
  SdlInputTranslatorTest() { translator.SetSizes({540, 960}, {1080, 1920}); }

  // SDL gives finger positions as fractions of the window, with y growing downwards, so the tests
  // pass values from 0 to 1 here, not points or pixels.
  Action Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return translator.Translate(e, input);
  }
  Action Key(Uint32 type, SDL_Keycode key, bool repeat = false) {
    SDL_Event e{};
    e.type = type;
    e.key.type = type;
    e.key.keysym.sym = key;
    e.key.repeat = repeat ? 1 : 0;
    return translator.Translate(e, input);
  }

  SdlInputTranslator translator;
  Input input;
};

TEST_F(SdlInputTranslatorTest, TouchesArriveInDrawablePixelsFromTheBottomLeft) {
  Finger(SDL_FINGERDOWN, 7, 0.25f, 0.1f);
  input.BeginFrame();
  ASSERT_EQ(input.TouchCount(), 1);
  // x is 0.25 * 1080 = 270. y is flipped: (1 - 0.1) * 1920 = 1728.
  EXPECT_EQ(input.GetTouch(0).position, glm::vec2(270.0f, 1728.0f));
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Began);
}

TEST_F(SdlInputTranslatorTest, MousePointsScaleToPixelsAndFlipUpwards) {
  SDL_Event e{};
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.x = 0;
  e.button.y = 0;
  translator.Translate(e, input);
  input.BeginFrame();
  EXPECT_TRUE(input.GetMouseButtonDown(0));
  // The point's centre (0.5, 0.5) doubles to pixel (1, 1) from the top, and 1920 - 1 = 1919 from
  // the bottom.
  EXPECT_EQ(input.MousePosition(), glm::vec2(1.0f, 1919.0f)) << "top-left point, centre of its pixels";
  EXPECT_EQ(translator.PointToPixels(539.0f, 959.0f), glm::vec2(1079.0f, 1.0f));
}

TEST_F(SdlInputTranslatorTest, ALetterboxedDeviceScreenGetsPointsInItsOwnPixels) {
  // A 1080 x 1920 phone shown in the middle 450 x 800 of a 900 x 800 window (no high DPI).
  translator.SetMapping({900, 800}, {900, 800}, {225, 0, 450, 800}, {1080, 1920});
  // Adding half a point gives x = 225, the start of the shown area, hence 0; y = 400 of 800 is
  // half of 1920.
  EXPECT_EQ(translator.PointToPixels(224.5f, 399.5f), glm::vec2(0.0f, 960.0f)) << "left edge, half way up";
  EXPECT_EQ(translator.PointToPixels(674.5f, -0.5f), glm::vec2(1080.0f, 1920.0f)) << "top-right corner";
  EXPECT_EQ(translator.FractionToPixels(0.5f, 1.0f), glm::vec2(540.0f, 0.0f)) << "bottom middle touch";
  // (10.5 - 225) * 1080 / 450 is about -515: positions on a bar are not clamped to the screen
  // edge.
  EXPECT_LT(translator.PointToPixels(10.0f, 10.0f).x, 0.0f) << "the bars lie off the screen";
}

TEST_F(SdlInputTranslatorTest, FingersTakeTheLowestFreeSmallId) {
  Finger(SDL_FINGERDOWN, 1001, 0.1f, 0.1f);
  Finger(SDL_FINGERDOWN, 2002, 0.2f, 0.2f);
  input.BeginFrame();
  ASSERT_EQ(input.TouchCount(), 2);
  EXPECT_EQ(input.GetTouch(0).fingerId, 0);
  EXPECT_EQ(input.GetTouch(1).fingerId, 1);

  Finger(SDL_FINGERUP, 1001, 0.1f, 0.1f);
  // Two frames begin after the lift, so that the lifted finger no longer counts as a touch when
  // the new one lands.
  input.BeginFrame();
  input.BeginFrame();
  Finger(SDL_FINGERDOWN, 3003, 0.5f, 0.5f);
  input.BeginFrame();
  ASSERT_EQ(input.TouchCount(), 2);
  // Index and id differ: the remaining finger moves up to index 0 but keeps id 1 for as long as it
  // is down.
  EXPECT_EQ(input.GetTouch(0).fingerId, 1);
  EXPECT_EQ(input.GetTouch(1).fingerId, 0) << "the freed id is given again";
  EXPECT_EQ(input.GetTouch(1).position, glm::vec2(540.0f, 960.0f));
}

TEST_F(SdlInputTranslatorTest, AFingerLiftedWithoutADownIsIgnored) {
  EXPECT_EQ(Finger(SDL_FINGERUP, 5, 0.5f, 0.5f), Action::None);
  // A motion without a down must not start a touch either.
  Finger(SDL_FINGERMOTION, 5, 0.5f, 0.5f);
  input.BeginFrame();
  EXPECT_EQ(input.TouchCount(), 0);
}

TEST_F(SdlInputTranslatorTest, KeysReachTheEngineAndWindowKeysComeBack) {
  EXPECT_EQ(Key(SDL_KEYDOWN, SDLK_ESCAPE), Action::None);
  input.BeginFrame();
  EXPECT_TRUE(input.GetKeyDown(Key::Escape));

  EXPECT_EQ(Key(SDL_KEYDOWN, SDLK_F11), Action::ToggleFullscreen);
  EXPECT_EQ(Key(SDL_KEYDOWN, SDLK_F11, true), Action::None) << "a held key toggles once";
  EXPECT_EQ(Key(SDL_KEYUP, SDLK_F11), Action::None);

  EXPECT_EQ(Key(SDL_KEYDOWN, SDLK_r), Action::RotateDevice);
  input.BeginFrame();
  EXPECT_TRUE(input.GetKeyDown(Key::R)) << "the game sees the key too";

  SDL_Event quit{};
  quit.type = SDL_QUIT;
  EXPECT_EQ(translator.Translate(quit, input), Action::Quit);
}

}  // namespace
}  // namespace curbside
