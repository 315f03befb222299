#pragma once

namespace curbside {

// Pixels cut off each edge of the screen by a notch, rounded corners or a system bar.
struct SafeInsets {
  float left = 0.0f;
  float right = 0.0f;
  float top = 0.0f;
  float bottom = 0.0f;

  bool operator==(const SafeInsets& other) const = default;
};

}  // namespace curbside
