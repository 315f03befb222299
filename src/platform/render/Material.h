#pragma once
#include <glm/vec4.hpp>
#include <string>

namespace curbside {

template <class Owner>
class FieldTable;

// How a surface is drawn: a named colour. A plain value, copied into every renderer that uses it,
// and written inline in data: {"Name": "PinkCustomer", "Color": [1, 0.4, 0.7, 1], "Highlighted": false}.
struct Material {
  std::string Name;
  glm::vec4 Color{1.0f};     // linear RGBA, each channel 0..1
  bool Highlighted = false;  // drawn with the pickable-stack highlight

  static void Describe(FieldTable<Material>& t);

  bool operator==(const Material& other) const = default;
};

}  // namespace curbside
