/*
 * Paints the game's interface through ImGui's background draw list, and lays out glyphs from the
 * same font atlas for text drawn elsewhere. Initialise must succeed before Draw paints anything.
 * Draw then opens an ImGui frame, takes a snapshot of the pointer, sends each element to the
 * image, text or button painters, adds the device bezel and renders. The painters share list_ and
 * height_, which Draw sets at the start of a frame, so they work only inside it. Rects arrive with
 * y pointing up, and Corners turns them into ImGui's y-down coordinates.
 */
#include "platform/desktop/ImGuiInterfaceDrawer.h"

#include <imgui.h>
#include <imgui_internal.h>  // ImTextCharFromUtf8
#include <imgui_impl_opengl3.h>
#include <imgui_impl_sdl.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string_view>

#include <glm/common.hpp>
#include <glm/vec3.hpp>

#include "platform/core/Log.h"
#include "platform/desktop/GlApi.h"
#include "platform/desktop/DeviceBezel.h"
#include "platform/engine/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/InterfaceWalk.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace curbside {

namespace {

// Rasterised once each; a label picks the smallest at least as large as it needs.
constexpr float kFontSizes[] = {18.0f, 36.0f, 72.0f};

ImU32 ToImColor(glm::vec4 c) { return ImGui::ColorConvertFloat4ToU32(ImVec4(c.r, c.g, c.b, c.a)); }
ImVec2 ToIm(glm::vec2 v) { return ImVec2(v.x, v.y); }

glm::vec4 Lighten(glm::vec4 c, float amount) { return {glm::vec3(c) + (glm::vec3(1.0f) - glm::vec3(c)) * amount, c.a}; }
glm::vec4 Darken(glm::vec4 c, float amount) { return {glm::vec3(c) * (1.0f - amount), c.a}; }

// How a button shows its state: darker while held, lighter under the mouse, faded when it
// cannot be pressed.
glm::vec4 ButtonTint(glm::vec4 color, bool pressable, bool hovered, bool pressed) {
  // Tested first, so a button that cannot be pressed looks faded even with the pointer on it. The
  // colour goes halfway to grey and alpha drops to 70 percent.
  if (!pressable) return {glm::mix(glm::vec3(color), glm::vec3(0.6f), 0.5f), color.a * 0.7f};
  // Comes before the hover test because a mouse holding the button is also over it.
  if (pressed) return Darken(color, 0.18f);
  if (hovered) return Lighten(color, 0.15f);
  return color;
}

// Lines of `content`: one per newline, and more where a line would be wider than `width` pixels.
std::vector<std::string_view> BreakLines(const ImFont& font, float fontScale, std::string_view content, float width) {
  // The views point into `content`, which must stay alive and unchanged while they are used.
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  while (true) {
    const std::size_t newline = content.find('\n', start);
    const std::string_view paragraph =
        content.substr(start, newline == std::string_view::npos ? std::string_view::npos : newline - start);
    const char* at = paragraph.data();
    const char* stop = at + paragraph.size();
    // The body runs at least once so that an empty paragraph still takes up a line: "a\n\nb" gives
    // "a", "" and "b".
    do {
      const char* wrap = font.CalcWordWrapPositionA(fontScale, at, stop, width);
      // Stepping at least one byte also guarantees that the loop ends; the min keeps an empty
      // paragraph from reading past its end.
      if (wrap == at) wrap = std::min(at + 1, stop);  // a word wider than the rect still shows
      lines.emplace_back(at, static_cast<std::size_t>(wrap - at));
      at = wrap;
      while (at < stop && *at == ' ') ++at;
    } while (at < stop);
    // Checked after the paragraph is added, so text ending in a newline gets a last empty line.
    if (newline == std::string_view::npos) return lines;
    start = newline + 1;
  }
}

// Perceived brightness with the Rec. 709 weights, which sum to 1: white gives 1, pure green
// 0.7152. DrawText uses it to tell light labels from dark ones.
float Luminance(glm::vec4 c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b; }

}  // namespace

// The OpenGL context must still be current here if Initialise succeeded, because the renderer
// backend deletes its objects.
ImGuiInterfaceDrawer::~ImGuiInterfaceDrawer() { Shutdown(); }

