/*
 * Chooses how far the canvas scales by width or by height from the screen's shape, at creation and
 * again each tick, so a rotated or resized screen is picked up. Screens no wider in shape than the
 * reference use PortraitMatch, wider but upright or square ones match height, and landscape ones
 * get a computed mix.
 */
#include "device/CanvasOrientationMatch.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/data/FieldCodec.h"
#include "platform/engine/Engine.h"
#include "platform/screen/Screen.h"
#include "platform/ui/Canvas.h"

namespace curbside {

void CanvasOrientationMatch::Describe(FieldTable<CanvasOrientationMatch>& t) {
  t.Field("PortraitMatch", &CanvasOrientationMatch::PortraitMatch)
      .Field("LandscapeHeight", &CanvasOrientationMatch::LandscapeHeight);
}

void CanvasOrientationMatch::OnCreated() {
  if (!gameObject().GetComponent<Canvas>())
    Debug::LogError("CanvasOrientationMatch: no Canvas on " + gameObject().Name(), this);
  Apply();
}

void CanvasOrientationMatch::OnTick() { Apply(); }

void CanvasOrientationMatch::Apply() {
  Canvas* canvas = gameObject().GetComponent<Canvas>();
  if (!canvas) return;
  const glm::vec2 screen = engine().screen().Size();
  const glm::vec2 reference = canvas->ReferenceResolution;
  // Compared as cross products: no division by a bad reference size.
  const bool widerThanReference = screen.x * reference.y > reference.x * screen.y;
  if (!widerThanReference)
    canvas->MatchWidthOrHeight = PortraitMatch;
  else if (screen.x <= screen.y)
    canvas->MatchWidthOrHeight = 1.0f;
  else
    canvas->MatchWidthOrHeight = LandscapeMatchFor(screen, reference);
}

float CanvasOrientationMatch::LandscapeMatchFor(glm::vec2 screen, glm::vec2 reference) const {
  if (!(reference.x > 0.0f) || !(reference.y > 0.0f) || !(LandscapeHeight > 0.0f)) return 1.0f;
  // The canvas scale is 2^mix(log2 wide, log2 high, match); solved here for the scale wanted.
  const float wide = std::log2(screen.x / reference.x);
  const float high = std::log2(screen.y / reference.y);
  // Capped at the width's own scale, so the wanted scale never exceeds a pure width match.
  const float wanted = std::min(std::log2(screen.y / LandscapeHeight), wide);
  if (!(high < wide)) return 1.0f;
  // With a 1080 x 1920 reference, a 1920 x 1080 screen and LandscapeHeight 1080, wide is 0.83,
  // high is -0.83 and wanted is 0, which gives 0.5.
  return std::clamp((wanted - wide) / (high - wide), 0.0f, 1.0f);
}

}  // namespace curbside
