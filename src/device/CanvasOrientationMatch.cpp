/*
 * Keeps a canvas's width-or-height match in step with the screen's shape. Apply runs at creation
 * and again on each tick, so a rotation or resize is picked up without any event; without a Canvas
 * it does nothing.
 */
#include "device/CanvasOrientationMatch.h"

#include "platform/core/Log.h"
#include "platform/data/FieldCodec.h"
#include "platform/engine/Engine.h"
#include "platform/screen/Screen.h"
#include "platform/ui/Canvas.h"

namespace curbside {

void CanvasOrientationMatch::Describe(FieldTable<CanvasOrientationMatch>& t) {
  t.Field("PortraitMatch", &CanvasOrientationMatch::PortraitMatch)
      .Field("LandscapeMatch", &CanvasOrientationMatch::LandscapeMatch);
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
  // A 1080x2400 screen against a 1080x1920 reference compares 2073600 with 2592000, so
  // PortraitMatch applies. Equal shapes also take PortraitMatch.
  canvas->MatchWidthOrHeight = widerThanReference ? LandscapeMatch : PortraitMatch;
}

}  // namespace curbside
