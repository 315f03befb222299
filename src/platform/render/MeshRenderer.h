#pragma once
#include <string>

#include "platform/render/Material.h"
#include "platform/render/Renderer.h"

namespace curbside {

template <class Owner>
class FieldTable;

// Draws one procedural mesh with a single material.
class MeshRenderer : public Renderer {
 public:
  Material material;
  std::string Mesh = "Cube";  // name of a procedural mesh: "Cube", "Passenger", "Cylinder", ...

  static void Describe(FieldTable<MeshRenderer>& t);
};

}  // namespace curbside
