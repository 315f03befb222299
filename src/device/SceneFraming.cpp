/*
 * Finds a camera pose that fits the board, dock and road into the part of the screen the interface
 * leaves free, and eases the camera there. Each tick TakeLevel refreshes the board box if the
 * level changed, and TargetRect measures the free rectangle. When that rectangle, the screen size
 * or the level differs from last time, Best tries a range of tilts, with FitAt solving the
 * position for each and StackSpacing judging it. The result stays in _goal, which OnTick moves
 * towards in the ticks between solves.
 */
#include "device/SceneFraming.h"

#include <algorithm>
#include <cmath>

#include "board/GridBlockComponent.h"
#include "board/GridExitComponent.h"
#include "board/ItemContainer.h"
#include "board/LevelHandler.h"
#include "device/FrameFit.h"
#include "flow/TutorialHandler.h"
#include "platform/data/FieldCodec.h"
#include "platform/engine/Engine.h"
#include "platform/render/Camera.h"
#include "platform/screen/Screen.h"
#include "platform/ui/RectTransform.h"

namespace curbside {

namespace {

constexpr float kFramingPointsPerInch = 160.0f;
constexpr float kPitchStep = 1.0f;  // degrees between the tilts tried
constexpr int kGearRefits = 4;
constexpr int kOutlineSteps = 8;

float Top(const PixelRect& r) { return r.y + r.height; }
float Right(const PixelRect& r) { return r.x + r.width; }

bool Shown(const RectTransform* rect) { return rect && rect->gameObject().ActiveInHierarchy(); }

// Bits 0, 1 and 2 of i pick the high x, y and z, so 0 to 7 visit each corner once; i = 5 gives
// high x, low y, high z.
void AddCorners(std::vector<glm::vec3>& points, glm::vec3 low, glm::vec3 high) {
  for (int i = 0; i < 8; ++i)
    points.push_back({(i & 1) ? high.x : low.x, (i & 2) ? high.y : low.y, (i & 4) ? high.z : low.z});
}

// Pitch is applied first and yaw then turns the result about the world's y axis, so the camera's
// right vector stays level and the view never rolls.
glm::quat Turn(float yawDegrees, float pitchDegrees) {
  return glm::angleAxis(glm::radians(yawDegrees), glm::vec3(0.0f, 1.0f, 0.0f)) *
         glm::angleAxis(glm::radians(pitchDegrees), glm::vec3(1.0f, 0.0f, 0.0f));
}

glm::vec2 Flat(glm::vec3 p) { return {p.x, p.y}; }

}  // namespace

void SceneFraming::Describe(FieldTable<SceneFraming>& t) {
  t.Field("BoardMin", &SceneFraming::BoardMin)
      .Field("BoardMax", &SceneFraming::BoardMax)
      .Field("RoadMin", &SceneFraming::RoadMin)
      .Field("RoadMax", &SceneFraming::RoadMax)
      .Field("UprightYaw", &SceneFraming::UprightYaw)
      .Field("LandscapeYaw", &SceneFraming::LandscapeYaw)
      .Field("PitchMin", &SceneFraming::PitchMin)
      .Field("PitchMax", &SceneFraming::PitchMax)
      .Field("ComfortSpacing", &SceneFraming::ComfortSpacing)
      .Field("Margin", &SceneFraming::Margin)
      .Field("DockMin", &SceneFraming::DockMin)
      .Field("DockMax", &SceneFraming::DockMax)
      .Field("EaseSeconds", &SceneFraming::EaseSeconds)
      .Field("FigureHeight", &SceneFraming::FigureHeight)
      .Field("TopBar", &SceneFraming::TopBar)
      .Field("SettingsButton", &SceneFraming::SettingsButton)
      .Field("StartButton", &SceneFraming::StartButton)
      .Field("StartHint", &SceneFraming::StartHint);
}

// Turns lengths given in points into pixels for this screen: at 320 dpi a point is 2 pixels, so a
// margin of 8 points takes 16.
float SceneFraming::PixelsPerPoint() const { return engine().screen().Dpi() / kFramingPointsPerInch; }

void SceneFraming::TakeLevel() {
  if (_level.Get()) return;  // still the level framed
  LevelHandler* level = engine().scenes().FindObjectOfType<LevelHandler>();
  // Without a level, the first call still goes on, to take the data box, and later ones stop here.
  // When a level goes away, _hadLevel is still true, so the box is reset once more.
  if (!level && _levelsTaken > 0 && !_hadLevel) return;  // still none
  _hadLevel = level != nullptr;
  _level = level;
  // OnTick compares this count before and after the call, so a new level is framed again even if
  // the target rectangle stays the same.
  ++_levelsTaken;
  // The data box goes in first because TakeBoard leaves it alone when it finds no cells.
  _boardMin = BoardMin;
  _boardMax = BoardMax;
  _hints.clear();
  if (!level) return;
  TakeBoard(level->gameObject());
  if (const TutorialHandler* tutorial = level->gameObject().GetComponentInChildren<TutorialHandler>(true))
    for (const TutorialHandler::TutorialStep& step : tutorial->TutorialSteps)
      if (GameObject* hint = step.UI.Get()) _hints.push_back(hint->GetComponent<RectTransform>());
}

void SceneFraming::TakeBoard(const GameObject& level) {
  glm::vec3 low(1e9f), high(-1e9f);
  auto take = [&](const Transform& cell) {
    low = glm::min(low, cell.Position() - glm::vec3(0.5f, 0.0f, 0.5f));
    high = glm::max(high, cell.Position() + glm::vec3(0.5f, 0.0f, 0.5f));
  };
  for (ItemContainer* stack : level.GetComponentsInChildren<ItemContainer>(true))
    if (!stack->OffScreen) take(stack->transform());
  for (GridExitComponent* exit : level.GetComponentsInChildren<GridExitComponent>(true)) take(exit->transform());
  for (GridBlockComponent* block : level.GetComponentsInChildren<GridBlockComponent>(true)) take(block->transform());
  if (low.x > high.x) return;  // no cells: the data box stands
  _boardMin = glm::vec3(low.x, 0.0f, low.z);
  _boardMax = glm::vec3(high.x, FigureHeight, high.z);
}

// Corners are enough here: while a box is wholly in front of the camera, its picture lies within
// the outline of its projected corners.
std::vector<glm::vec3> SceneFraming::PlayArea() const {
  std::vector<glm::vec3> points;
  AddCorners(points, _boardMin, _boardMax);
  AddCorners(points, DockMin, DockMax);
  AddCorners(points, RoadMin, RoadMax);
  return points;
}

// Samples the four top edges of the board box at nine places each, because the settings button can
// cover the middle of an edge while both corners stay clear of it. Corners appear twice, which
// does no harm to the test in FitAt.
std::vector<glm::vec3> SceneFraming::BoardOutline() const {
  std::vector<glm::vec3> points;
  for (int i = 0; i <= kOutlineSteps; ++i) {
    const float t = static_cast<float>(i) / kOutlineSteps;
    const float x = glm::mix(_boardMin.x, _boardMax.x, t);
    const float z = glm::mix(_boardMin.z, _boardMax.z, t);
    for (float edgeX : {_boardMin.x, _boardMax.x}) points.push_back({edgeX, _boardMax.y, z});
    for (float edgeZ : {_boardMin.z, _boardMax.z}) points.push_back({x, _boardMax.y, edgeZ});
  }
  return points;
}

// Starts from the safe area and lets each interface piece only pull an edge inwards, through min
// and max, so the order of the pieces doesn't matter. The margin comes off last, on all four
// sides.
PixelRect SceneFraming::TargetRect() const {
  const PixelRect safe = engine().screen().SafeArea();
  float left = safe.x, bottom = safe.y, right = Right(safe), top = Top(safe);
  // Upright the bar runs across the top; sideways it stands as a column at the right, with the
  // settings button under it.
  const bool wide = engine().screen().Width() > engine().screen().Height();
  if (RectTransform* bar = TopBar.Get()) {
    const PixelRect r = bar->ScreenRect();
    if (wide)
      right = std::min(right, r.x);
    else
      top = std::min(top, r.y);
  }
  // Upright, the button takes nothing here; FitAt makes room for it only if the board runs under
  // it.
  if (RectTransform* gear = SettingsButton.Get(); gear && wide) right = std::min(right, gear->ScreenRect().x);
  // Tutorial hints count whether or not they are active, unlike the start button and its hint, so
  // a step switching on or off doesn't by itself reframe the scene.
  for (const Ref<RectTransform>& hint : _hints)
    if (RectTransform* rect = hint.Get()) top = std::min(top, rect->ScreenRect().y);
  if (RectTransform* hint = StartHint.Get(); Shown(hint)) top = std::min(top, hint->ScreenRect().y);
  if (RectTransform* start = StartButton.Get(); Shown(start)) bottom = std::max(bottom, Top(start->ScreenRect()));
  const float margin = Margin * PixelsPerPoint();
  left += margin;
  right -= margin;
  bottom += margin;
  top -= margin;
  // A side squeezed to nothing comes out as one pixel, never negative, and PositionFor answers
  // such a target with the position it was given.
  return {left, bottom, std::max(right - left, 1.0f), std::max(top - bottom, 1.0f)};
}

// Returns the shortest distance in pixels that one world unit covers across or along the sampled
// cells. The half-unit insets turn the box's edges into the centres of its outermost cells.
float SceneFraming::StackSpacing(const CameraProjection& projection) const {
  // The board's corner cells and its middle: wherever the perspective brings stacks closest.
  const float left = _boardMin.x + 0.5f, right = _boardMax.x - 0.5f;
  const float front = _boardMin.z + 0.5f, back = _boardMax.z - 0.5f;
  const glm::vec3 cells[] = {{left, 0.0f, front}, {right, 0.0f, front}, {left, 0.0f, back}, {right, 0.0f, back},
                             {(left + right) * 0.5f, 0.0f, (front + back) * 0.5f}};
  const glm::vec3 dx(0.5f, 0.0f, 0.0f), dz(0.0f, 0.0f, 0.5f);
  auto apart = [&](glm::vec3 a, glm::vec3 b) {
    return glm::distance(Flat(projection.WorldToScreenPoint(a)), Flat(projection.WorldToScreenPoint(b)));
  };
  float closest = 1e30f;
  for (const glm::vec3& cell : cells)
    closest = std::min({closest, apart(cell - dx, cell + dx), apart(cell - dz, cell + dz)});
  return closest;
}

// The projection and target are copies, so the changes made while fitting stay inside this call.
SceneFraming::Pose SceneFraming::FitAt(CameraProjection projection, float pitch, PixelRect target) const {
  const bool wide = projection.PixelWidth() > projection.PixelHeight();
  const glm::quat rotation = Turn(wide ? LandscapeYaw : UprightYaw, pitch);
  projection.SetPose(projection.Position(), rotation);
  const std::vector<glm::vec3> area = PlayArea();
  // Upright, room to spare goes above the board, so the stacks stay near the thumb.
  const glm::vec2 align(0.5f, wide ? 0.5f : 0.0f);
  glm::vec3 position = FrameFit::PositionFor(projection, area, target, align);
  RectTransform* gear = SettingsButton.Get();
  if (!gear) return {position, rotation};
  // Where the board runs under the settings button, the target gives up the side the button is
  // on: sideways its column, upright the band down to its lower edge.
  const float margin = Margin * PixelsPerPoint();
  const PixelRect g = gear->ScreenRect();
  const PixelRect keepOut{g.x - margin, g.y - margin, g.width + 2.0f * margin, g.height + 2.0f * margin};
  const std::vector<glm::vec3> outline = BoardOutline();
  // A refit moves the camera and so the board's picture, which is why the overlap is tested again
  // each time, up to kGearRefits refits.
  for (int refit = 0; refit < kGearRefits; ++refit) {
    projection.SetPose(position, rotation);
    // Starting from the target's own edge means it can only shrink. Upright, with the target from
    // 200 to 1700 and the button's band starting at 1600, the height drops from 1500 to 1400.
    float reach = wide ? Right(target) : Top(target);
    bool under = false;
    for (const glm::vec3& point : outline) {
      const glm::vec3 p = projection.WorldToScreenPoint(point);
      if (p.z <= 0.0f || !keepOut.Contains(Flat(p))) continue;
      under = true;
      reach = std::min(reach, wide ? keepOut.x : keepOut.y);
    }
    if (!under) break;
    if (wide)
      target.width = std::max(reach - target.x, 1.0f);
    else
      target.height = std::max(reach - target.y, 1.0f);
    position = FrameFit::PositionFor(projection, area, target, align);
  }
  return {position, rotation};
}

// Walks the tilts upwards from PitchMin and returns the first whose stacks are far enough apart.
// If none is, the widest spacing wins, and a near tie keeps the lower tilt.
SceneFraming::Pose SceneFraming::Best(const Camera& camera, const PixelRect& target) const {
  CameraProjection projection = camera.Projection();
  const float comfort = ComfortSpacing * PixelsPerPoint();
  // Gives a usable pose even when PitchMax lies below PitchMin and the loop never runs.
  Pose best = FitAt(projection, PitchMin, target);
  float bestSpacing = -1.0f;
  for (float pitch = PitchMin; pitch <= PitchMax + 1e-3f; pitch += kPitchStep) {
    const Pose pose = FitAt(projection, pitch, target);
    // StackSpacing needs the fitted pose, and the next FitAt takes its position as the first
    // guess.
    projection.SetPose(pose.position, pose.rotation);
    const float spacing = StackSpacing(projection);
    if (spacing >= comfort) return pose;
    if (spacing > bestSpacing + 1e-3f) {
      bestSpacing = spacing;
      best = pose;
    }
  }
  return best;
}

void SceneFraming::OnTick() {
  // The camera must sit on the same object; without one nothing is framed and no level is taken.
  const Camera* camera = gameObject().GetComponent<Camera>();
  if (!camera) return;
  const Screen& screen = engine().screen();
  const int levels = _levelsTaken;
  TakeLevel();
  const PixelRect target = TargetRect();
  // Solving runs an iterative fit for each tilt tried, so it is repeated only when one of its
  // inputs has changed.
  if (!(target == _framedFor) || screen.Size() != _framedScreen || levels != _levelsTaken) {
    _goal = Best(*camera, target);
    _framedFor = target;
    _framedScreen = screen.Size();
  }
  const int wide = screen.Width() > screen.Height() ? 1 : 0;
  // A turned screen is framed at once; within one orientation the camera eases to its place.
  const float step = EaseSeconds > 0.0f ? 1.0f - std::exp(-engine().time().UnscaledDeltaTime() / EaseSeconds) : 1.0f;
  if (wide != _wide) {
    _wide = wide;
    transform().SetPosition(_goal.position);
    transform().SetRotation(_goal.rotation);
    return;
  }
  const glm::vec3 now = transform().Position();
  const bool there = glm::distance(now, _goal.position) < 1e-3f;
  // Each tick covers a share of what remains: with EaseSeconds 0.5 and a 0.05 second frame, about
  // 9.5 percent. The approach never quite ends by itself, so within 0.001 units position and
  // rotation both snap to the goal. Unscaled time keeps it moving while the game is paused.
  transform().SetPosition(there ? _goal.position : glm::mix(now, _goal.position, step));
  transform().SetRotation(there ? _goal.rotation : glm::slerp(transform().Rotation(), _goal.rotation, step));
}

}  // namespace curbside
