#pragma once
#include "board/ItemTypesEnum.h"
#include "platform/scene/Component.h"

namespace curbside {

template <class Owner>
class FieldTable;

// One passenger. For now only its colour; the walk, the looks and the pool hand-over come with
// the passenger's own behaviour.
class ItemComponent : public Component {
 public:
  ItemTypesEnum ItemType = ItemTypesEnum::None;  // None: not coloured yet

  static void Describe(FieldTable<ItemComponent>& t);
};

}  // namespace curbside
