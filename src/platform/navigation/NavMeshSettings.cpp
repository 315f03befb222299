/*
 * Checks the settings one field at a time and stops at the first that is out of its limits,
 * returning an error that names the field and its limit. Order matters, because later checks
 * compute with cell sizes that earlier ones have already found to be positive. Every float is also
 * tested for being finite, since infinity would pass a plain lower bound.
 */
#include "platform/navigation/NavMeshSettings.h"

#include <cmath>
#include <string>

namespace curbside {

namespace {

bool Positive(float value) { return std::isfinite(value) && value > 0.0f; }

bool PositiveExtents(const glm::vec3& e) { return Positive(e.x) && Positive(e.y) && Positive(e.z); }

NavStatus FieldError(const char* field, const std::string& limit) {
  return NavStatus::Error(std::string("navigation settings: ") + field + " must be " + limit);
}

}  // namespace

NavStatus NavMeshSettings::Validate() const {
  if (!Positive(cellSize)) return FieldError("cellSize", "> 0");
  if (!Positive(cellHeight)) return FieldError("cellHeight", "> 0");
  if (!Positive(agentRadius)) return FieldError("agentRadius", "> 0");
  // Recast needs at least three voxels of clearance.
  if (!Positive(agentHeight) || agentHeight < 3.0f * cellHeight) {
    return FieldError("agentHeight", ">= 3 * cellHeight");
  }
  if (!std::isfinite(agentMaxClimb) || agentMaxClimb < 0.0f) return FieldError("agentMaxClimb", ">= 0");
  if (!std::isfinite(agentMaxSlopeDegrees) || agentMaxSlopeDegrees < 0.0f ||
      agentMaxSlopeDegrees >= 90.0f) {
    return FieldError("agentMaxSlopeDegrees", "in [0, 90)");
  }
  // A tile's layer stores its size plus a border in one byte.
  const int border = static_cast<int>(std::ceil(agentRadius / cellSize)) + 3;
  if (tileSizeCells < 8 || tileSizeCells + 2 * border > 255) {
    return FieldError("tileSizeCells", "in [8, 255 - 2 * (agentRadius / cellSize + 3)]");
  }
  if (maxLayersPerTile < 1 || maxLayersPerTile > 32) return FieldError("maxLayersPerTile", "in [1, 32]");
  if (!std::isfinite(maxEdgeErrorCells) || maxEdgeErrorCells < 0.0f) {
    return FieldError("maxEdgeErrorCells", ">= 0");
  }
  if (!std::isfinite(maxEdgeLength) || maxEdgeLength < 0.0f) return FieldError("maxEdgeLength", ">= 0");
  // Obstacle ids keep 16 bits for the slot, and the tile cache holds two slots per obstacle.
  if (maxAgents < 1 || maxAgents > 4096) return FieldError("maxAgents", "in [1, 4096]");
  // At the limit the tile cache gets 2 * 16384 = 32768 slots, which still fits in 16 bits.
  if (maxObstacles < 1 || maxObstacles > 16384) return FieldError("maxObstacles", "in [1, 16384]");
  if (!Positive(maxAgentRadius)) return FieldError("maxAgentRadius", "> 0");
  if (tileRebuildsPerUpdate < 0) return FieldError("tileRebuildsPerUpdate", ">= 0");
  if (!Positive(maxCrowdStepSeconds)) return FieldError("maxCrowdStepSeconds", "> 0");
  if (!PositiveExtents(destinationSearchExtents)) {
    return FieldError("destinationSearchExtents", "> 0 on every axis");
  }
  if (!PositiveExtents(placementSearchExtents)) {
    return FieldError("placementSearchExtents", "> 0 on every axis");
  }
  if (maxSearchNodes < 16 || maxSearchNodes > 65535) return FieldError("maxSearchNodes", "in [16, 65535]");
  return NavStatus::Ok();
}

}  // namespace curbside
