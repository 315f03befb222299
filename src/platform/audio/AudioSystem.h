#pragma once
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioMixer.h"

namespace curbside {

// What game code sees of audio: the clips by name, the effects mixer and one back end. Sources
// play through here, so the mixer's "FXVolume" applies to every sound.
class AudioSystem {
 public:
  // Takes ownership of the back end. [Limit: not null]
  explicit AudioSystem(std::unique_ptr<AudioBackend> backend);

  // Adds a clip under its own name; false, and nothing changes, when the name is taken.
  bool AddClip(AudioClip clip);
  // The clip with that name, shared with the system; null when there is none.
  std::shared_ptr<const AudioClip> FindClip(std::string_view name) const;
  std::vector<std::string> ClipNames() const;  // sorted

  AudioMixer& Mixer() { return mixer_; }
  const AudioMixer& Mixer() const { return mixer_; }
  AudioBackend& Backend() { return *backend_; }
  const AudioBackend& Backend() const { return *backend_; }

  // Starts a clip once at the mixer's current volume; limits as AudioBackend::Play.
  bool Play(const AudioClip& clip, float pitch = 1.0f, float gain = 1.0f);
  // Same, by name; false for an unknown name.
  bool Play(std::string_view clipName, float pitch = 1.0f, float gain = 1.0f);

  // Applies mixer changes to sounds under way and advances the back end. Once a frame, real seconds.
  void Update(float deltaSeconds);

 private:
  void ApplyMixer();

  std::unique_ptr<AudioBackend> backend_;
  AudioMixer mixer_;
  std::map<std::string, std::shared_ptr<const AudioClip>, std::less<>> clips_;
};

}  // namespace curbside
