/*
 * Plays clips through OpenAL on a fixed pool of sources, either on a sound device or on a loopback
 * device that mixes into memory. Open tries the real device first and turns to OpenLoopback when
 * that fails; both paths need CreateVoices to yield at least one source. Start gets the clip's
 * buffer from BufferFor, takes a source from PickVoice and sets it playing. A set renderSamples_
 * marks the loopback device, where sounds progress only as Advance or RenderLoopback pulls the
 * mix.
 */
#include "platform/desktop/OpenAlAudioBackend.h"

#ifndef __EMSCRIPTEN__
#include <AL/alext.h>
#endif

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"

namespace curbside {

namespace {

// Longest stretch Advance renders at once; after a stall, older audio is not worth mixing.
constexpr float kMaxAdvanceSeconds = 0.25f;

void SetError(std::string* error, std::string text) {
  if (error) *error = std::move(text);
}

// Clamping before scaling makes loud samples saturate instead of overflowing 16 bits: 1.5 becomes
// 32767, -1 becomes -32767 and 0.5 becomes 16384 (16383.5 rounded).
std::vector<std::int16_t> ToPcm16(std::span<const float> samples) {
  std::vector<std::int16_t> pcm(samples.size());
  for (std::size_t i = 0; i < samples.size(); ++i)
    pcm[i] = static_cast<std::int16_t>(std::lround(std::clamp(samples[i], -1.0f, 1.0f) * 32767.0f));
  return pcm;
}

}  // namespace

OpenAlAudioBackend::OpenAlAudioBackend(ALCdevice* device, ALCcontext* context, std::size_t historyLimit)
    : AudioBackend(historyLimit), device_(device), context_(context) {}

std::unique_ptr<OpenAlAudioBackend> OpenAlAudioBackend::Open(const Options& options, std::string* error) {
  if (options.loopbackOnly) return OpenLoopback(options, error);

  // A null name asks OpenAL for its default device.
  const char* name = options.deviceName.empty() ? nullptr : options.deviceName.c_str();
  std::string shown = options.deviceName.empty() ? "the default output" : "'" + options.deviceName + "'";
  if (ALCdevice* device = alcOpenDevice(name)) {
    if (ALCcontext* context = alcCreateContext(device, nullptr)) {
      // From here the backend owns device and context, so dropping it on a failure releases both.
      std::unique_ptr<OpenAlAudioBackend> backend(new OpenAlAudioBackend(device, context, options.historyLimit));
      if (backend->CreateVoices(options.voices)) return backend;
      // Its destructor closes the device; fall through to the loopback device.
    } else {
      // No backend exists yet to own the device, so it is closed by hand.
      alcCloseDevice(device);
    }
  }

  auto backend = OpenLoopback(options, error);
  if (!backend) return nullptr;
  backend->warning_ = "Audio: cannot open " + shown + "; sound plays silently";
  Debug::LogWarning(backend->warning_);
  return backend;
}

std::unique_ptr<OpenAlAudioBackend> OpenAlAudioBackend::OpenLoopback(const Options& options, std::string* error) {
#ifdef __EMSCRIPTEN__
  // The browser's OpenAL (on Web Audio) has no loopback device.
  (void)options;
  SetError(error, "Audio: no sound device, and the browser's OpenAL has no loopback device");
  return nullptr;
#else
  if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) {
    SetError(error, "Audio: no sound device and no ALC_SOFT_loopback in this OpenAL");
    return nullptr;
  }
  auto openLoopback =
      reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
  auto formatSupported =
      reinterpret_cast<LPALCISRENDERFORMATSUPPORTEDSOFT>(alcGetProcAddress(nullptr, "alcIsRenderFormatSupportedSOFT"));
  auto render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
  // Any of the three entry points may come back null, so none is called before all are known.
  ALCdevice* device = openLoopback && formatSupported && render ? openLoopback(nullptr) : nullptr;
  if (!device) {
    SetError(error, "Audio: cannot open the OpenAL loopback device");
    return nullptr;
  }
  int rate = options.loopbackRate > 0 ? options.loopbackRate : 44100;
  if (!formatSupported(device, rate, ALC_STEREO_SOFT, ALC_FLOAT_SOFT)) {
    alcCloseDevice(device);
    SetError(error, "Audio: the loopback device cannot mix stereo float at " + std::to_string(rate) + " Hz");
    return nullptr;
  }
  // The context has to use the format just checked, since RenderLoopback passes a buffer of
  // interleaved stereo floats. The 0 ends the list.
  const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT,
                               ALC_FREQUENCY, rate, 0};
  ALCcontext* context = alcCreateContext(device, attributes);
  if (!context) {
    alcCloseDevice(device);
    SetError(error, "Audio: cannot create a context on the loopback device");
    return nullptr;
  }
  std::unique_ptr<OpenAlAudioBackend> backend(new OpenAlAudioBackend(device, context, options.historyLimit));
  // Setting this turns the object into a loopback backend: IsLoopback, RenderLoopback and Advance
  // all test it.
  backend->renderSamples_ = render;
  backend->loopbackRate_ = rate;
  if (!backend->CreateVoices(options.voices)) {
    SetError(error, "Audio: cannot create sources on the loopback device");
    return nullptr;
  }
  return backend;
#endif
}

