#pragma once
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/data/FieldCodec.h"
#include "platform/scene/Component.h"

namespace curbside {

// One call a button makes when pressed, written in the scene data as
//   {"Target": "Screens", "Operation": "UIHandler.OpenCompletePanel"}
//   {"Operation": "FrameRateHandler.ChangeRenderingRate", "Argument": 2}
// Operation names a component type and one of the operations its field table offers; Argument
// is that operation's one argument, if it takes one. Target is the path of the object that
// carries the component; without it the call goes to the scene's component of that type, looked
// up when pressed (for a component that lives outside the button's template). All of it but
// that look-up is checked when the data loads.
struct ButtonCall {
  std::string typeName;
  std::string operation;
  bool targeted = false;
  Ref<Component> target;  // when targeted; reads null once the component is gone
  std::function<void(Component&)> call;
};

template <>
struct FieldCodec<ButtonCall> {
  static bool Read(const nlohmann::json& j, ButtonCall& out, const FieldReader& r);
};

}  // namespace curbside
