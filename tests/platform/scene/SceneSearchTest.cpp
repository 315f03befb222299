#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/SceneManager.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "support/EngineHarness.h"

namespace curbside {
namespace {

class Base : public Component {};
class Derived : public Base {};
class Other : public Component {};

// What a search must answer: a fresh walk of every loaded scene, in hierarchy order.
template <class T>
std::vector<T*> Walked(SceneManager& scenes, bool includeInactive) {
  std::vector<T*> found;
  for (Scene* s : scenes.LoadedScenes()) s->Collect(found, includeInactive);
  return found;
}

// A small deterministic generator, so the sequence of changes is the same in every run.
class ChangePicker {
 public:
  explicit ChangePicker(std::uint32_t seed) : state_(seed) {}
  std::size_t Below(std::size_t n) {
    state_ = state_ * 1664525u + 1013904223u;
    return (state_ >> 8) % n;
  }

 private:
  std::uint32_t state_;
};

// Every kind of change, in a long seeded sequence, with the cached searches asked after each one
// (so a stale answer would be served) and compared with a walk.
TEST(SceneSearch, CachedAnswersMatchAFreshWalkAfterEveryKindOfChange) {
  testing::EngineHarness h;
  Scene& scene = h.NewScene();
  SceneManager& scenes = h.E().scenes();
  std::vector<GameObject*> objects;
  for (int i = 0; i < 6; ++i) objects.push_back(scene.CreateGameObject("O" + std::to_string(i)));
  ChangePicker steps(7);
  const auto any = [&]() -> GameObject* { return objects[steps.Below(objects.size())]; };

  for (int step = 0; step < 3000; ++step) {
    std::string what;
    switch (steps.Below(9)) {
      case 0: {
        what = "create";
        objects.push_back(scene.CreateGameObject("O" + std::to_string(step), steps.Below(2) ? any() : nullptr));
        break;
      }
      case 1: what = "add Base"; any()->AddComponent<Base>(); break;
      case 2: what = "add Derived"; any()->AddComponent<Derived>(); break;
      case 3: what = "add Other"; any()->AddComponent<Other>(); break;
      case 4: {
        what = "re-parent";
        GameObject* child = any();
        child->SetParent(steps.Below(4) == 0 ? nullptr : any(), true);
        break;
      }
      case 5: {
        what = "switch";
        GameObject* o = any();
        o->SetActive(!o->ActiveSelf());
        break;
      }
      case 6: {
        what = "enable";
        GameObject* o = any();
        if (!o->Components().empty()) {
          Component* c = o->Components()[steps.Below(o->Components().size())].get();
          c->SetEnabled(!c->Enabled());
        }
        break;
      }
      case 7: {
        what = "destroy component";
        GameObject* o = any();
        if (!o->Components().empty()) scene.Destroy(o->Components()[steps.Below(o->Components().size())].get());
        scene.FlushDestroys();
        break;
      }
      default: {
        if (objects.size() <= 3) continue;
        what = "destroy object";
        GameObject* o = any();
        std::erase_if(objects, [&](GameObject* kept) { return kept == o || kept->IsDescendantOf(o); });
        scene.DestroyImmediate(o);
        if (objects.empty()) objects.push_back(scene.CreateGameObject("O" + std::to_string(step)));
        break;
      }
    }
    for (bool inactive : {false, true}) {
      ASSERT_EQ(scenes.FindObjectsOfType<Base>(inactive), Walked<Base>(scenes, inactive))
          << "after step " << step << " (" << what << "), inactive " << inactive;
      ASSERT_EQ(scenes.FindObjectsOfType<Derived>(inactive), Walked<Derived>(scenes, inactive))
          << "after step " << step << " (" << what << "), inactive " << inactive;
      ASSERT_EQ(scenes.FindObjectsOfType<Other>(inactive), Walked<Other>(scenes, inactive))
          << "after step " << step << " (" << what << "), inactive " << inactive;
    }
  }
}

// A search asked for before any component of a subtype exists must still see the first one.
TEST(SceneSearch, ASubtypeThatArrivesAfterTheFirstSearchIsFound) {
  testing::EngineHarness h;
  Scene& scene = h.NewScene();
  SceneManager& scenes = h.E().scenes();
  Base* base = scene.CreateGameObject("A")->AddComponent<Base>();
  ASSERT_EQ(scenes.FindObjectsOfType<Base>(), std::vector<Base*>{base});
  GameObject* holder = scene.CreateGameObject("B");
  Derived* derived = holder->AddComponent<Derived>();
  EXPECT_EQ(scenes.FindObjectsOfType<Base>(), (std::vector<Base*>{base, derived}));
  holder->SetParent(nullptr, true);
  base->gameObject().SetParent(holder, true);  // now under B: B's Derived comes first
  EXPECT_EQ(scenes.FindObjectsOfType<Base>(), (std::vector<Base*>{derived, base}));
}

}  // namespace
}  // namespace curbside
