#pragma once
#include <string>

#include "platform/ui/Graphic.h"
#include "platform/ui/TextAlignment.h"

namespace curbside {

template <class T>
class FieldTable;

// A text label drawn inside its RectTransform's rect. Labels do not take pointer hits unless
// RaycastTarget is set, so a caption on a button never steals the button's press.
class Text : public Graphic {
 public:
  std::string Content;                                  // UTF-8, may hold '\n'
  float FontSize = 36.0f;                               // canvas units [Limit: >= 0]
  TextAlignment Alignment = TextAlignment::MiddleCenter;

  Text();
  static void Describe(FieldTable<Text>& t);

  // The glyph height in pixels for the current screen: FontSize times the canvas scale.
  float PixelFontSize() const;
};

}  // namespace curbside
