#pragma once

namespace curbside {

// Easing curves of the tweens. The default ease is OutQuad.
enum class Ease { Linear, InCubic, OutCubic, InOutCubic, OutQuad };

// t in [0, 1] -> eased progress in [0, 1].
float Evaluate(Ease ease, float t);

}  // namespace curbside
