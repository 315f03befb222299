#pragma once
#include "platform/screen/SafeInsets.h"

namespace curbside {

class Screen;

// The phone's safe area as the page sees it: CSS env(safe-area-inset-*) read from a probe
// element of the page, in CSS pixels, turned into screen pixels by the device pixel ratio.
class PageSafeArea {
 public:
  // Insets in screen pixels now; zero where the page has no probe.
  static SafeInsets Read();
  // Writes the insets into the screen's safe area when they differ from it. True when it changed.
  static bool Apply(Screen& screen, const SafeInsets& insets);
};

}  // namespace curbside
