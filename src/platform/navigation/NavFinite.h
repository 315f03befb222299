#pragma once
#include <cmath>

#include <glm/vec3.hpp>

namespace curbside {

// A point or size the navigation can take: no coordinate is NaN or infinite.
inline bool Finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace curbside