// The fonts are added before the backends start because creating the device objects bakes the
// atlas and uploads it. On failure everything already started is taken down again and `error` is
// set.
bool ImGuiInterfaceDrawer::Initialise(SDL_Window* window, void* glContext, std::string& error) {
  IMGUI_CHECKVERSION();
  context_ = ImGui::CreateContext();
  ImGui::SetCurrentContext(context_);
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;  // no imgui.ini next to wherever the game was started
  io.LogFilename = nullptr;
  io.ConfigFlags |= ImGuiConfigFlags_NoMouseCursorChange;  // the cursor follows Input::CursorVisible

  // ImGui asserts on a font file it cannot open, so the file is looked for first.
  if (std::filesystem::exists(kFontFile)) {
    // kFontSizes rises, and so fonts_ does too. FontFor needs that order, and the glyph layout
    // takes the last entry as the largest.
    for (float size : kFontSizes) fonts_.emplace_back(size, io.Fonts->AddFontFromFileTTF(kFontFile, size));
  }
  // One size failing is enough to drop them all, so fonts_ never holds a null font.
  if (fonts_.empty() || std::any_of(fonts_.begin(), fonts_.end(), [](auto& f) { return f.second == nullptr; })) {
    Debug::LogWarning(std::string("Interface: cannot load ") + kFontFile + "; labels use ImGui's own font");
    io.Fonts->Clear();
    // Clear has destroyed the fonts loaded so far, so the list is replaced as a whole. With this
    // single 13 pixel entry, larger labels are stretched.
    fonts_ = {{13.0f, io.Fonts->AddFontDefault()}};
  }

  // The two flags record how far the start got, so that Shutdown stops just the backends that are
  // running.
  platformReady_ = ImGui_ImplSDL2_InitForOpenGL(window, glContext);
  rendererReady_ = platformReady_ && ImGui_ImplOpenGL3_Init(kImGuiGlslVersion);
  if (!rendererReady_) {
    error = "ImGui cannot start on this window";
    Shutdown();
    return false;
  }
  // Compiled now rather than on the first frame, so the first frame shows without a stall.
  if (!ImGui_ImplOpenGL3_CreateDeviceObjects()) {
    error = "ImGui cannot build its program or font atlas";
    Shutdown();
    return false;
  }
  return true;
}

// Does nothing without a context, so it may be called twice, as happens when Initialise fails and
// the destructor follows. The backends stop before the context they work in is destroyed.
void ImGuiInterfaceDrawer::Shutdown() {
  if (!context_) return;
  ImGui::SetCurrentContext(context_);
  if (rendererReady_) ImGui_ImplOpenGL3_Shutdown();
  if (platformReady_) ImGui_ImplSDL2_Shutdown();
  ImGui::DestroyContext(context_);
  context_ = nullptr;
  rendererReady_ = platformReady_ = false;
  // These pointers belonged to the context's atlas and dangle once it is gone.
  fonts_.clear();
}

// The OpenGL backend keeps the texture's name in ImGui's pointer-sized TexID, hence the cast
// through uintptr_t. Returns 0 before Initialise and after Shutdown.
unsigned ImGuiInterfaceDrawer::AtlasTexture() const {
  if (!context_) return 0;
  ImGui::SetCurrentContext(context_);
  return static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(ImGui::GetIO().Fonts->TexID));
}

// Must name the same font as LayoutLine, the largest one, since callers relate glyph positions to
// this height.
float ImGuiInterfaceDrawer::LinePixels() const { return fonts_.empty() ? 0.0f : fonts_.back().second->FontSize; }

// Walks the line with a pen that starts at 0 and moves right by each glyph's advance. With
// advances of 40 and 30, the second glyph is placed from 40 and the result is 70. Glyphs already
// in `out` stay there.
float ImGuiInterfaceDrawer::LayoutLine(std::string_view line, std::vector<Glyph>& out) const {
  if (fonts_.empty()) return 0.0f;
  const ImFont& font = *fonts_.back().second;
  float pen = 0.0f;
  const char* at = line.data();
  const char* end = at + line.size();
  while (at < end) {
    unsigned int codepoint = 0;
    const int length = ImTextCharFromUtf8(&codepoint, at, end);
    // Moves on by at least one byte, so no input can hold the loop in place.
    at += std::max(length, 1);
    const ImFontGlyph* glyph = font.FindGlyph(static_cast<ImWchar>(codepoint));
    if (!glyph) continue;
    // A blank such as a space adds no quad but still moves the pen.
    if (glyph->Visible)
      out.push_back({{pen + glyph->X0, glyph->Y0}, {pen + glyph->X1, glyph->Y1}, {glyph->U0, glyph->V0},
                     {glyph->U1, glyph->V1}});
    pen += glyph->AdvanceX;
  }
  return pen;
}

