#pragma once
#include <cstdint>
#include <vector>

namespace curbside {

// Base of everything a handle can point at (scene objects and components). Each live object owns
// a slot in one process-wide table; a slot's generation rises when its object dies, so every
// handle taken before reads as null afterwards.
class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  std::uint32_t SlotIndex() const { return slot_; }
  std::uint32_t SlotGeneration() const { return generation_; }

  // Marked when Destroy was asked for; the object still answers until the end of the frame.
  bool IsDestroyRequested() const { return destroyRequested_; }

  // Slot lookup: the object, or null when the slot was freed or reused since. Inline: every
  // handle read of every frame comes through here.
  static Object* Resolve(std::uint32_t index, std::uint32_t generation) {
    if (index >= table_.slots.size()) return nullptr;
    const Slot& slot = table_.slots[index];
    return slot.generation == generation ? slot.object : nullptr;
  }

 protected:
  void MarkDestroyRequested() { destroyRequested_ = true; }
  friend class Scene;

 private:
  struct Slot {
    Object* object = nullptr;
    std::uint32_t generation = 1;
  };
  struct SlotTable {
    std::vector<Slot> slots;
    std::vector<std::uint32_t> free;
  };
  static inline SlotTable table_;

  std::uint32_t slot_ = 0;
  std::uint32_t generation_ = 0;
  bool destroyRequested_ = false;
};

// A weak, generational handle. Reads as null once its target is destroyed.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}  // NOLINT: implicit on purpose
  Ref(T* target) {         // NOLINT
    if (target) {
      index_ = target->SlotIndex();
      generation_ = target->SlotGeneration();
    }
  }
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.Get())) {}  // NOLINT

  T* Get() const {
    if (generation_ == 0) return nullptr;
    return static_cast<T*>(Object::Resolve(index_, generation_));
  }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }

  bool operator==(const Ref& other) const { return index_ == other.index_ && generation_ == other.generation_; }
  bool operator==(const T* other) const { return Get() == other; }
  bool IsSet() const { return generation_ != 0; }  // was given a target, alive or not

 private:
  std::uint32_t index_ = 0;
  std::uint32_t generation_ = 0;
};

}  // namespace curbside
