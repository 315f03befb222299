/*
 * Turns linear progress into eased progress with one stateless polynomial per curve, after
 * clamping input outside 0 to 1.
 */
#include "platform/tween/Ease.h"

namespace curbside {

float Evaluate(Ease ease, float t) {
  if (t <= 0.0f) return 0.0f;
  if (t >= 1.0f) return 1.0f;
  switch (ease) {
    case Ease::Linear:
      return t;
    case Ease::InCubic:
      return t * t * t;
    case Ease::OutCubic: {
      float u = t - 1.0f;
      return u * u * u + 1.0f;
    }
    case Ease::InOutCubic: {
      if (t < 0.5f) return 4.0f * t * t * t;
      float u = 2.0f * t - 2.0f;
      return 0.5f * u * u * u + 1.0f;
    }
    case Ease::OutQuad:
      return t * (2.0f - t);
    case Ease::OutBack: {
      constexpr float kBack = 1.70158f;
      const float u = t - 1.0f;
      // Peaks near 1.1 at about t = 0.58, where u is -0.42, then falls back to 1.
      return 1.0f + (kBack + 1.0f) * u * u * u + kBack * u * u;
    }
    case Ease::InQuad:
      return t * t;
  }
  return t;
}

}  // namespace curbside
