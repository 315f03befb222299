/*
 * Plays haptic presets as game-controller rumble. Play and Update feed steps from the sequencer to
 * Send, which turns strengths from 0 to 1 into SDL motor values. Update has to be called
 * regularly, because it both moves a running pattern on and replaces an unplugged controller.
 */
#include "platform/desktop/SdlRumbleHaptics.h"

#include <SDL.h>

#include <algorithm>

namespace curbside {

namespace {

constexpr float kRescanSeconds = 1.0f;
constexpr Uint32 kDefaultVibrationMs = 500;

Uint16 MotorStrength(float strength) {
  // Clamping first keeps the cast in range; 0.5 gives 32767.5, cut to 32767.
  return static_cast<Uint16>(std::clamp(strength, 0.0f, 1.0f) * 0xFFFF);
}

}  // namespace

SdlRumbleHaptics::~SdlRumbleHaptics() { Release(); }

bool SdlRumbleHaptics::Initialise() {
  if (initialised_) return true;
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
    lastError_ = std::string("Haptics: cannot start SDL game controllers: ") + SDL_GetError();
    return false;
  }
  initialised_ = true;
  lastError_.clear();
  FindController();
  return true;
}

void SdlRumbleHaptics::Release() {
  if (!initialised_) return;
  // The controller is closed while the subsystem that owns it still runs.
  CloseController();
  SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  initialised_ = false;
}

bool SdlRumbleHaptics::IsVersionSupported() const {
  SDL_version linked;
  SDL_GetVersion(&linked);
  return SDL_VERSIONNUM(linked.major, linked.minor, linked.patch) >= SDL_VERSIONNUM(2, 0, 18);
}

bool SdlRumbleHaptics::IsSupported() const {
  return controller_ && SDL_GameControllerGetAttached(controller_) && SDL_GameControllerHasRumble(controller_);
}

void SdlRumbleHaptics::Play(HapticPreset preset) {
  if (!CanPlayPresets() || !IsSupported()) return;
  Send(sequencer_.Start(PatternFor(preset), OutputLevel()));
}

void SdlRumbleHaptics::DefaultVibration() {
  if (!initialised_ || !IsSupported()) return;
  // A pattern left running would have its next step replace this rumble, since SDL keeps only the
  // latest one.
  sequencer_.Stop();
  SDL_GameControllerRumble(controller_, 0xFFFF, 0xFFFF, kDefaultVibrationMs);
}

void SdlRumbleHaptics::Update(float deltaSeconds) {
  if (!initialised_) return;
  // Step 1: keep a controller: drop an unplugged one, look for a new one now and then.
  if (controller_ && !SDL_GameControllerGetAttached(controller_)) CloseController();
  if (!controller_) {
    secondsToRescan_ -= deltaSeconds;
    // The countdown starts at zero, so the first Update without a controller searches at once.
    if (secondsToRescan_ <= 0.0f) {
      secondsToRescan_ = kRescanSeconds;
      FindController();
    }
  }
  // Step 2: move the pattern on.
  if (auto step = sequencer_.Advance(deltaSeconds); step && controller_) Send(*step);
}

std::string SdlRumbleHaptics::ControllerName() const {
  const char* name = controller_ ? SDL_GameControllerName(controller_) : nullptr;
  return name ? name : "";
}

void SdlRumbleHaptics::FindController() {
  for (int i = 0; i < SDL_NumJoysticks() && !controller_; ++i) {
    if (!SDL_IsGameController(i)) continue;
    SDL_GameController* candidate = SDL_GameControllerOpen(i);
    if (candidate && SDL_GameControllerHasRumble(candidate)) {
      controller_ = candidate;
    } else if (candidate) {
      // Controllers without rumble are closed again, so just the chosen one stays open.
      SDL_GameControllerClose(candidate);
    }
  }
}

void SdlRumbleHaptics::CloseController() {
  // Also ends the pattern, so a controller found later does not start in its middle.
  sequencer_.Stop();
  if (!controller_) return;
  if (SDL_GameControllerGetAttached(controller_)) SDL_GameControllerRumble(controller_, 0, 0, 0);
  SDL_GameControllerClose(controller_);
  controller_ = nullptr;
}

void SdlRumbleHaptics::Send(const RumbleSequencer::Step& step) {
  // A negative duration would become a huge unsigned one, hence the floor of 0.
  SDL_GameControllerRumble(controller_, MotorStrength(step.low), MotorStrength(step.high),
                           static_cast<Uint32>(std::max(step.durationMs, 0)));
}

}  // namespace curbside
