#pragma once
#include <filesystem>
#include <set>
#include <string>

#include <glm/vec2.hpp>

#include "platform/desktop/GlFrameTarget.h"
#include "platform/desktop/GlRenderer.h"
#include "platform/desktop/ImGuiInterfaceDrawer.h"

namespace curbside {

class Engine;
class QualitySettings;
class SdlWindow;

// Puts each frame on the window: the 3D scene, then the interface over it, drawn into the
// multisampled frame target at the engine's screen size, resolved, fitted into the window
// (letterboxed when the screen is a device of another shape) and swapped. The last frame stays
// for screenshots. Every program is compiled at Initialise, before the first frame.
//
// It follows engine.quality() every frame: the level's multisampling, simple lighting (no
// shadows) and render scale (fewer pixels, stretched to fit), the render-frame interval (the
// frames in between show the last one again), and the warm-up queue, whose names must be
// programs it has (the rest are reported once).
class WindowPresenter {
 public:
  explicit WindowPresenter(SdlWindow& window) : window_(window) {}

  // Compiles and links every program and uploads every mesh, before the scene starts (the
  // scene's startup handler logs the warm-up). Needs the window's context current. False with a
  // reason.
  bool Initialise(std::string& error);
  void Shutdown() { drawer_.Shutdown(); }
  // See ImGuiInterfaceDrawer::SetPaintsBezel.
  void SetPaintsBezel(bool paints) { drawer_.SetPaintsBezel(paints); }

  // The engine's draw hook (frame stage 8).
  void DrawFrame(Engine& engine);

  bool HasFrame() const { return target_.HasFrame(); }
  // Writes the last frame drawn, at the size it was rendered, as PNG. False with a reason
  // naming the file (or saying that no frame has been drawn yet).
  bool SaveScreenshot(const std::filesystem::path& file, std::string& error) const;

  // The window it presents to.
  SdlWindow& Window() const { return window_; }

  // Pixels a frame is rendered at for a screen and a render scale [Limit: scale 0.25..1].
  static glm::ivec2 RenderSize(glm::ivec2 screen, float renderScale);

 private:
  void TakeWarmUpQueue(QualitySettings& quality);
  bool Render(Engine& engine, glm::ivec2 size, int samples);

  SdlWindow& window_;
  GlRenderer renderer_;
  ImGuiInterfaceDrawer drawer_;
  GlFrameTarget target_;
  std::set<std::string> reportedShaders_;
  bool targetBroken_ = false;
};

}  // namespace curbside
