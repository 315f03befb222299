#include "app/WindowedApp.h"

#include <cstdio>
#include <memory>

#include "app/BotRun.h"
#include "app/GameSession.h"
#include "app/PlayRecorder.h"
#include "app/RecordedRun.h"
#include "app/ReplayPlayer.h"
#include "app/ScriptRunner.h"
#include "app/SoundAndAnalytics.h"
#include "app/StateDump.h"
#include "app/WindowedScriptTargets.h"
#include "platform/desktop/FramePacer.h"
#include "platform/desktop/SdlRumbleHaptics.h"
#include "platform/desktop/SdlWindow.h"
#include "platform/desktop/WindowPresenter.h"

namespace curbside {

namespace {

void PrintDataErrors(const DataErrors& errors) {
  for (const auto& m : errors.Messages()) std::fprintf(stderr, "error: %s\n", m.c_str());
}

// Sound, analytics, and rumble on a game controller.
void InstallDesktopBackEnds(GameSession& session) {
  InstallSoundAndAnalytics(session);
  session.engine().SetHaptics(std::make_unique<SdlRumbleHaptics>());
}

// The --screenshot option: the last frame shown, however the run ends (script, escape, window).
bool WriteExitScreenshot(const std::string& file, const WindowPresenter& presenter) {
  if (file.empty()) return true;
  std::string error;
  if (presenter.SaveScreenshot(file, error)) return true;
  std::fprintf(stderr, "error: --screenshot: %s\n", error.c_str());
  return false;
}

// How a replay shown in the window went: closed early, the same play (status kept) or another (3).
int ReportReplay(ReplayPlayer& player, Engine& engine, const Replay& replay, const LaunchOptions& given, int status) {
  if (engine.QuitRequested() && player.Divergence().empty() && player.PlayFrame() < replay.frames) {
    std::printf("Replay: closed at frame %lld of %lld\n", static_cast<long long>(player.PlayFrame()),
                static_cast<long long>(replay.frames));
    return status;
  }
  return RecordedRun::Report(player, engine, replay, given, status);
}

}  // namespace

bool WindowedAvailable(std::string& why) { return SdlWindow::VideoAvailable(why); }

std::optional<int> RunWindowed(const LaunchOptions& given) {
  DataErrors errors;
  std::string error;
  // A replay brings its own seed, saved records, device and level.
  Replay replay;
  const bool replaying = !given.replayFile.empty();
  if (replaying && !RecordedRun::Load(given.replayFile, replay, error)) {
    std::fprintf(stderr, "error: %s\n", error.c_str());
    return 2;
  }
  const LaunchOptions options = replaying ? RecordedRun::OptionsFor(given, replay) : given;
  std::vector<ScriptAction> actions;
  if (!options.scriptFile.empty() && !LoadScriptFile(options.scriptFile, actions, errors)) {
    PrintDataErrors(errors);
    return 2;
  }
  SdlWindow window;
  if (!window.Open({}, error)) {
    std::fprintf(stderr, "curbside: %s\n", error.c_str());
    return std::nullopt;
  }
  WindowPresenter presenter(window);
  GameSession session(options);
  // With --device (or a replay's device) the screen is that device's; otherwise the window's.
  const bool screenFollowsWindow = options.device.empty() && !options.deviceProfile;
  const bool recording = !options.recordFile.empty();
  Replay header;
  // Back ends and programs are ready before the scene's first component wakes up.
  const bool booted = session.Boot(errors, [&](GameSession& s, DataErrors& bootErrors) {
    InstallDesktopBackEnds(s);
    if (screenFollowsWindow) window.UpdateScreen(s.engine());
    if (replaying && !RecordedRun::Prepare(s, replay, given.replayFile, bootErrors)) return false;
    if (recording) header = RecordedRun::Header(s, options.dt);
    if (presenter.Initialise(error)) return true;
    bootErrors.Add("renderer: " + error);
    return false;
  });
  if (!booted) {
    PrintDataErrors(errors);
    return 1;
  }

  Engine& engine = session.engine();
  window.SetScreenFollowsWindow(screenFollowsWindow);
  auto fitWindowToDevice = [&] { window.FitTo({session.Device().width, session.Device().height}); };
  if (!screenFollowsWindow) fitWindowToDevice();
  std::optional<ReplayPlayer> player;
  if (replaying) player.emplace(engine, replay, /*compare=*/given.levelFile.empty());
  engine.SetInputHook([&] {
    const bool rotate = window.PumpEvents(engine).rotateDevice;
    // A replay plays its recorded input only; turning the device would change the play.
    if (player) {
      player->FeedInput();
      return;
    }
    if (!rotate) return;
    session.RotateDevice();
    fitWindowToDevice();
  });
  engine.SetDrawHook([&] { presenter.DrawFrame(engine); });
  PlayRecorder recorder(engine);
  if (recording) recorder.Start(std::move(header));
  WindowedScriptTargets targets(engine, presenter);
  ScriptRunner runner(std::move(actions), options.seconds);
  const bool scripted = !options.scriptFile.empty();
  // Without --seconds the bot is a demo that plays on; with it, one level as in the headless run.
  const bool demo = options.bot && !options.secondsGiven;
  BotRun bot(engine, demo, options.Bot());
  // A recorded or replayed game steps by the fixed frame step, so it plays the same again.
  const bool fixedStep = recording || replaying;
  FramePacer pacer;
  while (!engine.QuitRequested()) {
    pacer.SetTargetFrameRate(engine.quality().TargetFrameRate());
    const double seconds = pacer.WaitForNextFrame();
    if (player) {
      if (!player->BeforeFrame()) break;
    } else if (options.bot) {
      if (!bot.BeforeFrame() || (!demo && engine.time().PreciseUnscaledTime() >= options.seconds)) break;
    } else if (scripted && !runner.BeforeFrame(engine, targets)) {
      break;
    }
    session.Frame(fixedStep ? options.dt : seconds);
    recorder.AfterFrame();
    if (player && !player->AfterFrame()) break;
  }
  if (options.bot && !player) std::printf("%s\n", bot.Summary(engine.time().PreciseUnscaledTime()).c_str());

  int status = WriteExitScreenshot(options.screenshotFile, presenter) ? 0 : 1;
  if (!options.dumpStateFile.empty() && !WriteStateFile(engine, options.dumpStateFile, error)) {
    std::fprintf(stderr, "error: %s\n", error.c_str());
    status = 1;
  }
  if (player) status = ReportReplay(*player, engine, replay, given, status);
  if (recorder.Recording() && !RecordedRun::Write(options.recordFile, recorder.Finish(ReplayPlayer::OutcomeOf(engine)), error)) {
    std::fprintf(stderr, "error: %s\n", error.c_str());
    status = 1;
  }
  // The scene may still draw while it unloads; nothing must reach the window by then.
  engine.SetDrawHook({});
  engine.SetInputHook({});
  return status;
}

}  // namespace curbside
