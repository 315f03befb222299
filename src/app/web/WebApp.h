#pragma once
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/BotRun.h"
#include "app/GameScriptTargets.h"
#include "app/GameSession.h"
#include "app/ScriptRunner.h"
#include "platform/desktop/SdlWindow.h"
#include "platform/desktop/WindowPresenter.h"
#include "platform/quality/FrameGate.h"

namespace curbside {

// The game in a browser page: the desktop window, renderer and interface on the page's canvas
// (SDL2 for the web, WebGL 2), sound through OpenAL on Web Audio, vibration, the save directory
// in IndexedDB and the phone's safe area. The browser runs the frames (Frame, once per animation
// frame); the quality settings' target frame rate picks which of them the game takes.
//
// The page hook (window.curbside) drives it the way --script and --bot drive the desktop game.
class WebApp {
 public:
  WebApp();
  ~WebApp();
  WebApp(const WebApp&) = delete;
  WebApp& operator=(const WebApp&) = delete;

  // Opens the canvas and boots the game. False with the errors printed to the console.
  bool Start();
  // One animation frame at `nowSeconds` (the page's clock).
  void Frame(double nowSeconds);

  // The state as --dump-state writes it, as JSON text.
  std::string DumpState();
  // Plays a script (the lines of a --script file), replacing one under way. Empty, or the
  // errors of the script, one per line.
  std::string RunScript(const std::string& text);
  bool ScriptRunning() const { return script_.has_value(); }
  // The bot plays the level until it ends (pressing start itself), then stops.
  void StartBot();
  bool BotRunning() const { return bot_.has_value(); }
  // Screen pixels (bottom-left origin) of a button with that operation, or of the stack at grid
  // cell (x, y), as JSON {"x","y","width","height"} with the screen's size; "null" when none.
  std::string ButtonPoint(const std::string& operation);
  std::string CellPoint(int x, int y);
  // Screen points of the stacks that may be picked now, as a JSON array of the same objects.
  std::string PickablePoints();
  // Taps would be taken and nothing on the board moves.
  bool BoardQuiet();
  // The game's screen as JSON: "width", "height" (pixels), "orientation" and "safe_area"
  // ({"x","y","width","height"}, pixels from the bottom-left corner).
  std::string ScreenState();
  // Frames the game has run.
  long FramesRun() const { return framesRun_; }
  // The frames run since the last call and their time in milliseconds, as JSON: "frames",
  // "total_ms", "longest_ms", "navigation_ms" (the part spent in the navigation module) and
  // "draw_ms" (the part spent drawing); and frame by frame, for the first kKeptFrames of them,
  // "frame_ms", "frame_navigation_ms" and "frame_draw_ms"; and the quality level and render
  // interval the game has now ("quality", "render_interval").
  std::string TakeFrameStats();
  static constexpr std::size_t kKeptFrames = 3600;

 private:
  void ReadPage();
  nlohmann::json PointJson(std::optional<glm::vec2> point);

  SdlWindow window_;
  WindowPresenter presenter_;
  std::unique_ptr<GameSession> session_;
  std::unique_ptr<GameScriptTargets> targets_;
  std::optional<ScriptRunner> script_;
  std::optional<BotRun> bot_;
  FrameGate gate_;
  long framesRun_ = 0;
  struct FrameStats {
    long frames = 0;
    double totalMs = 0.0;
    double longestMs = 0.0;
    double navigationMs = 0.0;
    double drawMs = 0.0;
    std::vector<double> frameMs;
    std::vector<double> frameNavigationMs;
    std::vector<double> frameDrawMs;
  } stats_;
};

}  // namespace curbside
