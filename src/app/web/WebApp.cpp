#include "app/web/WebApp.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <optional>

#include <nlohmann/json.hpp>

#include "app/BoardView.h"
#include "app/SoundAndAnalytics.h"
#include "app/StateDump.h"
#include "board/LevelFileLoader.h"
#include "platform/quality/QualitySettings.h"
#include "platform/screen/ScreenOrientation.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/web/PageAddress.h"
#include "platform/web/PageSafeArea.h"
#include "platform/web/WebHaptics.h"
#include "platform/web/WebNavBackend.h"
#include "platform/web/WebStorage.h"

namespace curbside {

namespace {

constexpr const char* kDataDir = "/levels";

void PrintErrors(const DataErrors& errors) {
  for (const auto& m : errors.Messages()) std::fprintf(stderr, "error: %s\n", m.c_str());
}

// The level editor's draft, which the page copies from the editor's IndexedDB before the game
// starts (page-hook.js).
constexpr const char* kEditorDraftFile = "/draft/level.json";

// The data and save folders of the page, and the level of `?level=NAME` ("first/11"), played
// alone as --level-file plays one. False, with the error printed, for a name no level has.
// `?draft=editor` plays the level editor's draft as a new player would, with the saved records
// in memory only, so a designer's test plays never touch the player's progress.
bool PageOptions(LaunchOptions& options) {
  options.dataDir = kDataDir;
  options.saveDir = WebStorage::kSaveDir;
  const std::string draft = PageAddress::Parameter("draft");
  if (!draft.empty()) {
    if (draft != "editor") {
      std::fprintf(stderr, "error: the page address: ?draft=%s: the only draft is 'editor'\n", draft.c_str());
      return false;
    }
    options.levelFile = kEditorDraftFile;
    options.memoryStore = true;
    return true;
  }
  const std::string level = PageAddress::Parameter("level");
  if (level.empty()) return true;
  const std::optional<std::filesystem::path> file = LevelFileLoader::FileOf(kDataDir, level);
  if (!file) {
    std::fprintf(stderr, "error: the page address: ?level=%s: no level of that name in %s (names such as first/01)\n",
                 level.c_str(), kDataDir);
    return false;
  }
  options.levelFile = file->string();
  return true;
}

// Sound through OpenAL on Web Audio (the page resumes it at the first touch), analytics, vibration.
// Each analytics line goes on to IndexedDB as soon as it is written, as each save does.
void InstallWebBackEnds(GameSession& session) {
  InstallSoundAndAnalytics(session, [] { WebStorage::Persist(); });
  session.engine().SetHaptics(std::make_unique<WebHaptics>());
  // Every save of the store goes on to IndexedDB.
  session.Store().SetAfterSave([] { WebStorage::Persist(); });
}

}  // namespace

// The presenter is built on the window, so window_ must stay declared before presenter_: members
// are constructed in declaration order.
WebApp::WebApp() : presenter_(window_) {}

WebApp::~WebApp() = default;

bool WebApp::Start() {
  std::string error;
  if (!window_.Open({}, error)) {
    std::fprintf(stderr, "curbside: %s\n", error.c_str());
    return false;
  }
  LaunchOptions options;
  // A bad level name stops the start while session_ is still null, so later calls from the page
  // find no game.
  if (!PageOptions(options)) return false;
  session_ = std::make_unique<GameSession>(options);
  DataErrors errors;
  // Boot runs this callback before the scene's components wake, so they find the back ends, the
  // screen size and the safe area in place. The reason for a false return goes into bootErrors,
  // which is printed below.
  const bool booted = session_->Boot(errors, [&](GameSession& s, DataErrors& bootErrors) {
    InstallWebBackEnds(s);
    window_.UpdateScreen(s.engine());
    PageSafeArea::Apply(s.engine().screen(), PageSafeArea::Read());
    // The phone's own notch and corners are there: nothing is painted over them.
    presenter_.SetPaintsBezel(false);
    if (presenter_.Initialise(error)) return true;
    bootErrors.Add("renderer: " + error);
    return false;
  });
  if (!booted) {
    PrintErrors(errors);
    return false;
  }
  Engine& engine = session_->engine();
  // Made only after a successful boot, which is why CellPoint tests targets_ and not session_.
  targets_ = std::make_unique<GameScriptTargets>(engine);
  // Turning the phone resizes the canvas: the window reports the new size, which is the
  // screen change; the safe area follows it in the same frame.
  engine.SetInputHook([this] { ReadPage(); });
  // Draw time is a running total that Frame reads before and after its step: 40 ms before and 46
  // ms after make 6 ms for that frame.
  engine.SetDrawHook([this] {
    const double startMs = emscripten_get_now();
    presenter_.DrawFrame(session_->engine());
    stats_.drawMs += emscripten_get_now() - startMs;
  });
  return true;
}

void WebApp::ReadPage() {
  Engine& engine = session_->engine();
  window_.PumpEvents(engine);
  PageSafeArea::Apply(engine.screen(), PageSafeArea::Read());
  // A CSS pixel is the page's point: 160 of them to the inch, as the game counts density.
  engine.screen().SetDpi(160.0f * static_cast<float>(emscripten_get_device_pixel_ratio()));
}

void WebApp::Frame(double nowSeconds) {
  if (!session_) return;
  Engine& engine = session_->engine();
  // No value means that the game skips this animation frame. Nothing below runs then, so the
  // script and the bot step only on frames the game takes.
  const std::optional<double> seconds = gate_.Offer(nowSeconds, engine.quality().TargetFrameRate());
  if (!seconds) return;
  // Dropping the finished script is what makes ScriptRunning false for the page.
  if (script_ && !script_->BeforeFrame(engine, *targets_)) script_.reset();
  if (bot_ && !bot_->BeforeFrame()) {
    std::printf("%s\n", bot_->Summary(engine.time().PreciseUnscaledTime()).c_str());
    bot_.reset();
  }
  // The clock starts after the script and bot steps, so their time is not part of the frame's.
  const double startMs = emscripten_get_now();
  const double navigationStartMs = WebNavBackend::MillisecondsInside();
  const double drawBeforeMs = stats_.drawMs;
  session_->Frame(*seconds);
  ++framesRun_;
  const double frameMs = emscripten_get_now() - startMs;
  ++stats_.frames;
  stats_.totalMs += frameMs;
  stats_.longestMs = std::max(stats_.longestMs, frameMs);
  const double navigationMs = WebNavBackend::MillisecondsInside() - navigationStartMs;
  stats_.navigationMs += navigationMs;
  // The totals go on counting, but the lists stop at kKeptFrames so that they cannot grow without
  // end: after 4000 unread frames `frames` is 4000 and each list holds 3600. The three lists grow
  // together, so one index means the same frame in each.
  if (stats_.frameMs.size() < kKeptFrames) {
    stats_.frameMs.push_back(frameMs);
    stats_.frameNavigationMs.push_back(navigationMs);
    stats_.frameDrawMs.push_back(stats_.drawMs - drawBeforeMs);
  }
}

std::string WebApp::ScreenState() {
  // The text null is valid JSON, so the page can parse the reply with or without a game.
  if (!session_) return "null";
  const Screen& screen = session_->engine().screen();
  const PixelRect safe = screen.SafeArea();
  return nlohmann::json{{"width", screen.Width()},
                        {"height", screen.Height()},
                        {"orientation", std::string(EnumName(screen.Orientation()))},
                        {"safe_area", {{"x", safe.x}, {"y", safe.y}, {"width", safe.width}, {"height", safe.height}}}}
      .dump();
}

std::string WebApp::TakeFrameStats() {
  if (!session_) return "null";
  const QualitySettings& quality = session_->engine().quality();
  const nlohmann::json json{{"quality", quality.Level()},
                            {"render_interval", quality.RenderFrameInterval()},
                            {"frames", stats_.frames},
                            {"total_ms", stats_.totalMs},
                            {"longest_ms", stats_.longestMs},
                            {"navigation_ms", stats_.navigationMs},
                            {"draw_ms", stats_.drawMs},
                            {"frame_ms", stats_.frameMs},
                            {"frame_navigation_ms", stats_.frameNavigationMs},
                            {"frame_draw_ms", stats_.frameDrawMs}};
  // The figures are already copied into the JSON, so the next count starts from zero here;
  // framesRun_ is separate and keeps its total.
  stats_ = {};
  return json.dump();
}

std::string WebApp::DumpState() {
  if (!session_) return "null";
  return CaptureState(session_->engine()).dump();
}

std::string WebApp::RunScript(const std::string& text) {
  if (!session_) return "the game has not started";
  std::vector<ScriptAction> actions;
  DataErrors errors;
  // Parsing comes before script_ is touched, so a text with errors leaves a script under way
  // running.
  if (!ParseScript(text, "script", actions, errors)) {
    std::string message;
    for (const auto& m : errors.Messages()) message += m + "\n";
    return message;
  }
  // The script ends with its last action: the page decides what comes after.
  script_.emplace(std::move(actions), 0.0);
  return {};
}

void WebApp::StartBot() {
  // A second call replaces a bot under way with a fresh one.
  if (session_) bot_.emplace(session_->engine(), /*keepPlaying=*/false);
}

std::string WebApp::ButtonPoint(const std::string& operation) {
  if (!session_) return "null";
  Button* button = session_->engine().eventSystem().FindButton(operation);
  RectTransform* rect = button ? button->gameObject().GetComponent<RectTransform>() : nullptr;
  // Covers both a button that was not found and one without a RectTransform.
  if (!rect) return "null";
  return PointJson(rect->ScreenRect().Center()).dump();
}

std::string WebApp::CellPoint(int x, int y) {
  if (!targets_) return "null";
  return PointJson(targets_->ScreenPointOfCell(x, y)).dump();
}

std::string WebApp::PickablePoints() {
  // Created before the session test, so the reply is a list in either case, [] when there is no
  // game.
  nlohmann::json points = nlohmann::json::array();
  if (!session_) return points.dump();
  BoardView board(session_->engine());
  for (ItemContainer* stack : board.PickableStacks()) {
    // A stack without a screen point is left out, so the list can be shorter than the set of
    // pickable stacks.
    if (auto point = board.ScreenPointOf(*stack)) points.push_back(PointJson(point));
  }
  return points.dump();
}

bool WebApp::BoardQuiet() { return session_ && BoardView(session_->engine()).IsQuiet(); }

nlohmann::json WebApp::PointJson(std::optional<glm::vec2> point) {
  // An empty point becomes JSON null before session_ is read; with a point, the caller must have
  // made sure there is a session. The screen's size goes along so the page can scale: x 300 of
  // width 600 is halfway across.
  if (!point) return nullptr;
  const Screen& screen = session_->engine().screen();
  return {{"x", point->x}, {"y", point->y}, {"width", screen.Width()}, {"height", screen.Height()}};
}

}  // namespace curbside
