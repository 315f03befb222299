/*
 * Renders the engine's frame into an offscreen target and presents that target in the window.
 * DrawFrame applies the current quality level, calls Render when a new picture is due, and
 * otherwise shows the kept one again. Initialise must succeed first, since it prepares the
 * renderer and the interface drawer, which also supplies the renderer's glyphs.
 */
#include "platform/desktop/WindowPresenter.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/desktop/PngWriter.h"
#include "platform/desktop/SdlWindow.h"
#include "platform/desktop/ViewportFit.h"
#include "platform/engine/Engine.h"

namespace curbside {

bool WindowPresenter::Initialise(std::string& error) {
  if (!renderer_.Initialise(error)) return false;
  if (!drawer_.Initialise(window_.Handle(), window_.GlContext(), error)) return false;
  renderer_.SetGlyphSource(&drawer_);
  return true;
}

glm::ivec2 WindowPresenter::RenderSize(glm::ivec2 screen, float renderScale) {
  const float scale = std::clamp(renderScale, 0.25f, 1.0f);
  // A 1080x1920 screen at 0.1 is clamped to 0.25 and gives 270x480; tiny screens keep at least one
  // pixel.
  return glm::max(glm::ivec2(glm::round(glm::vec2(screen) * scale)), glm::ivec2(1));
}

void WindowPresenter::TakeWarmUpQueue(QualitySettings& quality) {
  const auto& known = GlRenderer::ProgramNames();
  for (const std::string& name : quality.TakeShadersToWarmUp()) {
    // Everything is compiled at start; what is asked for here only has to exist.
    if (std::find(known.begin(), known.end(), name) != known.end() || name == ImGuiInterfaceDrawer::kProgramName)
      continue;
    // The insert succeeds only for a name not seen before, so repeats stay silent.
    if (reportedShaders_.insert(name).second)
      Debug::LogWarning("Renderer: no shader program named \"" + name + "\" to warm up");
  }
}

bool WindowPresenter::Render(Engine& engine, glm::ivec2 size, int samples) {
  std::string error;
  if (!target_.Prepare(size.x, size.y, samples, error)) {
    // Said once: a driver that refuses the target now will refuse it every frame.
    if (!targetBroken_) Debug::LogError("Renderer: " + error);
    // Never reset, so later failures are not logged, though each frame still tries again.
    targetBroken_ = true;
    return false;
  }
  renderer_.Draw(engine, target_.DrawFramebuffer(), size.x, size.y);
  target_.BeginFrame();
  const glm::vec2 screen = engine.screen().Size();
  // Passes rendered pixels per screen pixel: 540 rendered for a 1080-wide screen is 0.5.
  drawer_.Draw(engine, screen, static_cast<float>(size.x) / screen.x);
  target_.Resolve();
  return true;
}

void WindowPresenter::DrawFrame(Engine& engine) {
  QualitySettings& quality = engine.quality();
  TakeWarmUpQueue(quality);
  const QualityLevel& level = quality.Current();
  renderer_.SetShadows(!level.simpleLighting);

  const glm::ivec2 screen(engine.screen().Width(), engine.screen().Height());
  const glm::ivec2 size = RenderSize(screen, level.renderScale);
  const bool resized = size.x != target_.Width() || size.y != target_.Height();
  // A missing frame or a changed size overrides the render interval.
  if (quality.ShouldRenderFrame(engine.time().FrameCount()) || !target_.HasFrame() || resized) {
    // On failure nothing is presented or swapped.
    if (!Render(engine, size, std::max(level.msaaSamples, 1))) return;
  }
  const glm::ivec2 drawable = window_.DrawableSize();
  // The target is fitted by its rendered size, so a lower render scale is stretched to the same
  // area.
  target_.Present(ViewportFit::Fit(glm::vec2(size), glm::vec2(drawable)), drawable.x, drawable.y);
  window_.Swap();
}

bool WindowPresenter::SaveScreenshot(const std::filesystem::path& file, std::string& error) const {
  if (!target_.HasFrame()) {
    error = file.string() + ": no frame has been drawn yet";
    return false;
  }
  return PngWriter::WriteFile(file, target_.ReadFrame(), error);
}

}  // namespace curbside
