/*
 * Collects a running play into a Replay. Start takes the header, empties its inputs and
 * checkpoints and sets two observers on the engine. Both feed Add, which notes the input's frame,
 * and AfterFrame uses that note to decide whether a frame gets a checkpoint. Finish removes the
 * observers, then fills in the end state and hands the replay over.
 */
#include "app/PlayRecorder.h"

#include "app/StateDigest.h"
#include "app/StateSummary.h"
#include "platform/core/SettingsStore.h"
#include "platform/engine/Engine.h"

namespace curbside {

PlayRecorder::~PlayRecorder() { StopListening(); }

std::int64_t PlayRecorder::PlayFrame() const { return engine_.time().FrameCount() - startFrame_; }

void PlayRecorder::Start(Replay header) {
  replay_ = std::move(header);
  replay_.inputs.clear();
  replay_.checkpoints.clear();
  startFrame_ = engine_.time().FrameCount();
  inputFrame_ = -1;
  recording_ = true;
  // Events are stamped when the frame takes them: the frame count has already moved on.
  engine_.input().SetFrameEventsObserver([this](const std::vector<Input::Event>& events) {
    for (const Input::Event& e : events) Add({PlayFrame(), e, {}});
  });
  // Presses happen between frames, just before the next one.
  engine_.eventSystem().SetPressObserver([this](const std::string& operation) {
    // With 4 frames played, a press is stamped 5, so AfterFrame finds it in inputFrame_ once frame
    // 5 is done and takes a checkpoint.
    Add({PlayFrame() + 1, std::nullopt, operation});
  });
}

void PlayRecorder::Add(ReplayInput input) {
  inputFrame_ = input.frame;
  // The listener gets the input first, because the push below moves it away.
  if (listener_) listener_(input);
  replay_.inputs.push_back(std::move(input));
}

void PlayRecorder::AfterFrame() {
  if (!recording_) return;
  const std::int64_t frame = PlayFrame();
  if (frame == inputFrame_ || frame % kCheckpointFrames == 0)
    replay_.checkpoints.push_back({frame, StateDigest(engine_, frame), StateSummary::Of(engine_).Json()});
}

Replay PlayRecorder::Finish(const std::string& outcome) {
  StopListening();
  replay_.frames = PlayFrame();
  replay_.outcome = outcome;
  replay_.digest = StateDigest(engine_, replay_.frames);
  replay_.finalState = StateSummary::Of(engine_).Json();
  // The last frame's checkpoint is the final digest itself.
  if (!replay_.checkpoints.empty() && replay_.checkpoints.back().frame == replay_.frames) replay_.checkpoints.pop_back();
  return std::move(replay_);
}

void PlayRecorder::StopListening() {
  if (!recording_) return;
  recording_ = false;
  engine_.input().SetFrameEventsObserver({});
  engine_.eventSystem().SetPressObserver({});
}

std::map<std::string, nlohmann::json> PlayRecorder::RecordsOf(const SettingsStore& store) {
  std::map<std::string, nlohmann::json> records;
  // Parses without exceptions: text that is not JSON gives a discarded value, which is no object,
  // so the result is an empty map.
  auto json = nlohmann::json::parse(store.ToJsonText(), nullptr, false);
  if (json.is_object())
    for (const auto& [key, value] : json.items()) records[key] = value;
  return records;
}

}  // namespace curbside