// Relies on fonts_ being sorted and not empty. With the sizes 18, 36 and 72, a request for 20 gets
// 36, which is then shrunk; a request for 90 gets 72 and is enlarged.
ImFont* ImGuiInterfaceDrawer::FontFor(float pixels) const {
  for (const auto& [size, font] : fonts_)
    if (size >= pixels) return font;
  return fonts_.back().second;
}

// Returns the top-left and bottom-right corners in ImGui's coordinates. On a screen 800 high, a
// rect with y 100 and height 50 spans 650 to 700. height_ must be the current frame's.
std::pair<glm::vec2, glm::vec2> ImGuiInterfaceDrawer::Corners(const PixelRect& rect) const {
  return {{rect.x, height_ - (rect.y + rect.height)}, {rect.x + rect.width, height_ - rect.y}};
}

void ImGuiInterfaceDrawer::Draw(Engine& engine, glm::vec2 screen, float pixelScale) {
  if (!context_) return;
  ImGui::SetCurrentContext(context_);
  ImGui_ImplOpenGL3_NewFrame();
  ImGui_ImplSDL2_NewFrame();
  // The interface is laid out in screen pixels; ImGui works in the same units here and scales
  // to the framebuffer itself.
  ImGuiIO& io = ImGui::GetIO();
  // Set after the SDL backend's NewFrame, which writes its own values here, and before
  // ImGui::NewFrame, which reads them.
  io.DisplaySize = ImVec2(screen.x, screen.y);
  io.DisplayFramebufferScale = ImVec2(pixelScale, pixelScale);
  ImGui::NewFrame();
  // Fetched after NewFrame, because the list is reset for each frame.
  list_ = ImGui::GetBackgroundDrawList();
  height_ = screen.y;

  // One snapshot serves the whole frame, so every button is judged by the same input. Positions
  // are compared with the rects directly, without passing through Corners.
  Pointer pointer;
  const Input& input = engine.input();
  pointer.mouse = input.MousePosition();
  pointer.held = input.GetMouseButton(0) || input.TouchCount() > 0;
  for (const Touch& touch : input.Touches()) pointer.touches.push_back(touch.position);
  pointer.selected = engine.eventSystem().CurrentSelectedGameObject();
  // Later elements cover earlier ones, so the walk's order is the stacking order. The bezel
  // follows so that it lies over the interface.
  for (GameObject* element : InterfaceWalk::AllElements(engine.scenes())) DrawElement(*element, pointer);
  if (paintsBezel_) DrawBezel(DeviceBezel::Of(engine.screen()), screen);

  ImGui::Render();
  ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
  // The list is valid for this frame alone.
  list_ = nullptr;
}

// Images are drawn before texts so that a label lies on top of its own element's background.
void ImGuiInterfaceDrawer::DrawElement(GameObject& element, const Pointer& pointer) {
  const Button* button = element.GetComponent<Button>();
  bool hasGraphic = false;
  for (Image* image : element.GetComponents<Image>()) {
    hasGraphic = true;
    // With its Button component switched off, the image is drawn as a plain picture instead of a
    // button face.
    if (image->IsActiveAndEnabled()) DrawImage(*image, button && button->Enabled() ? button : nullptr, pointer);
  }
  for (Text* text : element.GetComponents<Text>()) {
    hasGraphic = true;
    if (text->IsActiveAndEnabled()) DrawText(*text);
  }
  // hasGraphic also counts disabled graphics, so hiding a button's image does not bring up the
  // substitute face.
  if (!hasGraphic && button && button->IsActiveAndEnabled()) DrawBareButton(*button, pointer);
}

