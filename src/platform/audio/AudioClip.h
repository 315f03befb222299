#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace curbside {

// A named, immutable sound: mono float PCM. Copies share the identity of the original, so a back
// end can keep one device buffer per clip however often the clip is copied.
class AudioClip {
 public:
  // samples: mono PCM, clamped to [-1, 1] on entry; sampleRate: Hz, > 0.
  AudioClip(std::string name, std::vector<float> samples, int sampleRate);

  const std::string& Name() const { return name_; }
  std::span<const float> Samples() const { return samples_; }
  int SampleRate() const { return sampleRate_; }  // Hz
  float Length() const;                           // seconds
  bool Empty() const { return samples_.empty(); }
  // Process-unique, shared by copies. [Limit: > 0]
  std::uint64_t Id() const { return id_; }

 private:
  std::string name_;
  std::vector<float> samples_;
  int sampleRate_ = 0;
  std::uint64_t id_ = 0;
};

}  // namespace curbside
