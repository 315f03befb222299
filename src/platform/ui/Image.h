#pragma once
#include <string>

#include "platform/ui/Graphic.h"

namespace curbside {

template <class T>
class FieldTable;

// A filled rectangle: its RectTransform's rect in Color, showing the named sprite when the
// drawer knows one by that name (plain colour otherwise). Takes pointer hits by default.
// The shapes "" (a square-cornered quad when turned), "Circle" and "Triangle" can be drawn
// turned by Rotation; pointer hits always use the unturned rect.
class Image : public Graphic {
 public:
  std::string Sprite;   // empty: a plain rectangle
  float Rotation = 0.0f;  // degrees, counter-clockwise on screen, about the rect's centre

  static void Describe(FieldTable<Image>& t);
};

}  // namespace curbside
