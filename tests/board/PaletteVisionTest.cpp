#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/ColourVision.h"

namespace curbside {
namespace {

using testing::Ciede2000;
using testing::kAllVisions;
using testing::LookDifference;
using testing::NameOf;
using testing::Vision;

struct Look {
  std::string name;
  glm::vec3 color;
};

glm::vec3 ColorOf(const nlohmann::json& material) {
  const auto& c = material.at("Color");
  return {c.at(0).get<float>(), c.at(1).get<float>(), c.at(2).get<float>()};
}

// The passengers' plain and active materials of the resource table in the main scene.
std::vector<Look> PaletteOfMainScene(bool active) {
  std::ifstream in(std::string(CURBSIDE_SOURCE_DIR) + "/levels/scene.json");
  const nlohmann::json scene = nlohmann::json::parse(in);
  std::vector<Look> looks;
  for (const auto& object : scene.at("objects"))
    for (const auto& component : object.value("components", nlohmann::json::array()))
      if (component.at("type") == "ResourceManager")
        for (const auto& item : component.at("ItemList")) {
          const auto& material = item.at(active ? "Material_Customer_Active" : "Material_Customer");
          looks.push_back({material.at("Name").get<std::string>(), ColorOf(material)});
        }
  return looks;
}

// Published reference pairs of the measure (Sharma, Wu and Dalal 2005).
TEST(PaletteVisionTest, ColourDifferenceMatchesTheReferencePairs) {
  struct Case {
    glm::vec3 a, b;
    double expected;
  };
  const Case cases[] = {
      {{50.0f, 2.6772f, -79.7751f}, {50.0f, 0.0f, -82.7485f}, 2.0425},
      {{50.0f, 0.0f, 0.0f}, {50.0f, -1.0f, 2.0f}, 2.3669},
      {{50.0f, 2.5f, 0.0f}, {73.0f, 25.0f, -18.0f}, 27.1492},
      {{60.2574f, -34.0099f, 36.2677f}, {60.4626f, -34.1751f, 39.4387f}, 1.2644},
      {{2.0776f, 0.0795f, -1.135f}, {0.9033f, -0.0636f, -0.5514f}, 0.9082},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(Ciede2000(c.a, c.b), c.expected, 2e-3);
    EXPECT_NEAR(Ciede2000(c.b, c.a), c.expected, 2e-3) << "the measure is symmetric";
  }
}

// The simulation is what makes the check worth anything: a red and a green that anyone else
// tells apart at once, and the blue and purple the game used to have, look alike to a
// deuteranope, while a blue and a yellow stay apart for every vision.
TEST(PaletteVisionTest, SimulatedDeficiencyMergesTheColoursItShould) {
  EXPECT_GT(LookDifference({0.8f, 0.2f, 0.1f}, {0.45f, 0.55f, 0.1f}, Vision::Normal), 30.0);
  EXPECT_LT(LookDifference({0.8f, 0.2f, 0.1f}, {0.45f, 0.55f, 0.1f}, Vision::Deuteranopia), 8.0);
  EXPECT_GT(LookDifference({0.2f, 0.4f, 0.86f}, {0.5f, 0.26f, 0.78f}, Vision::Normal), 15.0);
  EXPECT_LT(LookDifference({0.2f, 0.4f, 0.86f}, {0.5f, 0.26f, 0.78f}, Vision::Deuteranopia), 5.0);
  EXPECT_LT(LookDifference({0.2f, 0.7f, 0.9f}, {0.55f, 0.75f, 0.45f}, Vision::Tritanopia),
            LookDifference({0.2f, 0.7f, 0.9f}, {0.55f, 0.75f, 0.45f}, Vision::Normal) * 0.5);
  for (Vision v : kAllVisions) EXPECT_GT(LookDifference({0.1f, 0.2f, 0.9f}, {0.98f, 0.9f, 0.1f}, v), 40.0) << NameOf(v);
}

// Every pair of passenger colours, plain or active (a pickable front-row stack is held against
// the waiting bus, which wears the plain material), stays well apart for each vision.
TEST(PaletteVisionTest, PassengerColoursStayApartForEveryVision) {
  constexpr double kSmallestDifference = 12.0;
  const std::vector<Look> plain = PaletteOfMainScene(false);
  const std::vector<Look> active = PaletteOfMainScene(true);
  ASSERT_EQ(plain.size(), 6u);
  ASSERT_EQ(active.size(), plain.size());
  for (Vision v : kAllVisions) {
    for (std::size_t i = 0; i < plain.size(); ++i) {
      for (std::size_t j = 0; j < plain.size(); ++j) {
        if (i == j) continue;
        if (i < j) {
          EXPECT_GE(LookDifference(plain[i].color, plain[j].color, v), kSmallestDifference)
              << plain[i].name << " / " << plain[j].name << ", " << NameOf(v);
          EXPECT_GE(LookDifference(active[i].color, active[j].color, v), kSmallestDifference)
              << active[i].name << " / " << active[j].name << ", " << NameOf(v);
        }
        EXPECT_GE(LookDifference(plain[i].color, active[j].color, v), kSmallestDifference)
            << plain[i].name << " / " << active[j].name << ", " << NameOf(v);
      }
    }
  }
}

}  // namespace
}  // namespace curbside
