/*
 * Describes the image's data fields by name.
 */
#include "platform/ui/Image.h"

#include "platform/data/FieldCodec.h"

namespace curbside {

void Image::Describe(FieldTable<Image>& t) {
  // Color is declared in Graphic, so &Image::Color has type glm::vec4 Graphic::*.
  t.Field<glm::vec4>("Color", &Image::Color)
      .Field("Sprite", &Image::Sprite)
      .Field("Rotation", &Image::Rotation)
      .Field<bool>("RaycastTarget", &Image::RaycastTarget);
}

}  // namespace curbside
