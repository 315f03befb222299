#pragma once
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/physics/CameraProjection.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"
#include "platform/screen/PixelRect.h"

namespace curbside {

template <class Owner>
class FieldTable;
class Camera;
class LevelHandler;
class RectTransform;

// Places the main camera so the play area fills the screen between the interface's edges: below
// the top bar, inside the safe area, between PLAY and the start hint while the start screen shows
// them, and clear of the
// settings button, and below the tutorial's hints on a level that has them. The play area is the
// level's board (its cells, supply rows left out; BoardMin to BoardMax before a level is loaded),
// the dock (DockMin to DockMax) and the road where the bus stops (RoadMin to RoadMax; the road
// beyond it may leave the screen).
// Upright the camera looks along +z (UprightYaw); held sideways it turns a quarter about the
// vertical (LandscapeYaw), so the road and dock run down one side and the board fills the rest.
// The camera tilts between PitchMin and PitchMax: the gentlest tilt that leaves neighbouring
// stacks everywhere on the board ComfortSpacing points apart, or where none does, the tilt that
// leaves them furthest apart: a tall phone gets a steeper view that uses its height.
// Only the camera moves, never the world: taps are cast through it, so they land where the player
// sees them. A change of screen shows in the same frame; the start screen giving way to play eases
// over about EaseSeconds. Applied every tick, before the frame's taps are cast and it is drawn.
class SceneFraming : public Component {
 public:
  glm::vec3 BoardMin{0.0f, 0.0f, -2.3f};  // world units
  glm::vec3 BoardMax{7.0f, 1.0f, 8.0f};
  glm::vec3 DockMin{0.0f, 0.0f, -2.3f};
  glm::vec3 DockMax{7.0f, 0.5f, -1.2f};
  glm::vec3 RoadMin{2.0f, 0.0f, -4.6f};
  glm::vec3 RoadMax{5.0f, 1.5f, -2.7f};
  float UprightYaw = 0.0f;     // degrees about the vertical
  float LandscapeYaw = -90.0f;  // degrees about the vertical, on screens wider than high
  float PitchMin = 62.0f;      // degrees down from level
  float PitchMax = 76.0f;      // degrees down from level
  float ComfortSpacing = 52.0f;  // points
  float Margin = 8.0f;         // points kept free round the play area
  float EaseSeconds = 0.3f;    // unscaled seconds
  float FigureHeight = 1.0f;   // world units: a passenger's head above its cell
  Ref<RectTransform> TopBar;   // the play area stays below it,
  Ref<RectTransform> SettingsButton;  // clear of it
  Ref<RectTransform> StartButton;     // and above it while it is shown,
  Ref<RectTransform> StartHint;       // and below this while it is shown

  static void Describe(FieldTable<SceneFraming>& t);

  // The part of the screen the play area is fitted into, in pixels, before the settings button.
  PixelRect TargetRect() const;

 protected:
  void OnTick() override;

 private:
  struct Pose {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  };

  // Reads the board's extent and the tutorial's hints off a newly loaded level.
  void TakeLevel();
  // The extent of the level's cells (supply rows left out), their heads included.
  void TakeBoard(const GameObject& level);
  std::vector<glm::vec3> PlayArea() const;
  // The board's top edges, sampled: they must stay clear of the settings button.
  std::vector<glm::vec3> BoardOutline() const;
  Pose Best(const Camera& camera, const PixelRect& target) const;
  Pose FitAt(CameraProjection projection, float pitch, PixelRect target) const;
  // Screen pixels between the closest neighbouring stacks of the board, either way.
  float StackSpacing(const CameraProjection& projection) const;
  float PixelsPerPoint() const;

  Ref<LevelHandler> _level;
  glm::vec3 _boardMin{0.0f};
  glm::vec3 _boardMax{0.0f};
  std::vector<Ref<RectTransform>> _hints;
  int _levelsTaken = 0;
  bool _hadLevel = false;
  PixelRect _framedFor{};  // the target the cached pose was solved for
  glm::vec2 _framedScreen{0.0f};
  Pose _goal;
  int _wide = -1;  // 1 sideways, 0 upright, -1 not yet placed
};

}  // namespace curbside
