/*
 * Turns a press into calls: first those bound in the scene data, then the listeners added in code,
 * each group in order. Press drives both and leaves finding the component of a data call to
 * MakeCall.
 */
#include "platform/ui/Button.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/data/FieldCodec.h"
#include "platform/engine/Engine.h"

namespace curbside {

void Button::Describe(FieldTable<Button>& t) {
  t.Field("Operation", &Button::Operation).Field("Interactable", &Button::Interactable).Field("OnClick", &Button::OnClick);
}

void Button::AddListener(std::function<void()> callback, Component* owner) {
  listeners_.push_back({std::move(callback), owner, owner != nullptr});
}

bool Button::Press() {
  if (!IsPressable()) return false;
  engine().eventSystem().SetSelectedGameObject(&gameObject());
  for (const ButtonCall& call : OnClick) MakeCall(call);
  // Drops listeners whose owner is gone, then copies the rest, so a callback can add or clear
  // listeners without disturbing the loop below.
  std::erase_if(listeners_, [](const Listener& l) { return l.owned && !l.owner; });
  const std::vector<Listener> snapshot = listeners_;
  for (const Listener& listener : snapshot) {
    // An earlier callback may have destroyed a later one's owner.
    if (listener.owned && !listener.owner) continue;
    if (listener.callback) listener.callback();
  }
  return true;
}

// An untargeted call takes the first component found whose type name matches, looked up anew on
// each press. A targeted one never falls back to that search: if its component is gone, it logs an
// error and the press carries on with the next call.
void Button::MakeCall(const ButtonCall& call) {
  Component* target = call.target.Get();
  if (!call.targeted) {
    for (Component* c : engine().scenes().FindObjectsOfType<Component>())
      if (c->TypeName() == call.typeName) {
        target = c;
        break;
      }
  }
  if (!target || !call.call) {
    Debug::LogError("Button " + gameObject().Name() + ": no " + call.typeName + " to call " + call.operation + " on", this);
    return;
  }
  call.call(*target);
}

}  // namespace curbside
