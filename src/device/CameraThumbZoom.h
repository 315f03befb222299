#pragma once
#include "platform/scene/Component.h"

namespace curbside {

template <class T>
class FieldTable;
class Camera;
class GameManager;

// On a small phone (360 x 640 points) the scene's framing leaves the stacks closer together than
// a thumb can pick (36 points apart) and bands of empty screen round the board. This narrows the
// main camera's field of view, zooming on the middle of the screen into those bands, until
// neighbouring stacks at the middle of the board are MinStackSpacing points apart, by at most
// MaxZoom, on upright screens narrower than MaxScreenWidth points (a small phone; the layout of
// larger ones keeps its place, and a screen held sideways is LandscapeCameraFit's). Points are the screen's density-free unit (160 to the inch, a CSS pixel
// on the web). Only while a level is played, when stacks are tapped: the start and end screens
// keep the scene's framing, which their buttons are laid out on; the zoom eases in and out over
// about EaseSeconds. Larger screens, and the desktop window, keep the scene's field of view.
// Applied every tick, before the frame's taps are cast and the frame is drawn.
class CameraThumbZoom : public Component {
 public:
  float MinStackSpacing = 44.0f;  // points
  float MaxZoom = 1.25f;          // the field of view's tangent divided by at most this
  float StackSpacing = 1.0f;      // world units between neighbouring stacks
  float MaxScreenWidth = 400.0f;  // points: wider screens are not zoomed
  float EaseSeconds = 0.3f;       // unscaled seconds

  static void Describe(FieldTable<CameraThumbZoom>& t);
  // How much to zoom when neighbouring stacks are `spacingPoints` apart unzoomed: 1 when they are
  // far enough apart, else just enough, up to `maxZoom`.
  static float ZoomFor(float spacingPoints, float minSpacing, float maxZoom);

 protected:
  void OnCreated() override;
  void OnStart() override;
  void OnTick() override;

 private:
  // Points between neighbouring stacks where the camera's forward meets the ground, with the
  // scene's field of view.
  float UnzoomedSpacing(const Camera& camera) const;
  // The zoom this frame aims at.
  float TargetZoom(const Camera& camera) const;

  Ref<Camera> _camera;
  Ref<GameManager> _game;
  float _framedFov = 0.0f;  // degrees
  float _zoom = 1.0f;
};

}  // namespace curbside
