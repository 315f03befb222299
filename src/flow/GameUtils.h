#pragma once

namespace curbside {

class Engine;
class GameObject;

// Small queries the game's input asks of the engine.
class GameUtils {
 public:
  // Whether a touch (each, by finger id), or with no touch the mouse, is over an interface hit
  // target. `go` becomes the event system's selected object when true (it may still be null, and
  // need not be the object under the pointer), null when false. Not owned; valid this frame.
  static bool IsPointerOverUIObject(Engine& engine, GameObject*& go);
};

}  // namespace curbside
