#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "app/Replay.h"

namespace curbside {

class Engine;
class SettingsStore;

// Records a play as it happens: every input event the engine takes and every button press by
// operation, each with its frame, and the state's digest after every frame that took an input,
// every kCheckpointFrames frames and at the end. Listens to the engine's input and event system
// from Start until Finish or destruction.
class PlayRecorder {
 public:
  static constexpr std::int64_t kCheckpointFrames = 60;

  explicit PlayRecorder(Engine& engine) : engine_(engine) {}
  ~PlayRecorder();
  PlayRecorder(const PlayRecorder&) = delete;
  PlayRecorder& operator=(const PlayRecorder&) = delete;

  // Starts a play at the current frame with the play's level, seed, records, device and step
  // already in `header` (inputs, checkpoints and the end are filled in here).
  void Start(Replay header);
  // Call after every frame of the play.
  void AfterFrame();
  // Stops listening; the replay with its outcome and final digest.
  Replay Finish(const std::string& outcome);

  // Called with each input as it is recorded (a simulation worker passes them on at once, so a
  // crash still leaves the inputs behind).
  void SetInputListener(std::function<void(const ReplayInput&)> listener) { listener_ = std::move(listener); }
  // Frames since the play started.
  std::int64_t PlayFrame() const;
  bool Recording() const { return recording_; }

  // The settings store's entries, as a replay keeps them.
  static std::map<std::string, nlohmann::json> RecordsOf(const SettingsStore& store);

 private:
  void Add(ReplayInput input);
  void StopListening();

  Engine& engine_;
  Replay replay_;
  std::int64_t startFrame_ = 0;
  std::int64_t inputFrame_ = -1;  // the last frame that took an input
  bool recording_ = false;
  std::function<void(const ReplayInput&)> listener_;
};

}  // namespace curbside
