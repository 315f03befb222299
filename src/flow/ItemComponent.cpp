#include "flow/ItemComponent.h"

#include "platform/data/FieldCodec.h"

namespace curbside {

void ItemComponent::Describe(FieldTable<ItemComponent>& t) { t.Field("ItemType", &ItemComponent::ItemType); }

}  // namespace curbside
