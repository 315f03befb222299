/*
 * Lists the data keys that fill a label's text, glyph height, colour and place in the drawing
 * order.
 */
#include "platform/render/WorldText.h"

#include "platform/data/FieldCodec.h"

namespace curbside {

void WorldText::Describe(FieldTable<WorldText>& t) {
  t.Field("Content", &WorldText::Content)
      .Field("FontSize", &WorldText::FontSize)
      .Field("Color", &WorldText::Color)
      .Field("SortingOrder", &WorldText::SortingOrder);
}

}  // namespace curbside
