#pragma once
#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace curbside {

// The effects mixer: named float parameters exposed for game code. It always exposes "FXVolume",
// the effects volume in dB (0 full volume, -80 silence, default 0), which sets the output gain.
class AudioMixer {
 public:
  static constexpr std::string_view FxVolume = "FXVolume";
  static constexpr float SilenceDb = -80.0f;  // at or below this the output is silent

  AudioMixer();

  // Adds a parameter; false, and nothing changes, when the name is already exposed.
  bool Expose(std::string name, float value);
  // Reads a parameter into `value`; false, `value` untouched, for an unknown name.
  bool GetFloat(std::string_view name, float& value) const;
  // Writes a parameter; false, nothing changes, for an unknown name or a value that is not finite.
  bool SetFloat(std::string_view name, float value);

  // Linear gain from "FXVolume": 10^(dB/20), and exactly 0 at or below SilenceDb.
  float OutputGain() const;

  static float DbToGain(float db);    // 10^(db/20), no floor
  static float GainToDb(float gain);  // 20 log10(gain), gain floored at 0.0001 so never below -80 dB

 private:
  std::map<std::string, float, std::less<>> parameters_;
};

}  // namespace curbside