// A button face is chosen first and uses neither the rotation nor any sprite name but "Circle".
// Otherwise a turned shape is tried, then the upright shapes by name, and at last a panel.
void ImGuiInterfaceDrawer::DrawImage(const Image& image, const Button* button, const Pointer& pointer) {
  RectTransform* rect = image.Rect();
  if (!rect || image.Color.a <= 0.0f) return;
  const PixelRect area = rect->ScreenRect();
  const float scale = rect->ScaleFactor();
  if (button) {
    DrawButtonFace(area, image.Color, scale, image.Sprite == "Circle", *button, pointer);
    return;
  }
  const auto [low, high] = Corners(area);
  // For sprites it cannot turn, DrawTurnedShape draws nothing and returns false, and the image is
  // then drawn upright.
  if (image.Rotation != 0.0f && DrawTurnedShape(image, low, high)) return;
  const float shortSide = std::min(area.width, area.height);
  const ImU32 color = ToImColor(image.Color);
  if (image.Sprite == "Triangle") {
    list_->AddTriangleFilled(ImVec2((low.x + high.x) * 0.5f, low.y), ImVec2(high.x, high.y), ImVec2(low.x, high.y), color);
  } else if (image.Sprite == "Circle") {
    // The short side sets the radius: a rect of 100 x 60 holds a circle of radius 30 at its
    // centre.
    list_->AddCircleFilled(ToIm((low + high) * 0.5f), shortSide * 0.5f, color, 48);
  } else if (image.Sprite == "Cross") {
    // On a square of 100 pixels the strokes are 18 thick and their ends are pulled in by 9, to
    // make room for their thickness.
    const float thickness = shortSide * 0.18f;
    const glm::vec2 inset(thickness * 0.5f);
    list_->AddLine(ToIm(low + inset), ToIm(high - inset), color, thickness);
    list_->AddLine(ImVec2(low.x + inset.x, high.y - inset.y), ImVec2(high.x - inset.x, low.y + inset.y), color,
                   thickness);
  } else if (const IconPainter painter = IconFor(image.Sprite)) {
    // The icon's square is as wide as the short side and centred: in a rect of 100 x 60 it is 60
    // wide and starts 20 from the left.
    const glm::vec2 side(shortSide);
    (this->*painter)((low + high - side) * 0.5f, shortSide, color);
  } else {
    // Panels get soft corners; a backdrop that covers the screen stays square.
    const bool coversScreen = area.width >= ImGui::GetIO().DisplaySize.x && area.height >= height_;
    // Rounding follows the short side up to a limit. At scale 1, a short side of 80 gives 16, and
    // one of 200 gives the limit of 18 rather than 40.
    const float rounding = coversScreen ? 0.0f : std::min(shortSide * 0.2f, 18.0f * scale);
    list_->AddRectFilled(ToIm(low), ToIm(high), color, rounding);
  }
}

// Returns false, with nothing drawn, for a sprite it has no outline for.
bool ImGuiInterfaceDrawer::DrawTurnedShape(const Image& image, glm::vec2 low, glm::vec2 high) {
  // Outline in the rect's own half-extents, then turned and placed; the screen's y points down.
  constexpr int kEllipsePoints = 14;
  ImVec2 points[kEllipsePoints];
  int count = 0;
  if (image.Sprite.empty()) {
    for (glm::vec2 corner : {glm::vec2(-1, -1), glm::vec2(1, -1), glm::vec2(1, 1), glm::vec2(-1, 1)})
      points[count++] = ImVec2(corner.x, corner.y);
  } else if (image.Sprite == "Triangle") {
    for (glm::vec2 corner : {glm::vec2(0, -1), glm::vec2(1, 1), glm::vec2(-1, 1)}) points[count++] = ImVec2(corner.x, corner.y);
  } else if (image.Sprite == "Circle") {
    // The circle is scaled by both half-extents below, so in a rect that is not square it becomes
    // an ellipse.
    for (; count < kEllipsePoints; ++count) {
      const float a = 6.2831853f * static_cast<float>(count) / kEllipsePoints;
      points[count] = ImVec2(std::cos(a), std::sin(a));
    }
  } else {
    return false;
  }
  const glm::vec2 centre = (low + high) * 0.5f;
  const glm::vec2 half = (high - low) * 0.5f;
  // Rotation is in degrees, counter-clockwise as seen on screen. The sign flips because y points
  // down: at 90, the point to the right of the centre moves to above it.
  const float turn = -image.Rotation * 0.017453293f;
  const float c = std::cos(turn), s = std::sin(turn);
  for (int i = 0; i < count; ++i) {
    // Scaled before it is turned; the other way round, a rect that is not square would come out
    // skewed.
    const glm::vec2 local(points[i].x * half.x, points[i].y * half.y);
    points[i] = ImVec2(centre.x + local.x * c - local.y * s, centre.y + local.x * s + local.y * c);
  }
  // ImGui needs a convex outline, listed clockwise on screen for its smoothed edges. A shape added
  // above must keep to both.
  list_->AddConvexPolyFilled(points, count, ToImColor(image.Color));
  return true;
}

