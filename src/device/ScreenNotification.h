#pragma once
#include <functional>
#include <vector>

namespace curbside {

// A parameterless notification that interface code subscribes to. Listeners are called in the
// order they were added; the list is walked as a snapshot, so a listener may add or remove
// listeners (its own included) while it runs.
class ScreenNotification {
 public:
  using Listener = std::function<void()>;

  // Returns the id RemoveListener takes. [Limit: ids are >= 1 and never reused]
  int AddListener(Listener listener);
  void RemoveListener(int id);
  void RemoveAllListeners() { listeners_.clear(); }
  int ListenerCount() const { return static_cast<int>(listeners_.size()); }

  void Invoke() const;

 private:
  struct Entry {
    int id;
    Listener listener;
  };
  std::vector<Entry> listeners_;
  int nextId_ = 1;
};

}  // namespace curbside
