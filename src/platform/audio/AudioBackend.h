#pragma once
#include <cstddef>
#include <deque>
#include <string>

#include "platform/audio/AudioClip.h"

namespace curbside {

// Where sounds go: a device, or nothing (headless). Every back end keeps a history of the plays it
// started, so tests and debug overlays can read what was heard.
class AudioBackend {
 public:
  struct PlayRecord {
    std::string clip;          // the clip's name
    float pitch = 1.0f;        // playback-rate factor (2 = an octave up)
    float gain = 1.0f;         // the request's own linear gain, after clamping
    float outputGain = 1.0f;   // linear output gain (the mixer's) when it started
    double time = 0.0;         // seconds on the back end's clock
  };

  virtual ~AudioBackend() = default;
  AudioBackend(const AudioBackend&) = delete;
  AudioBackend& operator=(const AudioBackend&) = delete;

  // Starts `clip` once, on top of whatever already plays. pitch: > 0, finite; gain: linear,
  // clamped to [0, 1]. False, and nothing recorded, for an empty clip, a bad pitch or gain, or
  // when the device refuses.
  bool Play(const AudioClip& clip, float pitch, float gain);

  // Linear gain on everything, sounds already under way included. [Limit: >= 0; others ignored]
  void SetOutputGain(float gain);
  float OutputGain() const { return outputGain_; }

  // Advances the clock by real seconds; the frame loop calls it once a frame. [Limit: >= 0]
  void Update(float deltaSeconds);
  double Time() const { return time_; }  // seconds

  // Plays started so far, oldest first; only the newest ones when the back end caps its history.
  const std::deque<PlayRecord>& Played() const { return played_; }
  void ClearPlayed() { played_.clear(); }

 protected:
  // historyLimit: how many records to keep; 0 keeps all.
  explicit AudioBackend(std::size_t historyLimit);

  // Arguments are already checked; true when the sound started.
  virtual bool Start(const AudioClip& clip, float pitch, float gain) = 0;
  virtual void ApplyOutputGain(float gain) = 0;
  virtual void Advance(float deltaSeconds) = 0;

 private:
  void Record(const AudioClip& clip, float pitch, float gain);

  std::deque<PlayRecord> played_;
  std::size_t historyLimit_ = 0;
  float outputGain_ = 1.0f;
  double time_ = 0.0;
};

}  // namespace curbside
