/*
 * Turns a preset into a list of millisecond times and hands it to navigator.vibrate through the
 * wasm heap. Initialise must come before any vibration, and Release stops what plays and closes
 * the gate again. Neither asks whether the browser can vibrate, as the JavaScript helper tests
 * that on each call and then does nothing.
 */
#include "platform/web/WebHaptics.h"

#include <emscripten.h>

#include <vector>

#include "platform/haptics/VibrationPattern.h"

namespace curbside {

namespace {

constexpr int kDefaultVibrationMs = 500;

// clang-format off
EM_JS(int, curbside_can_vibrate, (), {
  return typeof navigator !== 'undefined' && typeof navigator.vibrate === 'function' ? 1 : 0;
});

// `count` ints at `pattern` (a wasm heap address); an empty pattern stops what plays.
EM_JS(void, curbside_vibrate, (const int* pattern, int count), {
  if (typeof navigator === 'undefined' || typeof navigator.vibrate !== 'function') return;
  const ms = Array.from(HEAP32.subarray(pattern >> 2, (pattern >> 2) + count));
  try { navigator.vibrate(ms.length ? ms : 0); } catch (e) {}
});
// clang-format on

void Vibrate(const std::vector<int>& pattern) { curbside_vibrate(pattern.data(), static_cast<int>(pattern.size())); }

}  // namespace

bool WebHaptics::Initialise() {
  initialised_ = true;
  return true;
}

void WebHaptics::Release() {
  // The empty list reaches the browser as vibrate(0), which stops the motor.
  if (initialised_) Vibrate({});
  initialised_ = false;
}

bool WebHaptics::IsSupported() const { return curbside_can_vibrate() != 0; }

void WebHaptics::Play(HapticPreset preset) {
  if (!CanPlayPresets()) return;
  const std::vector<int> pattern = VibrationPattern(PatternFor(preset), OutputLevel());
  // An empty pattern is dropped here, since sending it would cut off the vibration under way.
  if (!pattern.empty()) Vibrate(pattern);
}

void WebHaptics::DefaultVibration() {
  if (initialised_) Vibrate({kDefaultVibrationMs});
}

}  // namespace curbside