// Null means the name is no icon, and DrawImage then falls back to a panel.
ImGuiInterfaceDrawer::IconPainter ImGuiInterfaceDrawer::IconFor(const std::string& sprite) {
  if (sprite == "Gear") return &ImGuiInterfaceDrawer::DrawGear;
  if (sprite == "Speaker") return &ImGuiInterfaceDrawer::DrawSpeaker;
  if (sprite == "Phone") return &ImGuiInterfaceDrawer::DrawPhone;
  if (sprite == "Symbols") return &ImGuiInterfaceDrawer::DrawSymbols;
  if (sprite == "Hand") return &ImGuiInterfaceDrawer::DrawHand;
  return nullptr;
}

// The icons below are drawn in a square of `size` pixels from `corner` (top-left, y down),
// from fractions of it, so they stay crisp at any size.

void ImGuiInterfaceDrawer::DrawGear(glm::vec2 corner, float size, ImU32 color) {
  constexpr int kTeeth = 8;
  const glm::vec2 centre = corner + glm::vec2(size * 0.5f);
  // At size 100 the ring is centred on radius 25.5 and is 21 thick, so it covers 15 to 36, and the
  // teeth reach 50.
  const float outer = size * 0.5f, body = size * 0.36f, hole = size * 0.15f;
  // The body is a thick ring, so the hole shows whatever lies beneath.
  list_->AddCircle(ToIm(centre), (body + hole) * 0.5f, color, 40, body - hole);
  const float halfTooth = size * 0.085f;
  for (int i = 0; i < kTeeth; ++i) {
    const float angle = IM_PI * 2.0f * static_cast<float>(i) / kTeeth;
    const glm::vec2 along(std::cos(angle), std::sin(angle)), across(-along.y, along.x);
    // The base lies a little inside the ring, so no gap shows between a flat tooth and the curved
    // rim.
    const glm::vec2 base = centre + along * (body - size * 0.04f), tip = centre + along * outer;
    // Teeth narrow a little towards the tip, as cut gears do.
    list_->AddQuadFilled(ToIm(base - across * halfTooth), ToIm(tip - across * halfTooth * 0.75f),
                         ToIm(tip + across * halfTooth * 0.75f), ToIm(base + across * halfTooth), color);
  }
}

void ImGuiInterfaceDrawer::DrawSpeaker(glm::vec2 corner, float size, ImU32 color) {
  auto at = [&](float x, float y) { return ToIm(corner + glm::vec2(x, y) * size); };
  list_->AddRectFilled(at(0.08f, 0.36f), at(0.3f, 0.64f), color, size * 0.03f);
  // The cone begins at 0.26, left of the box's end at 0.3, so the two parts join without a seam.
  const ImVec2 cone[] = {at(0.26f, 0.36f), at(0.54f, 0.12f), at(0.54f, 0.88f), at(0.26f, 0.64f)};
  list_->AddConvexPolyFilled(cone, 4, color);
  // Two sound waves.
  const ImVec2 mouth = at(0.54f, 0.5f);
  for (float radius : {0.18f, 0.34f}) {
    // Each wave spans about 49 degrees above and below the horizontal, opening to the right.
    list_->PathArcTo(mouth, radius * size, -IM_PI * 0.27f, IM_PI * 0.27f, 16);
    list_->PathStroke(color, 0, size * 0.075f);
  }
}

void ImGuiInterfaceDrawer::DrawPhone(glm::vec2 corner, float size, ImU32 color) {
  auto at = [&](float x, float y) { return ToIm(corner + glm::vec2(x, y) * size); };
  const float line = size * 0.07f;
  list_->AddRect(at(0.33f, 0.1f), at(0.67f, 0.9f), color, size * 0.08f, 0, line);
  list_->AddRectFilled(at(0.44f, 0.76f), at(0.56f, 0.8f), color, size * 0.02f);
  // Buzz marks on both sides: it vibrates.
  for (float side : {-1.0f, 1.0f}) {
    for (int mark = 0; mark < 2; ++mark) {
      // On the right the marks stand at 0.77 and 0.89, and the outer one is shorter, reaching 0.11
      // up and down instead of 0.16.
      const float x = 0.5f + side * (0.27f + 0.12f * static_cast<float>(mark));
      const float reach = 0.16f - 0.05f * static_cast<float>(mark);
      list_->AddLine(at(x, 0.5f - reach), at(x, 0.5f + reach), color, size * 0.06f);
    }
  }
}

