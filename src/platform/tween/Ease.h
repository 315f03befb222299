#pragma once

namespace curbside {

// Easing curves of the tweens. The default ease is OutQuad.
// OutBack runs about a tenth past the end before it settles there; InQuad speeds up like a fall.
enum class Ease { Linear, InCubic, OutCubic, InOutCubic, OutQuad, OutBack, InQuad };

// t in [0, 1] -> eased progress, 0 at 0 and 1 at 1 (OutBack passes 1 on the way).
float Evaluate(Ease ease, float t);

}  // namespace curbside
