#include "platform/ui/Button.h"

#include <algorithm>

#include "platform/data/FieldCodec.h"
#include "platform/engine/Engine.h"

namespace curbside {

void Button::Describe(FieldTable<Button>& t) {
  t.Field("Operation", &Button::Operation).Field("Interactable", &Button::Interactable);
}

void Button::AddListener(std::function<void()> callback, Component* owner) {
  listeners_.push_back({std::move(callback), owner, owner != nullptr});
}

bool Button::Press() {
  if (!IsPressable()) return false;
  engine().eventSystem().SetSelectedGameObject(&gameObject());
  std::erase_if(listeners_, [](const Listener& l) { return l.owned && !l.owner; });
  const std::vector<Listener> snapshot = listeners_;
  for (const Listener& listener : snapshot) {
    // An earlier callback may have destroyed a later one's owner.
    if (listener.owned && !listener.owner) continue;
    if (listener.callback) listener.callback();
  }
  return true;
}

}  // namespace curbside
