#pragma once
#include <string>
#include <utility>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "platform/desktop/GlyphSource.h"
#include "platform/screen/PixelRect.h"

struct SDL_Window;
struct ImDrawList;
struct ImFont;
struct ImGuiContext;

namespace curbside {

class Button;
class DeviceBezel;
class Engine;
class GameObject;
class Image;
class Text;

// Draws the interface of the loaded scenes over the 3D frame with ImGui draw lists, in
// InterfaceWalk order (back to front): images as rounded rectangles in their colour, labels in
// DejaVu Sans Bold at their pixel font size, and buttons (the image on a Button's object, or a
// Button without any graphic) as large rounded buttons that lighten under the mouse and darken
// while held. Known sprite names: "Circle" (a disc; a round button on a Button) and "Cross" (an
// X), and the icons "Gear" (settings), "Speaker" (sound), "Phone" (a vibrating phone: haptics)
// and "Symbols" (shapes: colour symbols), vector shapes in the image's colour; other names
// draw the plain rectangle. ImGui itself takes no input here: the EventSystem
// handles the pointer. Over everything it paints what the device's hardware hides (DeviceBezel):
// nothing on a screen that is all safe area.
//
// Its largest font also serves the world labels (GlyphSource).
//
// Needs the window's OpenGL 3.3 context current from Initialise to Shutdown. One drawer per
// process: ImGui's platform backends are global.
class ImGuiInterfaceDrawer final : public GlyphSource {
 public:
  static constexpr const char* kFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
  static constexpr const char* kProgramName = "interface";  // in shader warm-up lists

  ImGuiInterfaceDrawer() = default;
  ~ImGuiInterfaceDrawer() override;
  ImGuiInterfaceDrawer(const ImGuiInterfaceDrawer&) = delete;
  ImGuiInterfaceDrawer& operator=(const ImGuiInterfaceDrawer&) = delete;

  // Sets ImGui up on the window and compiles its program and font atlas now. A missing font
  // file falls back to ImGui's own font with a warning. False with a reason when ImGui's
  // backends refuse the window or context.
  bool Initialise(SDL_Window* window, void* glContext, std::string& error);
  void Shutdown();

  // Draws into the bound framebuffer. screen: the engine's screen in pixels, where the
  // interface is laid out; pixelScale: framebuffer pixels per screen pixel (a render scale).
  void Draw(Engine& engine, glm::vec2 screen, float pixelScale = 1.0f);
  // Whether the notch, corners and status bar that the screen's safe area implies are painted
  // over the frame (on by default; off where the real hardware is there, as on a phone's page).
  void SetPaintsBezel(bool paints) { paintsBezel_ = paints; }

  unsigned AtlasTexture() const override;
  float LinePixels() const override;
  float LayoutLine(std::string_view line, std::vector<Glyph>& out) const override;

 private:
  struct Pointer {
    glm::vec2 mouse{-1.0f};
    bool held = false;  // mouse button 0 or any touch
    std::vector<glm::vec2> touches;
    GameObject* selected = nullptr;
  };

  void DrawElement(GameObject& element, const Pointer& pointer);
  void DrawImage(const Image& image, const Button* button, const Pointer& pointer);
  // The plain shapes turned by the image's Rotation; false for a sprite that cannot turn.
  bool DrawTurnedShape(const Image& image, glm::vec2 low, glm::vec2 high);
  using IconPainter = void (ImGuiInterfaceDrawer::*)(glm::vec2 corner, float size, unsigned color);
  static IconPainter IconFor(const std::string& sprite);
  void DrawGear(glm::vec2 corner, float size, unsigned color);
  void DrawSpeaker(glm::vec2 corner, float size, unsigned color);
  void DrawPhone(glm::vec2 corner, float size, unsigned color);
  void DrawSymbols(glm::vec2 corner, float size, unsigned color);
  void DrawHand(glm::vec2 corner, float size, unsigned color);
  void DrawBareButton(const Button& button, const Pointer& pointer);
  void DrawButtonFace(PixelRect rect, glm::vec4 color, float scale, bool round, const Button& button,
                      const Pointer& pointer);
  void DrawText(Text& text);
  void DrawBezel(const DeviceBezel& bezel, glm::vec2 screen);
  void DrawStatusBar(const DeviceBezel& bezel);
  ImFont* FontFor(float pixels) const;
  // PixelRect (bottom-left origin) corners in ImGui's top-left pixel space.
  std::pair<glm::vec2, glm::vec2> Corners(const PixelRect& rect) const;

  ImGuiContext* context_ = nullptr;
  ImDrawList* list_ = nullptr;  // this frame's draw list
  std::vector<std::pair<float, ImFont*>> fonts_;  // rasterised size in pixels, ascending
  float height_ = 0.0f;
  bool paintsBezel_ = true;
  bool platformReady_ = false;
  bool rendererReady_ = false;
};

}  // namespace curbside
