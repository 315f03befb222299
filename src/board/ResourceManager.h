#pragma once
#include <cstdint>
#include <glm/vec2.hpp>
#include <string>
#include <vector>

#include "board/ItemTypesEnum.h"
#include "platform/core/Log.h"
#include "platform/data/TemplateRef.h"
#include "platform/render/Material.h"
#include "platform/scene/Component.h"

namespace curbside {

template <class Owner>
class FieldTable;

// The scene-wide table of colours: the materials of passengers and buses per colour, the
// passenger and bus templates, the world size of a grid cell and the layers a tap may hit.
// Scene data; nothing here changes at run time. The newest manager wins: creating one destroys
// the scene object of the live older one.
class ResourceManager : public Component {
 public:
  // The looks of one colour.
  struct ItemData {
    ItemTypesEnum ItemType = ItemTypesEnum::None;
    Material Material_Customer;         // normal passenger; also the body of a bus of this colour
    Material Material_Customer_Active;  // passenger on a stack that can be tapped
    Material Material_Bus;              // carried for the data; nothing reads it
    std::string Symbol;                 // sprite of the colour's symbol (ColorSymbol); empty: none

    static void Describe(FieldTable<ItemData>& t);
  };

  // The live manager; reads null once it is destroyed. Set when a manager is created.
  static Ref<ResourceManager> Instance;

  TemplateRef CustomerTemplate;
  TemplateRef BusTemplate;
  glm::vec2 GridOffset{1.0f, 1.0f};  // [Units: world units per cell] x along world x, y along world z
  std::uint32_t ItemLayer = ~0u;     // layer mask of the tap ray; every layer until the scene says
  std::vector<ItemData> ItemList;    // one record per colour, in colour order

  static void Describe(FieldTable<ResourceManager>& t);

  // The earliest record of `type`, or null when the table has none. The pointer lives as long as
  // the manager (the table does not change at run time).
  const ItemData* GetItemByType(ItemTypesEnum type) const;
  // The record at `index` (0-based), or null after an error line when the index is outside the table.
  const ItemData* GetItemByIndex(std::int32_t index) const;
  // A record drawn uniformly from the first min(size, max) records with the shared generator;
  // null after an error line when the table is empty or max < 1 (then nothing is drawn).
  const ItemData* GetRandomItem(std::int32_t max) const;

  // For callers that need a record: GetItemByType, or null after the error line
  // "No resource record for colour <name>"; the caller then keeps its current look.
  const ItemData* FindItemOrLog(ItemTypesEnum type, LogContext context = {}) const;
  // FindItemOrLog on Instance; with no live manager, null after
  // "No resource manager for colour <name>".
  static const ItemData* FindLiveItemOrLog(ItemTypesEnum type, LogContext context = {});

 protected:
  void OnCreated() override;

 private:
  void ReportUnusableGridOffset() const;
};

}  // namespace curbside