// One shape in each quarter of the square: disc, triangle, square and diamond.
void ImGuiInterfaceDrawer::DrawSymbols(glm::vec2 corner, float size, ImU32 color) {
  auto at = [&](float x, float y) { return ToIm(corner + glm::vec2(x, y) * size); };
  list_->AddCircleFilled(at(0.28f, 0.3f), size * 0.18f, color, 24);
  list_->AddTriangleFilled(at(0.72f, 0.1f), at(0.94f, 0.48f), at(0.5f, 0.48f), color);
  list_->AddRectFilled(at(0.1f, 0.58f), at(0.44f, 0.92f), color, size * 0.03f);
  const ImVec2 diamond[] = {at(0.72f, 0.56f), at(0.9f, 0.75f), at(0.72f, 0.94f), at(0.54f, 0.75f)};
  list_->AddConvexPolyFilled(diamond, 4, color);
}

void ImGuiInterfaceDrawer::DrawHand(glm::vec2 corner, float size, ImU32 color) {
  // A hand pointing up with its index finger, fingertip at the top; a dark edge keeps it clear
  // of any board colour below it.
  auto at = [&](float x, float y) { return ToIm(corner + glm::vec2(x, y) * size); };
  const ImU32 edge = IM_COL32(40, 30, 30, 230);
  // Draws the whole hand, each part widened by `grow`, a fraction of the icon's size. The corner
  // radius grows by the same amount, so the edge stays evenly wide round the corners.
  auto shapes = [&](float grow, ImU32 c) {
    auto box = [&](float x0, float y0, float x1, float y1, float round) {
      list_->AddRectFilled(at(x0 - grow, y0 - grow), at(x1 + grow, y1 + grow), c, (round + grow) * size);
    };
    box(0.3f, 0.02f, 0.47f, 0.6f, 0.085f);   // the index finger
    box(0.44f, 0.36f, 0.6f, 0.66f, 0.08f);   // three folded fingers
    box(0.57f, 0.41f, 0.72f, 0.68f, 0.075f);
    box(0.69f, 0.47f, 0.83f, 0.7f, 0.07f);
    box(0.3f, 0.5f, 0.83f, 0.97f, 0.16f);    // the palm
    const ImVec2 thumb[] = {at(0.33f - grow, 0.58f), at(0.14f - grow, 0.44f - grow), at(0.06f - grow, 0.52f),
                            at(0.3f, 0.8f + grow)};
    list_->AddConvexPolyFilled(thumb, 4, c);
  };
  // The complete dark hand goes first. Edging each part in turn would leave dark lines where the
  // fingers meet the palm.
  shapes(0.035f, edge);
  shapes(0.0f, color);
}

// Gives a button without any image or text of its own a blue face, so that it can be seen.
void ImGuiInterfaceDrawer::DrawBareButton(const Button& button, const Pointer& pointer) {
  auto* rect = button.gameObject().GetComponent<RectTransform>();
  if (!rect) return;
  DrawButtonFace(rect->ScreenRect(), glm::vec4(0.2f, 0.62f, 0.95f, 1.0f), rect->ScaleFactor(), false, button,
                 pointer);
}

