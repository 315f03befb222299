#pragma once
#include <AL/al.h>
#include <AL/alc.h>

#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/audio/AudioBackend.h"

namespace curbside {

// Plays clips through OpenAL Soft: one buffer per clip, uploaded at its first play, and a pool
// of sources sized at open, so a new sound never cuts one that plays (until the pool is full;
// then the oldest sound gives way). The output gain is the listener gain.
//
// With no sound card OpenAL Soft does not fall back by itself, so Open uses its loopback device
// instead: play goes on silently, and the same device lets tests render the mix into memory.
// Each back end makes its own context current before it touches OpenAL.
class OpenAlAudioBackend final : public AudioBackend {
 public:
  struct Options {
    std::string deviceName = {};  // empty: the system's default output
    bool loopbackOnly = false;   // skip the real device (tests, headless rendering)
    int loopbackRate = 44100;    // Hz, loopback only
    int voices = 16;             // sources in the pool [Limit: >= 1]
    std::size_t historyLimit = 256;
  };

  // Opens the real device or, failing that, the loopback device; the fallback writes one
  // warning to the log, kept in Warning(). Null, with the reason in *error, when neither opens.
  static std::unique_ptr<OpenAlAudioBackend> Open(const Options& options, std::string* error = nullptr);
  ~OpenAlAudioBackend() override;

  bool IsLoopback() const { return renderSamples_ != nullptr; }
  // The fallback's warning line; empty when the real device opened or loopback was asked for.
  const std::string& Warning() const { return warning_; }
  int LoopbackRate() const { return loopbackRate_; }  // Hz
  int VoiceCount() const { return static_cast<int>(voices_.size()); }
  int ActiveVoices() const;  // sources playing now

  // Loopback only: mixes the next stereo.size() / 2 frames into `stereo` (interleaved left,
  // right floats). False, nothing written, on a real device or an odd size.
  bool RenderLoopback(std::span<float> stereo);

 protected:
  bool Start(const AudioClip& clip, float pitch, float gain) override;
  void ApplyOutputGain(float gain) override;
  // On the loopback device nothing pulls audio, so time stands still unless the mix is rendered:
  // render and drop it, so sounds end and free their sources.
  void Advance(float deltaSeconds) override;

 private:
  using RenderFn = void (*)(ALCdevice*, ALCvoid*, ALCsizei);
  struct Voice {
    ALuint source = 0;
    std::uint64_t startedAt = 0;  // play counter value when it started; the lowest is stolen first
  };

  OpenAlAudioBackend(ALCdevice* device, ALCcontext* context, std::size_t historyLimit);
  static std::unique_ptr<OpenAlAudioBackend> OpenLoopback(const Options& options, std::string* error);
  bool CreateVoices(int count);
  void MakeCurrent() const;
  ALuint BufferFor(const AudioClip& clip);
  Voice& PickVoice();

  ALCdevice* device_ = nullptr;
  ALCcontext* context_ = nullptr;
  RenderFn renderSamples_ = nullptr;  // set on the loopback device only
  int loopbackRate_ = 0;
  std::string warning_;
  std::vector<Voice> voices_;
  std::map<std::uint64_t, ALuint> buffers_;  // by clip id
  std::vector<float> scratch_;
  std::uint64_t plays_ = 0;
};

}  // namespace curbside
