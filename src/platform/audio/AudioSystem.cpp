/*
 * Joins the clip table, the mixer and the back end. The mixer knows nothing of the back end, so a
 * new volume gets there only through ApplyMixer, which runs at construction, before each play and
 * in each Update. Both Play overloads end in the same back-end call; the one taking a name looks
 * the clip up first.
 */
#include "platform/audio/AudioSystem.h"

#include <cassert>

namespace curbside {

AudioSystem::AudioSystem(std::unique_ptr<AudioBackend> backend) : backend_(std::move(backend)) {
  assert(backend_);
  ApplyMixer();
}

bool AudioSystem::AddClip(AudioClip clip) {
  // Taken out before the emplace, whose arguments may be evaluated in either order and one of
  // which moves the clip away.
  std::string name = clip.Name();
  return clips_.emplace(std::move(name), std::make_shared<const AudioClip>(std::move(clip))).second;
}

std::shared_ptr<const AudioClip> AudioSystem::FindClip(std::string_view name) const {
  auto it = clips_.find(name);
  return it == clips_.end() ? nullptr : it->second;
}

std::vector<std::string> AudioSystem::ClipNames() const {
  std::vector<std::string> names;
  for (const auto& [name, clip] : clips_) names.push_back(name);
  return names;
}

bool AudioSystem::Play(const AudioClip& clip, float pitch, float gain) {
  // A fade may have moved the mixer since the last frame; the new sound starts at today's level.
  ApplyMixer();
  return backend_->Play(clip, pitch, gain);
}

bool AudioSystem::Play(std::string_view clipName, float pitch, float gain) {
  auto clip = FindClip(clipName);
  return clip && Play(*clip, pitch, gain);
}

void AudioSystem::Update(float deltaSeconds) {
  ApplyMixer();
  backend_->Update(deltaSeconds);
}

void AudioSystem::ApplyMixer() {
  float gain = mixer_.OutputGain();
  if (gain != backend_->OutputGain()) backend_->SetOutputGain(gain);
}

}  // namespace curbside
