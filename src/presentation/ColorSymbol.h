#pragma once
#include "board/ItemTypesEnum.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

namespace curbside {

class BusComponent;
class ItemComponent;
class SpriteRenderer;

// Shows the symbol of a colour beside the colour itself: on a passenger's head or on a bus's
// roof sign. It sits on an object with a SpriteRenderer below the passenger (ItemComponent) or
// the bus (BusComponent) and, every late tick, gives that sprite the symbol of the owner's
// current colour (ResourceManager::ItemData::Symbol) and shows it while ColorSymbolSetting is
// on and the owner has a colour with a symbol. Pooled passengers change colour on reuse, and the
// setting changes while the game runs, so both are followed every frame.
class ColorSymbol : public Component {
 public:
  // The colour the owner wears now; None without an owner or before it is coloured.
  ItemTypesEnum OwnerColor() const;

 protected:
  void OnCreated() override;
  void OnLateTick() override;

 private:
  Ref<SpriteRenderer> _sprite;
  Ref<ItemComponent> _item;
  Ref<BusComponent> _bus;
  ItemTypesEnum _shown = ItemTypesEnum::None;
};

}  // namespace curbside
