/*
 * Stores each listener under an id from a rising counter; Invoke calls a copy of the list, so a
 * listener removed during a run is still called in it.
 */
#include "device/ScreenNotification.h"

#include <algorithm>

namespace curbside {

int ScreenNotification::AddListener(Listener listener) {
  listeners_.push_back({nextId_, std::move(listener)});
  return nextId_++;
}

void ScreenNotification::RemoveListener(int id) {
  std::erase_if(listeners_, [id](const Entry& e) { return e.id == id; });
}

void ScreenNotification::Invoke() const {
  const std::vector<Entry> snapshot = listeners_;
  for (const Entry& e : snapshot)
    if (e.listener) e.listener();
}

}  // namespace curbside
