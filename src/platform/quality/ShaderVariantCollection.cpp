/*
 * Binds the data keys Name and Shaders to the collection's members of the same name.
 */
#include "platform/quality/ShaderVariantCollection.h"

namespace curbside {

void ShaderVariantCollection::Describe(FieldTable<ShaderVariantCollection>& t) {
  t.Field("Name", &ShaderVariantCollection::Name).Field("Shaders", &ShaderVariantCollection::Shaders);
}

}  // namespace curbside
