/*
 * Lists the data keys that fill a sprite's picture name, colour, size in world units and drawing
 * order.
 */
#include "platform/render/SpriteRenderer.h"

#include "platform/data/FieldCodec.h"

namespace curbside {

void SpriteRenderer::Describe(FieldTable<SpriteRenderer>& t) {
  t.Field("Sprite", &SpriteRenderer::Sprite)
      .Field("Color", &SpriteRenderer::Color)
      .Field("Size", &SpriteRenderer::Size)
      .Field("SortingOrder", &SpriteRenderer::SortingOrder);
}

}  // namespace curbside
