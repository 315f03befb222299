/*
 * Looks up the sprite and its owner once at creation, then on late ticks works out the colour to
 * show and skips the lookup while sprite and colour agree.
 */
#include "presentation/ColorSymbol.h"

#include "board/ResourceManager.h"
#include "flow/ItemComponent.h"
#include "framework/ColorSymbolSetting.h"
#include "platform/render/SpriteRenderer.h"
#include "transport/BusComponent.h"

namespace curbside {

void ColorSymbol::OnCreated() {
  _sprite = gameObject().GetComponent<SpriteRenderer>();
  _item = gameObject().GetComponentInParent<ItemComponent>();
  _bus = gameObject().GetComponentInParent<BusComponent>();
  // Hidden until a late tick has found a symbol.
  if (SpriteRenderer* sprite = _sprite.Get()) sprite->SetEnabled(false);
}

ItemTypesEnum ColorSymbol::OwnerColor() const {
  if (const ItemComponent* item = _item.Get()) return item->ItemType;
  if (const BusComponent* bus = _bus.Get()) return bus->ItemType();
  return ItemTypesEnum::None;
}

void ColorSymbol::OnLateTick() {
  SpriteRenderer* sprite = _sprite.Get();
  if (!sprite) return;
  const ItemTypesEnum color = ColorSymbolSetting::On() ? OwnerColor() : ItemTypesEnum::None;
  // The enabled state counts too: a colour without a symbol leaves the sprite off, so the lookup
  // repeats each tick and succeeds once a ResourceManager offers one.
  if (color == _shown && sprite->Enabled() == (color != ItemTypesEnum::None)) return;
  _shown = color;
  const ResourceManager* resources = ResourceManager::Instance.Get();
  const ResourceManager::ItemData* looks =
      color == ItemTypesEnum::None || !resources ? nullptr : resources->GetItemByType(color);
  const bool show = looks && !looks->Symbol.empty();
  if (show) sprite->Sprite = looks->Symbol;
  sprite->SetEnabled(show);
}

}  // namespace curbside
