#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "platform/routines/Routine.h"
#include "platform/scene/Object.h"

namespace curbside {

class Component;
class Time;

// Runs the routines and delayed calls of every component. A wait registered in frame F is never
// satisfied before frame F + 1; timed waits end at the first frame whose clock has reached
// start + seconds.
class RoutineScheduler {
 public:
  explicit RoutineScheduler(const Time& time) : time_(time) {}

  // owner may be null: the routine then runs until it ends.
  void Start(Component* owner, Routine routine);
  void StopAllOf(const Component* owner);
  void Invoke(Component* owner, std::function<void()> fn, float seconds);
  void CancelInvokes(const Component* owner);

  // Frame stage 5: routines, then delayed calls.
  void Step();

  std::size_t RunningCount() const;
  void Clear();

 private:
  struct Entry {
    Ref<Component> owner;
    bool ownerless = false;
    Routine routine;
    std::int64_t frame = 0;  // frame in which its current wait began
    double waitStart = 0.0;  // scaled or unscaled clock at that moment
    bool stopped = false;
  };
  struct DelayedCall {
    Ref<Component> owner;
    bool ownerless = false;
    std::function<void()> fn;
    std::int64_t frame = 0;
    double fireAt = 0.0;
    bool cancelled = false;
  };

  bool OwnerGone(const Entry& e) const;
  bool WaitIsOver(Entry& e) const;
  void RecordWait(Entry& e) const;
  void RunDelayedCalls();

  const Time& time_;
  std::vector<std::unique_ptr<Entry>> entries_;
  std::vector<std::unique_ptr<DelayedCall>> calls_;
};

}  // namespace curbside