OpenAlAudioBackend::~OpenAlAudioBackend() {
  // Teardown runs from the inside out. Sources go before buffers, because OpenAL refuses to delete
  // a buffer still attached to a source, and the context is released before it is destroyed, with
  // the device last.
  MakeCurrent();
  for (Voice& v : voices_) {
    alSourceStop(v.source);
    alDeleteSources(1, &v.source);
  }
  for (auto& [id, buffer] : buffers_) alDeleteBuffers(1, &buffer);
  if (alcGetCurrentContext() == context_) alcMakeContextCurrent(nullptr);
  alcDestroyContext(context_);
  alcCloseDevice(device_);
}

bool OpenAlAudioBackend::CreateVoices(int count) {
  MakeCurrent();
  // Clears any older error, so that the first check in the loop reports on alGenSources alone.
  alGetError();
  // A count of zero or less still tries for one source, as PickVoice needs a pool that is not
  // empty.
  for (int i = 0; i < std::max(count, 1); ++i) {
    ALuint source = 0;
    alGenSources(1, &source);
    if (alGetError() != AL_NO_ERROR) break;  // the device has fewer sources than asked; use those
    // Effects are not placed in space: no panning, no distance falloff.
    alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(source, AL_POSITION, 0.0f, 0.0f, 0.0f);
    alSourcef(source, AL_ROLLOFF_FACTOR, 0.0f);
    voices_.push_back({source, 0});
  }
  return !voices_.empty();
}

void OpenAlAudioBackend::MakeCurrent() const {
  // The current context is shared by the whole process, so another backend may have replaced it
  // since the last call.
  if (alcGetCurrentContext() != context_) alcMakeContextCurrent(context_);
}

int OpenAlAudioBackend::ActiveVoices() const {
  MakeCurrent();
  int playing = 0;
  for (const Voice& v : voices_) {
    ALint state = AL_STOPPED;
    alGetSourcei(v.source, AL_SOURCE_STATE, &state);
    playing += state == AL_PLAYING ? 1 : 0;
  }
  return playing;
}

bool OpenAlAudioBackend::RenderLoopback(std::span<float> stereo) {
  if (!renderSamples_ || stereo.size() % 2 != 0) return false;
  MakeCurrent();
  // OpenAL counts frames, not floats: a span of 512 floats is 256 left and right pairs.
  renderSamples_(device_, stereo.data(), static_cast<ALCsizei>(stereo.size() / 2));
  return true;
}

bool OpenAlAudioBackend::Start(const AudioClip& clip, float pitch, float gain) {
  MakeCurrent();
  ALuint buffer = BufferFor(clip);
  if (buffer == 0) return false;
  Voice& voice = PickVoice();
  alGetError();
  // The picked source may still be playing an older sound, and OpenAL rejects a new buffer on a
  // source that is playing or paused.
  alSourceStop(voice.source);
  alSourcei(voice.source, AL_BUFFER, static_cast<ALint>(buffer));
  alSourcef(voice.source, AL_PITCH, pitch);
  alSourcef(voice.source, AL_GAIN, gain);
  alSourcePlay(voice.source);
  if (alGetError() != AL_NO_ERROR) return false;
  // Only successful starts are numbered, from 1 up, which gives PickVoice the order of age.
  voice.startedAt = ++plays_;
  return true;
}

void OpenAlAudioBackend::ApplyOutputGain(float gain) {
  MakeCurrent();
  alListenerf(AL_GAIN, gain);
}

void OpenAlAudioBackend::Advance(float deltaSeconds) {
  if (!renderSamples_ || deltaSeconds <= 0.0f) return;
  // At 44100 Hz a step of 0.125 s gives 5512 frames (5512.5 cut down), while a stall of 2 s is
  // capped to 0.25 s, or 11025 frames.
  auto frames = static_cast<std::size_t>(std::min(deltaSeconds, kMaxAdvanceSeconds) * loopbackRate_);
  scratch_.resize(frames * 2);
  RenderLoopback(scratch_);
}

// Relies on the caller having made the context current. Returns 0 when the upload fails; nothing
// is cached then, so the next play of the clip tries again.
ALuint OpenAlAudioBackend::BufferFor(const AudioClip& clip) {
  // The clip id alone is the key, so samples changed under the same id would not be uploaded
  // again.
  if (auto it = buffers_.find(clip.Id()); it != buffers_.end()) return it->second;
  std::vector<std::int16_t> pcm = ToPcm16(clip.Samples());
  alGetError();
  ALuint buffer = 0;
  alGenBuffers(1, &buffer);
  alBufferData(buffer, AL_FORMAT_MONO16, pcm.data(), static_cast<ALsizei>(pcm.size() * sizeof(std::int16_t)),
               clip.SampleRate());
  if (alGetError() != AL_NO_ERROR) {
    alDeleteBuffers(1, &buffer);
    return 0;
  }
  buffers_.emplace(clip.Id(), buffer);
  return buffer;
}

// Takes the first source that is not playing; if all are busy, the one with the lowest startedAt.
// With playing voices started at 7, 5 and 9, the second is taken and Start cuts its sound. The
// pool must not be empty, which CreateVoices ensures, and the context must be current.
OpenAlAudioBackend::Voice& OpenAlAudioBackend::PickVoice() {
  Voice* oldest = &voices_.front();
  for (Voice& v : voices_) {
    ALint state = AL_STOPPED;
    alGetSourcei(v.source, AL_SOURCE_STATE, &state);
    if (state != AL_PLAYING) return v;
    if (v.startedAt < oldest->startedAt) oldest = &v;
  }
  return *oldest;
}

}  // namespace curbside
