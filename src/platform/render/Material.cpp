/*
 * Maps the data keys Name, Color and Highlighted onto the material members they fill.
 */
#include "platform/render/Material.h"

#include "platform/data/FieldCodec.h"

namespace curbside {

void Material::Describe(FieldTable<Material>& t) {
  t.Field("Name", &Material::Name).Field("Color", &Material::Color).Field("Highlighted", &Material::Highlighted);
}

}  // namespace curbside
