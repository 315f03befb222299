#include "platform/web/PageSafeArea.h"

#include <emscripten.h>

#include <array>

#include "platform/screen/Screen.h"

namespace curbside {

namespace {

// clang-format off
// Left, right, top and bottom insets in device pixels into `out` (4 floats).
EM_JS(void, curbside_read_safe_insets, (float* out), {
  const probe = document.getElementById('safe-area-probe');
  const values = [0, 0, 0, 0];
  if (probe) {
    const style = getComputedStyle(probe);
    const ratio = window.devicePixelRatio || 1;
    ['paddingLeft', 'paddingRight', 'paddingTop', 'paddingBottom'].forEach((side, i) => {
      values[i] = (parseFloat(style[side]) || 0) * ratio;
    });
  }
  HEAPF32.set(values, out >> 2);
});
// clang-format on

}  // namespace

SafeInsets PageSafeArea::Read() {
  std::array<float, 4> v{};
  curbside_read_safe_insets(v.data());
  return {v[0], v[1], v[2], v[3]};
}

bool PageSafeArea::Apply(Screen& screen, const SafeInsets& insets) {
  const glm::vec2 size = screen.Size();
  const PixelRect area{insets.left, insets.bottom, size.x - insets.left - insets.right,
                       size.y - insets.top - insets.bottom};
  const PixelRect before = screen.SafeArea();
  screen.SetSafeArea(area);  // clipped to the screen
  return !(screen.SafeArea() == before);
}

}  // namespace curbside
