#pragma once
#include <string>

namespace curbside {

// What one rendering-quality level asks of the windowed renderer. Headless keeps the choice
// and draws nothing.
struct QualityLevel {
  std::string name;
  int msaaSamples = 4;          // 0: no multisampling
  bool simpleLighting = false;  // one directional light, no shadows
  float renderScale = 1.0f;     // fraction of the window's pixels rendered, upscaled [Limit: 0.25..1]
};

}  // namespace curbside
