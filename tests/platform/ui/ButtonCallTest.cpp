// Scene data wires a button to any component's operation: target object, operation, argument,
// all checked when the data loads.
#include <gtest/gtest.h>

#include <string>

#include "platform/PlatformComponents.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/data/TemplateLibrary.h"
#include "platform/data/TemplateParser.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Button.h"
#include "support/EngineHarness.h"

namespace curbside {
namespace {

// A component with one operation of each kind of argument.
class Counter : public Component {
 public:
  int presses = 0;
  std::int32_t total = 0;
  GameObject* aimedAt = nullptr;

  // The names given here are what scene data writes after the dot, as in "Counter.Add". The three
  // methods take no argument, an integer and an object, so each form of the data's Argument can be
  // tried.
  static void Describe(FieldTable<Counter>& t) {
    t.Operation("Press", &Counter::Press).Operation("Add", &Counter::Add).Operation("Aim", &Counter::Aim);
  }
  void Press() { ++presses; }
  void Add(std::int32_t n) { total += n; }
  void Aim(GameObject* object) { aimedAt = object; }
};

// A panel with a counter, a mark to aim at, and a button whose OnClick is `calls`.
nlohmann::json Panel(const nlohmann::json& calls) {
  // The json library turns a braced list into an object when every element is a pair led by a
  // string, and into an array otherwise. The extra braces round a lone component therefore make an
  // array of one; dropping them would change the shape of the data.
  return {{"name", "Panel"},
          {"components", {{{"type", "Counter"}}}},
          {"children",
           {{{"name", "Mark"}},
            {{"name", "Go"}, {"components", {{{"type", "Button"}, {"Operation", "go"}, {"OnClick", calls}}}}}}}};
}

class ButtonCallTest : public ::testing::Test {
 protected:
  ButtonCallTest() {
    // The parser looks component types up by name in the registry, so both Button and Counter have
    // to be there before a test parses a panel.
    RegisterPlatformComponents(h.E().Registry());
    h.E().Registry().Register<Counter>("Counter");
  }

  // The errors of checking the panel, joined; empty when it loads.
  std::string Check(const nlohmann::json& calls) {
    ObjectTemplate tpl;
    DataErrors errors;
    // Validation runs only on a template that parsed. Both steps add to the same errors, so a case
    // sees its message whichever step finds the fault.
    if (TemplateParser(h.E().Registry(), "panel.json").Parse(Panel(calls), tpl, errors))
      h.E().Templates().ValidateTemplate(tpl, errors);
    return errors.Joined();
  }

