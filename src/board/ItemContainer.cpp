#include "board/ItemContainer.h"

#include "flow/ItemComponent.h"
#include "platform/data/FieldCodec.h"

namespace curbside {

void ItemContainer::Describe(FieldTable<ItemContainer>& t) {
  t.Field("ExitGroup", &ItemContainer::ExitGroup)
      .Field("StackYOffset", &ItemContainer::StackYOffset)
      .Field("PrePlaced", &ItemContainer::PrePlaced)
      .Field("PrePlacedItemType", &ItemContainer::PrePlacedItemType)
      .Field("OffScreen", &ItemContainer::OffScreen);
}

ItemTypesEnum ItemContainer::GetItemType() const {
  if (Items.empty()) return ItemTypesEnum::None;
  const ItemComponent* first = Items.front().Get();
  return first ? first->ItemType : ItemTypesEnum::None;
}

GridPosition ItemContainer::GetGridPos() const { return GridPosOf(transform()); }

}  // namespace curbside
