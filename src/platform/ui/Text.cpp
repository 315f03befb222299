/*
 * Sets a label's defaults, registers its fields by name and turns its font size from canvas units
 * into pixels.
 */
#include "platform/ui/Text.h"

#include <algorithm>

#include "platform/data/FieldCodec.h"
#include "platform/ui/Canvas.h"

namespace curbside {

Text::Text() {
  Color = {0.0f, 0.0f, 0.0f, 1.0f};
  RaycastTarget = false;
}

void Text::Describe(FieldTable<Text>& t) {
  t.Field("Content", &Text::Content)
      .Field("FontSize", &Text::FontSize)
      .Field("Alignment", &Text::Alignment)
      .Field<glm::vec4>("Color", &Text::Color)
      .Field<bool>("RaycastTarget", &Text::RaycastTarget);
}

float Text::PixelFontSize() const {
  // A negative size counts as 0, and with no canvas found the scale is 1: 36 at scale 0.5 gives 18
  // pixels.
  const Canvas* canvas = gameObject().GetComponentInParent<Canvas>();
  return std::max(FontSize, 0.0f) * (canvas ? canvas->ScaleFactor() : 1.0f);
}

}  // namespace curbside
