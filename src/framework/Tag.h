#pragma once

namespace curbside {

// The tag names scene data may use; each value is its own name. Only Level is read by code:
// it marks a level the scene data already holds.
struct Tag {
  static constexpr char Untagged[] = "Untagged";
  static constexpr char Respawn[] = "Respawn";
  static constexpr char Finish[] = "Finish";
  static constexpr char EditorOnly[] = "EditorOnly";
  static constexpr char MainCamera[] = "MainCamera";
  static constexpr char Player[] = "Player";
  static constexpr char GameController[] = "GameController";
  static constexpr char Level[] = "Level";
  static constexpr char Grid[] = "Grid";
  static constexpr char Item[] = "Item";
  static constexpr char Bus[] = "Bus";
};

}  // namespace curbside
