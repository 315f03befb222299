#pragma once
#include <string>

#include "platform/ui/Graphic.h"

namespace curbside {

template <class T>
class FieldTable;

// A filled rectangle: its RectTransform's rect in Color, showing the named sprite when the
// drawer knows one by that name (plain colour otherwise). Takes pointer hits by default.
class Image : public Graphic {
 public:
  std::string Sprite;  // empty: a plain rectangle

  static void Describe(FieldTable<Image>& t);
};

}  // namespace curbside
