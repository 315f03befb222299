#pragma once
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/ui/ButtonCall.h"

namespace curbside {

template <class T>
class FieldTable;

// A pressable interface element. Operation names what it does ("start", "continue", "restart",
// "settings", "toggle-sounds", "toggle-haptics"); the screens find their buttons by it and add
// their callbacks, and the script's `press OPERATION` presses it. The pointer presses it through
// the EventSystem; it is hit through the Image on its object or, without a graphic, its own rect.
class Button : public Component {
 public:
  std::string Operation;
  bool Interactable = true;
  // Calls from the scene data, made in order on every press before the callbacks.
  std::vector<ButtonCall> OnClick;

  static void Describe(FieldTable<Button>& t);

  // Adds a callback run by every press, after those added before it. With an owner the
  // callback is dropped once the owner is destroyed, so it never runs on a dead component.
  void AddListener(std::function<void()> callback, Component* owner = nullptr);
  void RemoveAllListeners() { listeners_.clear(); }
  std::size_t ListenerCount() const { return listeners_.size(); }

  // Active, enabled, interactable, and through the before-first-tick of its first frame: a
  // screen is set up (and its handlers bound) in that stage, so no press can come before it, as
  // no player can press a button before it has been drawn once.
  bool IsPressable() const { return Interactable && IsActiveAndEnabled() && HasStarted(); }
  // When pressable: becomes the selected object, then runs the callbacks (a snapshot: callbacks
  // added during the press wait for the next one). Returns whether it was pressed.
  bool Press();

 private:
  void MakeCall(const ButtonCall& call);

  struct Listener {
    std::function<void()> callback;
    Ref<Component> owner;
    bool owned = false;
  };
  std::vector<Listener> listeners_;
};

}  // namespace curbside