  testing::EngineHarness h;
};

TEST_F(ButtonCallTest, APressMakesTheCallsOfItsDataInOrder) {
  const nlohmann::json calls = {{{"Target", "Panel"}, {"Operation", "Counter.Press"}},
                                {{"Target", "Panel"}, {"Operation", "Counter.Add"}, {"Argument", 5}},
                                {{"Target", "Panel"}, {"Operation", "Counter.Aim"}, {"Argument", "Panel/Mark"}},
                                {{"Operation", "Counter.Add"}, {"Argument", 2}}};
  Scene& scene = h.NewScene();
  GameObject* panel = scene.Instantiate(h.AddTemplate("panel", Panel(calls)));
  // Another counter, first in the scene: the one the untargeted call finds.
  auto* other = scene.CreateGameObject("Other")->AddComponent<Counter>();
  h.Frames(1);
  auto* counter = panel->GetComponent<Counter>();
  Button* button = scene.Find("Panel/Go")->GetComponent<Button>();

  ASSERT_TRUE(button->Press());
  EXPECT_EQ(counter->presses, 1);
  // 5 from the targeted Add and 2 from the untargeted one. Summing both counters keeps the check
  // independent of which one the untargeted call reaches. It has to come before the second press,
  // which repeats the whole list and would bring the sum to 14.
  EXPECT_EQ(counter->total + other->total, 7);
  EXPECT_EQ(counter->aimedAt, scene.Find("Panel/Mark"));
  ASSERT_TRUE(button->Press());
  EXPECT_EQ(counter->presses, 2);
  // This is the text logged when an untargeted call finds no component, so zero means the fourth
  // call reached a counter on both presses.
  EXPECT_EQ(h.log->Count("no Counter"), 0);
}

TEST_F(ButtonCallTest, AnUntargetedCallWithNothingToCallIsAnErrorAtThePress) {
  Scene& scene = h.NewScene();
  scene.Instantiate(h.AddTemplate("panel", Panel({{{"Operation", "Counter.Press"}}})));
  // Takes away the only Counter in the scene. The destroy is carried out during the frame run
  // below, so the press has to come after that frame.
  scene.Destroy(scene.Find("Panel"));
  GameObject* loose = scene.Instantiate(h.AddTemplate("button", {{"name", "Go"},
      {"components", {{{"type", "Button"}, {"OnClick", {{{"Operation", "Counter.Press"}}}}}}}}));
  h.Frames(1);
  // The press itself still counts as made and returns true; the failed call shows only in the log.
  ASSERT_TRUE(loose->GetComponent<Button>()->Press());
  EXPECT_TRUE(h.log->Contains(LogLevel::Error, "Button Go: no Counter to call Press on"));
}

TEST_F(ButtonCallTest, BadCallsAreReportedWithTheFileObjectAndField) {
  // Each case spoils one part of a call that is otherwise well formed. The error is a fragment
  // looked up in the joined messages, so the text around it is free to differ.
  const struct {
    nlohmann::json call;
    const char* error;
  } cases[] = {
      {{{"Target", "Panel"}, {"Operation", "Press"}}, "field 'OnClick[0].Operation': expected \"ComponentType.Operation\""},
      {{{"Target", "Panel"}, {"Operation", "Nothing.Press"}}, "field 'OnClick[0].Operation': unknown component type 'Nothing'"},
      {{{"Target", "Panel"}, {"Operation", "Counter.Jump"}}, "field 'OnClick[0].Operation': Counter has no operation 'Jump'"},
      {{{"Target", "Panel/Nowhere"}, {"Operation", "Counter.Press"}}, "field 'OnClick[0].Target': dangling reference 'Panel/Nowhere'"},
      {{{"Target", "Panel/Mark"}, {"Operation", "Counter.Press"}}, "field 'OnClick[0].Target': object 'Panel/Mark' has no Counter"},
      {{{"Target", "Panel"}, {"Operation", "Counter.Add"}}, "field 'OnClick[0].Argument': needs an argument"},
      {{{"Target", "Panel"}, {"Operation", "Counter.Add"}, {"Argument", "five"}}, "field 'OnClick[0].Argument'"},
      {{{"Target", "Panel"}, {"Operation", "Counter.Press"}, {"Argument", 1}}, "field 'OnClick[0].Argument': takes no argument"},
      {{{"Target", "Panel"}, {"Operation", "Counter.Aim"}, {"Argument", "Panel/Nowhere"}},
       "field 'OnClick[0].Argument': dangling reference 'Panel/Nowhere'"},
      {{{"Target", "Panel"}, {"Operation", "Counter.Press"}, {"When", "now"}}, "field 'OnClick[0].When': unknown field"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.call.dump());
    // json::array makes the list of one explicit, because plain braces round a single json value
    // can be taken as a copy of it by some compilers.
    const std::string errors = Check(nlohmann::json::array({c.call}));
    EXPECT_NE(errors.find("panel.json"), std::string::npos) << errors;
    // The same for every case, because Panel puts the calls on the Button of its child Go.
    EXPECT_NE(errors.find("object 'Panel/Go', component 'Button'"), std::string::npos) << errors;
    EXPECT_NE(errors.find(c.error), std::string::npos) << errors;
  }
  // A correct call in the same panel gives no errors at all, which shows that the messages above
  // come from the spoiled calls and not from the data around them.
  EXPECT_EQ(Check({{{"Target", "Panel"}, {"Operation", "Counter.Add"}, {"Argument", 3}}}), "");
}

}  // namespace
}  // namespace curbside
