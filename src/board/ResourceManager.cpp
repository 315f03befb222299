/*
 * Holds the scene's colour records and finds them by colour, by index or by random draw. OnCreated
 * makes the newest manager the one Instance refers to, and the static lookup goes through Instance
 * to the ordinary one. A failed lookup returns null, and apart from GetItemByType each one logs an
 * error first. The returned pointers point into ItemList, so changing that vector while a caller
 * holds one would leave the pointer dangling.
 */
#include "board/ResourceManager.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>

#include "platform/core/Random.h"
#include "platform/data/FieldCodec.h"
#include "platform/scene/Scene.h"

namespace curbside {

Ref<ResourceManager> ResourceManager::Instance;

void ResourceManager::ItemData::Describe(FieldTable<ItemData>& t) {
  t.Field("ItemType", &ItemData::ItemType)
      .Field("Material_Customer", &ItemData::Material_Customer)
      .Field("Material_Customer_Active", &ItemData::Material_Customer_Active)
      .Field("Material_Bus", &ItemData::Material_Bus)
      .Field("Symbol", &ItemData::Symbol);
}

void ResourceManager::Describe(FieldTable<ResourceManager>& t) {
  t.Field("CustomerTemplate", &ResourceManager::CustomerTemplate)
      .Field("BusTemplate", &ResourceManager::BusTemplate)
      .Field("GridOffset", &ResourceManager::GridOffset)
      .Field("ItemLayer", &ResourceManager::ItemLayer)
      .Field("ItemList", &ResourceManager::ItemList);
}

void ResourceManager::OnCreated() {
  // Newest wins: a manager that arrives with a new scene or level replaces the old one.
  ResourceManager* older = Instance.Get();
  // Destroy is given the whole game object, not just this component. The test against `this` keeps
  // a manager that Instance already refers to from destroying itself.
  if (older && older != this) older->scene().Destroy(&older->gameObject());
  Instance = this;
  ReportUnusableGridOffset();
}

void ResourceManager::ReportUnusableGridOffset() const {
  // Rejects zero, NaN and infinity but accepts negative sizes: (0, 2) is reported, (-1, 1) is not.
  // GridOffset itself is left as it was.
  auto usable = [](float v) { return std::isfinite(v) && v != 0.0f; };
  if (usable(GridOffset.x) && usable(GridOffset.y)) return;
  Debug::LogError(fmt::format("ResourceManager.GridOffset ({}, {}) needs two non-zero sizes: cells of 1 world "
                              "unit are used on that axis",
                              GridOffset.x, GridOffset.y),
                  this);
}

const ResourceManager::ItemData* ResourceManager::GetItemByType(ItemTypesEnum type) const {
  // With two records of one colour the scan stops at the first, so the second is reachable only by
  // index or by a draw.
  auto it = std::find_if(ItemList.begin(), ItemList.end(), [type](const ItemData& d) { return d.ItemType == type; });
  return it == ItemList.end() ? nullptr : &*it;
}

const ResourceManager::ItemData* ResourceManager::GetItemByIndex(std::int32_t index) const {
  if (index < 0 || static_cast<std::size_t>(index) >= ItemList.size()) {
    Debug::LogError(fmt::format("No resource record at index {}: the resource table holds {}", index, ItemList.size()),
                    this);
    return nullptr;
  }
  return &ItemList[static_cast<std::size_t>(index)];
}

const ResourceManager::ItemData* ResourceManager::GetRandomItem(std::int32_t max) const {
  if (ItemList.empty()) {
    Debug::LogError("No resource record to draw: the resource table is empty", this);
    return nullptr;
  }
  if (max < 1) {
    Debug::LogError(fmt::format("No resource record to draw among the first {}", max), this);
    return nullptr;
  }
  // The size is capped before it is narrowed, so a huge table cannot turn into a negative count.
  const auto size = static_cast<std::int32_t>(std::min<std::size_t>(ItemList.size(), INT32_MAX));
  // With 5 records and a max of 3 the draw covers indices 0 to 2; with a max of 10 it covers 0 to
  // 4. The checks above keep this range from being empty.
  const std::int32_t index = Random::Shared().Range(0, std::min(size, max));
  return &ItemList[static_cast<std::size_t>(index)];
}

const ResourceManager::ItemData* ResourceManager::FindItemOrLog(ItemTypesEnum type, LogContext context) const {
  if (const ItemData* data = GetItemByType(type)) return data;
  // The suffix tells a table that was never filled from one that lacks just this colour.
  const char* why = ItemList.empty() ? ": the resource table is empty" : "";
  Debug::LogError(fmt::format("No resource record for colour {}{}", EnumName(type), why), context);
  return nullptr;
}

const ResourceManager::ItemData* ResourceManager::FindLiveItemOrLog(ItemTypesEnum type, LogContext context) {
  if (ResourceManager* manager = Instance.Get()) return manager->FindItemOrLog(type, context);
  Debug::LogError(fmt::format("No resource manager for colour {}", EnumName(type)), context);
  return nullptr;
}

}  // namespace curbside
