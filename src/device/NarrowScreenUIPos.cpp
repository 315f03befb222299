/*
 * Checks the main camera's pixel shape at creation and shifts the object by YPosFix on tall
 * screens; without a camera it stays put.
 */
#include "device/NarrowScreenUIPos.h"

#include "platform/data/FieldCodec.h"
#include "platform/render/Camera.h"

namespace curbside {

void NarrowScreenUIPos::Describe(FieldTable<NarrowScreenUIPos>& t) {
  t.Field("YPosFix", &NarrowScreenUIPos::YPosFix);
}

void NarrowScreenUIPos::OnCreated() {
  const Camera* camera = Camera::Main(engine());
  if (!camera) return;
  // Dividing as float keeps the fraction: 2400 by 1080 gives about 2.22 and moves the object, 1920
  // by 1080 gives 1.78 and doesn't.
  const float aspect = static_cast<float>(camera->PixelHeight()) / static_cast<float>(camera->PixelWidth());
  // Exactly 2:1 counts as a normal screen.
  if (aspect > 2.0f) transform().SetPosition(transform().Position() + glm::vec3(0.0f, YPosFix, 0.0f));
}

}  // namespace curbside