void ImGuiInterfaceDrawer::DrawButtonFace(PixelRect area, glm::vec4 color, float scale, bool round,
                                          const Button& button, const Pointer& pointer) {
  auto inside = [&](glm::vec2 p) { return area.Contains(p); };
  const bool over = inside(pointer.mouse) || std::any_of(pointer.touches.begin(), pointer.touches.end(), inside);
  // The button must also be the selected object, so a finger that slides on from elsewhere does
  // not make it look pressed. Moving off the button ends the pressed look even while held.
  const bool pressed = pointer.held && over && pointer.selected == &button.gameObject();
  // Hover counts the mouse alone; a touch shows as pressed or not at all.
  const glm::vec4 face = ButtonTint(color, button.IsPressable(), inside(pointer.mouse), pressed);

  // A darker lip under the face makes it read as something to press; pressing sinks the face.
  const float lip = std::max(3.0f, 8.0f * scale);
  auto [low, high] = Corners(area);
  // ImGui caps the rounding at half the short side, which makes a round button of a square.
  const float rounding = std::min(area.width, area.height) * (round ? 0.5f : 0.35f);
  // The lip is drawn first and stays put while the face sinks over it. With a lip of 8, a pressed
  // face moves down 4.8 and leaves 3.2 showing.
  list_->AddRectFilled(ToIm(low + glm::vec2(0, lip)), ToIm(high + glm::vec2(0, lip)),
                       ToImColor(Darken(face, 0.35f)), rounding);
  const glm::vec2 sink(0.0f, pressed ? lip * 0.6f : 0.0f);
  list_->AddRectFilled(ToIm(low + sink), ToIm(high + sink), ToImColor(face), rounding);
  // A faint sheen on the upper half.
  const glm::vec2 sheenHigh(high.x, low.y + (high.y - low.y) * 0.45f);
  // The sheen's alpha follows the face's, so it fades along with a button that cannot be pressed.
  list_->AddRectFilled(ToIm(low + sink + glm::vec2(rounding * 0.3f, lip * 0.4f)),
                       ToIm(sheenHigh + sink - glm::vec2(rounding * 0.3f, 0.0f)),
                       ToImColor(glm::vec4(1.0f, 1.0f, 1.0f, 0.12f * face.a)), rounding * 0.8f);
}

void ImGuiInterfaceDrawer::DrawText(Text& text) {
  RectTransform* rect = text.Rect();
  if (!rect || text.Content.empty() || text.Color.a <= 0.0f) return;
  const float size = text.PixelFontSize();
  if (size < 1.0f) return;
  const PixelRect area = rect->ScreenRect();
  const auto [low, high] = Corners(area);
  ImFont* font = FontFor(size);
  // A label of 20 pixels drawn with the 36 pixel font has a scale of about 0.56. BreakLines needs
  // it to measure words at their drawn size.
  const float fontScale = size / font->FontSize;

  // The floor of 1 keeps the wrap width positive for a rect without any width.
  const std::vector<std::string_view> lines = BreakLines(*font, fontScale, text.Content, std::max(area.width, 1.0f));
  // Relies on the alignment values running row by row from the upper left: 5 gives column 2 and
  // band 1, so right and middle.
  const int column = static_cast<int>(text.Alignment) % 3;  // left, centre, right
  const int band = static_cast<int>(text.Alignment) / 3;    // upper, middle, lower
  const float lineHeight = size;
  const float blockHeight = lineHeight * static_cast<float>(lines.size());
  // Text taller than its rect is not clipped here. A block of 60 in a rect of 40 starts 10 above
  // it when centred, and 20 above when aligned to the bottom.
  float y = band == 0 ? low.y : band == 1 ? (low.y + high.y - blockHeight) * 0.5f : high.y - blockHeight;
  // Light labels get a soft drop shadow so they read over any background.
  const bool shadowed = Luminance(text.Color) > 0.6f;
  const float drop = std::max(1.0f, size * 0.06f);
  for (std::string_view line : lines) {
    // Measured with no wrapping, since the lines are already broken; each line is then aligned by
    // its own width.
    const float width = font->CalcTextSizeA(size, 1e9f, 0.0f, line.data(), line.data() + line.size()).x;
    const float x = column == 0 ? low.x : column == 1 ? (low.x + high.x - width) * 0.5f : high.x - width;
    if (shadowed)
      list_->AddText(font, size, ImVec2(x, y + drop), ToImColor(glm::vec4(0.0f, 0.0f, 0.0f, 0.3f * text.Color.a)),
                     line.data(), line.data() + line.size());
    list_->AddText(font, size, ImVec2(x, y), ToImColor(text.Color), line.data(), line.data() + line.size());
    y += lineHeight;
  }
}

