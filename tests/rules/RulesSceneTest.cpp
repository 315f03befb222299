/*
 * Compares a default RulesScene with the level JSON it mirrors: the dock, its slots and the bus
 * stop from the scene file, and the bus capacity from the bus template. ReadData parses a file and
 * Components walks its object tree, pairing each matching component with the object that owns it.
 * The test then takes settings from the component and positions from the owner. List sizes are
 * asserted before elements are indexed.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "rules/RulesLevel.h"

namespace curbside::rules {
namespace {

using nlohmann::json;

// A missing or malformed file makes json::parse throw, which GoogleTest reports as a failed test.
json ReadData(const std::string& file) {
  std::ifstream in(std::string(CURBSIDE_SOURCE_DIR) + "/levels/" + file);
  return json::parse(in);
}

// Every component of that type in the scene data, depth first.
void Find(const json& object, const std::string& type, std::vector<std::pair<json, json>>& out) {
  for (const json& c : object.value("components", json::array()))
    if (c.value("type", "") == type) out.emplace_back(object, c);
  for (const json& child : object.value("children", json::array())) Find(child, type, out);
}

std::vector<std::pair<json, json>> Components(const json& data, const std::string& type) {
  std::vector<std::pair<json, json>> found;
  // A scene file holds an "objects" array and a template a single "object"; wrapping the latter in
  // an array lets one loop serve both.
  const json roots = data.contains("objects") ? data["objects"] : json::array({data["object"]});
  for (const json& object : roots) Find(object, type, found);
  return found;
}

// The model's dock, bus and walking geometry are the main scene's; changing the scene data
// without the model would part the two.
TEST(RulesSceneTest, TheModelsDockAndBusAreTheMainScenes) {
  const RulesScene scene;
  const json data = ReadData("scene.json");
  const auto docks = Components(data, "DockComponent");
  ASSERT_EQ(docks.size(), 1u);
  EXPECT_EQ(docks[0].second.value("FillDocksFully", true), scene.fillDocksFully);
  ASSERT_EQ(static_cast<int>(docks[0].second["DockSlots"].size()), scene.dockSlots);
  const auto slots = Components(data, "DockItemComponent");
  ASSERT_EQ(static_cast<int>(slots.size()), scene.dockSlots);
  // Slot i is the i-th DockItemComponent met depth first, so the order of the slot objects in the
  // scene must match the order of slotX.
  for (int i = 0; i < scene.dockSlots; ++i) {
    const json& counts = slots[static_cast<std::size_t>(i)].second["PointCounts"];
    EXPECT_EQ(counts[0].get<int>() * counts[1].get<int>() * counts[2].get<int>(), scene.slotCapacity) << "slot " << i;
    EXPECT_FALSE(slots[static_cast<std::size_t>(i)].second.contains("ItemType")) << "slot " << i << " has a preset colour";
    EXPECT_FLOAT_EQ(slots[static_cast<std::size_t>(i)].first["position"][0].get<float>(), scene.slotX[static_cast<std::size_t>(i)]);
    EXPECT_FLOAT_EQ(slots[static_cast<std::size_t>(i)].first["position"][2].get<float>(), scene.slotZ);
  }
  const auto stops = Components(data, "BusStopComponent");
  ASSERT_EQ(stops.size(), 1u);
  EXPECT_FLOAT_EQ(stops[0].first["position"][0].get<float>(), scene.stopX);
  EXPECT_FLOAT_EQ(stops[0].first["position"][2].get<float>(), scene.stopZ);
  const auto buses = Components(ReadData("templates/Bus.json"), "BusComponent");
  ASSERT_EQ(buses.size(), 1u);
  EXPECT_EQ(buses[0].second["MinimumCapacity"].get<int>(), scene.busCapacity);
}

}  // namespace
}  // namespace curbside::rules