void ImGuiInterfaceDrawer::DrawBezel(const DeviceBezel& bezel, glm::vec2 screen) {
  if (bezel.Empty()) return;
  const ImU32 black = IM_COL32(0, 0, 0, 255);
  // The glass's rounded corners: each corner point fanned to a quarter arc.
  const float r = bezel.CornerRadius();
  // Angles run clockwise from the right because y points down. The top-left arc goes from pi, the
  // point on the left edge, to 1.5 pi, the point on the top edge.
  const struct {
    glm::vec2 corner, centre;
    float fromAngle;
  } corners[] = {
      {{0.0f, 0.0f}, {r, r}, IM_PI},
      {{screen.x, 0.0f}, {screen.x - r, r}, IM_PI * 1.5f},
      {{screen.x, screen.y}, {screen.x - r, screen.y - r}, 0.0f},
      {{0.0f, screen.y}, {r, screen.y - r}, IM_PI * 0.5f},
  };
  for (const auto& c : corners) {
    // The corner must be the first point. The piece is hollow along the arc, and it fills
    // correctly because ImGui fans its triangles out from the first point.
    list_->PathLineTo(ToIm(c.corner));
    list_->PathArcTo(ToIm(c.centre), r, c.fromAngle, c.fromAngle + IM_PI * 0.5f, 24);
    list_->PathFillConvex(black);
  }
  // The notch is rounded on the side facing the screen.
  if (const auto& notch = bezel.Notch()) {
    const auto [low, high] = Corners(notch->rect);
    const float depth = std::min(notch->rect.width, notch->rect.height);
    // Starts with the value for a notch at the top; the tests below replace it for the other three
    // edges.
    ImDrawFlags inner = ImDrawFlags_RoundCornersBottom;
    if (notch->edge == DeviceBezel::Edge::Bottom) inner = ImDrawFlags_RoundCornersTop;
    if (notch->edge == DeviceBezel::Edge::Left) inner = ImDrawFlags_RoundCornersRight;
    if (notch->edge == DeviceBezel::Edge::Right) inner = ImDrawFlags_RoundCornersLeft;
    list_->AddRectFilled(ToIm(low), ToIm(high), black, depth * 0.45f, inner);
  }
  if (const auto& bar = bezel.HomeIndicator()) {
    const auto [low, high] = Corners(bar->rect);
    const float thickness = std::min(bar->rect.width, bar->rect.height);
    // Rounding by half the thickness gives the bar fully round ends, whichever way it lies.
    list_->AddRectFilled(ToIm(low), ToIm(high), IM_COL32(20, 20, 24, 220), thickness * 0.5f);
  }
  DrawStatusBar(bezel);
}

void ImGuiInterfaceDrawer::DrawStatusBar(const DeviceBezel& bezel) {
  const auto& clock = bezel.ClockArea();
  const auto& battery = bezel.BatteryArea();
  const auto& notch = bezel.Notch();
  // Needs the notch as well as both areas, because the notch sets the height at which the clock
  // and battery are centred.
  if (!clock || !battery || !notch || fonts_.empty()) return;
  const ImU32 ink = IM_COL32(22, 24, 30, 255);
  // Both sit level with the middle of the notch, as a phone's status bar does.
  const float middle = height_ - (notch->rect.y + notch->rect.height * 0.5f);
  const float size = clock->height * 0.36f;
  ImFont* font = FontFor(size);
  // A fixed text, not the device's time.
  const char* time = "9:41";
  const ImVec2 text = font->CalcTextSizeA(size, 1e9f, 0.0f, time);
  list_->AddText(font, size, ImVec2(clock->x + (clock->width - text.x) * 0.5f, middle - text.y * 0.5f), ink, time);
  // A battery, three quarters full.
  const glm::vec2 body(size * 1.9f, size * 0.9f);
  // Centred across the battery's area. With a size of 20 the body measures 38 x 18.
  const glm::vec2 low(battery->x + (battery->width - body.x) * 0.5f, middle - body.y * 0.5f);
  const float line = std::max(1.0f, size * 0.08f);
  list_->AddRect(ToIm(low), ToIm(low + body), ink, body.y * 0.28f, 0, line);
  const glm::vec2 gap(line * 2.0f);
  // The charge fills three quarters of the space inside the gaps. At size 20 the line is 1.6 and
  // the gap 3.2, so 31.6 is free and 23.7 is filled.
  list_->AddRectFilled(ToIm(low + gap), ToIm(glm::vec2(low.x + gap.x + (body.x - 2.0f * gap.x) * 0.75f, low.y + body.y - gap.y)),
                       ink, body.y * 0.15f);
  // The battery's terminal, set one line width off the body and one and a half wide.
  list_->AddRectFilled(ImVec2(low.x + body.x + line, middle - body.y * 0.18f),
                       ImVec2(low.x + body.x + line * 2.5f, middle + body.y * 0.18f), ink, line);
}

}  // namespace curbside
