/*
 * Takes JSON scene and template files through the whole path: load into a TemplateLibrary,
 * validate, then instantiate and look at the live components. Two test-only components supply the
 * field kinds, registered by name in the registry that the library uses. One fixture works on a
 * bare library and feeds it inputs with a single fault each, expecting a single message that
 * locates it. The other uses a harness engine, so that objects can be built and references
 * followed. The last tests cover deferred templates, whose content comes from a callback at first
 * use instead of a file.
 */
#include "platform/data/TemplateLibrary.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/data/ComponentRegistry.h"
#include "platform/data/FieldCodec.h"
#include "platform/scene/Scene.h"
#include "support/EngineHarness.h"
#include "support/ScratchDir.h"

namespace curbside {
namespace {
// The unnamed namespace is closed after this enum because the EnumNames specialisation below has
// to stand in the namespace of its primary template, or one enclosing it.
enum class Shade { Red, Blue };
}  // namespace

// Pairs each value with its spelling in the files. A name not in the table, such as Green in the
// cases below, is reported as unknown.
template <>
struct EnumNames<Shade> {
  static constexpr std::pair<Shade, std::string_view> table[] = {{Shade::Red, "Red"}, {Shade::Blue, "Blue"}};
};

namespace {

// Test-only components covering each kind of field the loader reads.
class Spinner : public Component {
 public:
  std::int32_t Speed = 1;
  std::string Label;
  glm::vec3 Offset{0.0f};
  std::vector<std::int32_t> Steps;
  // All 32 bits set, 4294967295 by default: the largest value the field can hold, and one less
  // than the number the UnsignedTooLarge case gives.
  std::uint32_t Mask = ~0u;
  std::map<std::int32_t, std::string> Names;
  Shade Colour = Shade::Red;
  // Names a template in the library, while Target and Partner name an object by its path, such as
  // Board/Wheel. Partner also needs that object to carry a Spinner.
  TemplateRef Spawn;
  Ref<GameObject> Target;
  Ref<Spinner> Partner;

  // Not listed in Describe, so no file can set it. It stays -1 until the created hook runs, which
  // tells "not created yet" from "created with the default Speed of 1".
  std::int32_t speedWhenCreated = -1;

  // The strings are the keys accepted in a component's JSON; any other key, such as Sped, is an
  // unknown field. A new field must be added here before a file can set it.
  static void Describe(FieldTable<Spinner>& t) {
    t.Field("Speed", &Spinner::Speed)
        .Field("Label", &Spinner::Label)
        .Field("Offset", &Spinner::Offset)
        .Field("Steps", &Spinner::Steps)
        .Field("Mask", &Spinner::Mask)
        .Field("Names", &Spinner::Names)
        .Field("Colour", &Spinner::Colour)
        .Field("Spawn", &Spinner::Spawn)
        .Field("Target", &Spinner::Target)
        .Field("Partner", &Spinner::Partner);
  }

 protected:
  void OnCreated() override { speedWhenCreated = Speed; }
};

class Marker : public Component {};

// Must run before files using these types are checked, since the type text in a file is looked up
// by these names.
void RegisterTestComponents(ComponentRegistry& registry) {
  registry.Register<Spinner>("Spinner");
  registry.Register<Marker>("Marker");
}

// A scene whose "Board/Wheel" object carries the component text given.
std::string SceneWithWheel(const std::string& component) {
  return R"({"scene": "Main", "objects": [
  {"name": "Board", "components": [{"type": "Marker"}],
   "children": [{"name": "Wheel", "components": [)" +
         component + R"(]}]},
  {"name": "Rider"}]})";
}

struct BadInput {
  const char* name;
  std::string text;      // the scene file's bytes; empty: no file at all
  std::string expected;  // the error text after the file's name
  // Set for the malformed JSON case alone, which fixes the line but leaves the column and the
  // parser's own words open.
  bool prefixOnly = false;
};

class DataLoadErrors : public ::testing::TestWithParam<BadInput> {
 protected:
  DataLoadErrors() { RegisterTestComponents(registry); }

  // Declared before the library, which is constructed from it; members are initialised in this
  // order.
  ComponentRegistry registry;
  TemplateLibrary library{registry};
  testing::ScratchDir dir;
};

TEST_P(DataLoadErrors, BadSceneFileIsReportedWithFileObjectAndField) {
  const BadInput& c = GetParam();
  const auto file = dir / "scene.json";
  if (!c.text.empty()) testing::ScratchDir::Write(file, c.text);

  DataErrors errors;
  // Some faults stop the load and others are found only by Validate. The && skips validation after
  // a failed load, so either way one fault must leave exactly one message.
  const bool ok = library.LoadSceneFile(file, errors) && library.Validate(errors);

  EXPECT_FALSE(ok);
  ASSERT_EQ(errors.Messages().size(), 1u) << errors.Joined();
  const std::string expected = file.string() + c.expected;
  if (c.prefixOnly) {
    EXPECT_EQ(errors.Messages()[0].substr(0, expected.size()), expected) << errors.Messages()[0];
  } else {
    EXPECT_EQ(errors.Messages()[0], expected);
  }
}

// Every row holds one fault. Objects are named by their path from the root and array elements by
// an index from 0, so the second of Steps is Steps[1]. The large numbers sit just past 32 bits:
// 4294967296 is 2^32, one more than an unsigned field holds, and the key 4294967298 is 2^32 + 2,
// which would pass as key 2 if it were cut to 32 bits instead of refused. The last three rows are
// well-formed values that name something absent.
INSTANTIATE_TEST_SUITE_P(
    Cases, DataLoadErrors,
    ::testing::Values(
        BadInput{"MissingFile", "", ": cannot open file (No such file or directory)"},
        BadInput{"MalformedJson", "{\n  \"scene\": \"Main\",\n  \"objects\": [\n    {\"name\": \"Board\" \"tag\": \"X\"}\n  ]\n}\n",
                 ": not valid JSON at line 4, column ", true},
        BadInput{"NumberTooLargeForADouble", SceneWithWheel(R"({"type": "Spinner", "Speed": 1e400})"),
                 ": number out of range at line 3, column 79"},
        BadInput{"NotASceneFile", R"({"objects": []})",
                 ": a scene file needs \"scene\" (its name) and \"objects\" (an array)"},
        BadInput{"UnknownObjectKey", R"({"scene": "Main", "objects": [{"name": "Board", "colour": 3}]})",
                 ": object 'Board', field 'colour': unknown key"},
        BadInput{"UnknownComponentType", SceneWithWheel(R"({"type": "Gear"})"),
                 ": object 'Board/Wheel', component 'Gear': unknown component type"},
        BadInput{"UnknownField", SceneWithWheel(R"({"type": "Spinner", "Sped": 3})"),
                 ": object 'Board/Wheel', component 'Spinner', field 'Sped': unknown field"},
        BadInput{"WrongFieldType", SceneWithWheel(R"({"type": "Spinner", "Speed": "fast"})"),
                 ": object 'Board/Wheel', component 'Spinner', field 'Speed': expected an integer"},
        BadInput{"WrongElementType", SceneWithWheel(R"({"type": "Spinner", "Steps": [1, "two"]})"),
                 ": object 'Board/Wheel', component 'Spinner', field 'Steps[1]': expected an integer"},
        BadInput{"UnsignedTooLarge", SceneWithWheel(R"({"type": "Spinner", "Mask": 4294967296})"),
                 ": object 'Board/Wheel', component 'Spinner', field 'Mask': integer out of range"},
        BadInput{"NegativeUnsigned", SceneWithWheel(R"({"type": "Spinner", "Mask": -1})"),
                 ": object 'Board/Wheel', component 'Spinner', field 'Mask': expected a non-negative integer"},
        BadInput{"MapKeyNotAnInteger", SceneWithWheel(R"({"type": "Spinner", "Names": {"x1": "a"}})"),
                 ": object 'Board/Wheel', component 'Spinner', field 'Names[x1]': expected an integer key"},
        BadInput{"MapKeyOutOfRange", SceneWithWheel(R"({"type": "Spinner", "Names": {"4294967298": "a"}})"),
                 ": object 'Board/Wheel', component 'Spinner', field 'Names[4294967298]': integer key out of range"},
        BadInput{"WrongVectorSize", SceneWithWheel(R"({"type": "Spinner", "Offset": [1, 2]})"),
                 ": object 'Board/Wheel', component 'Spinner', field 'Offset': expected an array of 3 numbers"},
        BadInput{"UnknownEnumName", SceneWithWheel(R"({"type": "Spinner", "Colour": "Green"})"),
                 ": object 'Board/Wheel', component 'Spinner', field 'Colour': unknown name 'Green'"},
        BadInput{"UnknownTemplate", SceneWithWheel(R"({"type": "Spinner", "Spawn": "Bus"})"),
                 ": object 'Board/Wheel', component 'Spinner', field 'Spawn': unknown template 'Bus'"},
        BadInput{"DanglingReference", SceneWithWheel(R"({"type": "Spinner", "Target": "Board/Axle"})"),
                 ": object 'Board/Wheel', component 'Spinner', field 'Target': dangling reference 'Board/Axle'"},
        BadInput{"ReferenceToAMissingComponent", SceneWithWheel(R"({"type": "Spinner", "Partner": "Rider"})"),
                 ": object 'Board/Wheel', component 'Spinner', field 'Partner': object 'Rider' has no such "
                 "component"}),
    [](const auto& info) { return std::string(info.param.name); });

class DataInstantiation : public ::testing::Test {
 protected:
  // Registers in the engine's own registry, because these tests load through the engine's library.
  DataInstantiation() { RegisterTestComponents(h.E().Registry()); }

  testing::EngineHarness h;
  testing::ScratchDir dir;
};

TEST_F(DataInstantiation, ValidTemplateInstantiatesWithFieldsSetAndReferencesResolved) {
  testing::ScratchDir::Write(dir / "rider.json", R"({"template": "Rider", "object": {"name": "Rider"}})");
  // Sets every described field to something other than its default except Mask, which gets its
  // largest value. Map keys are JSON strings that must be read as integers, negative ones
  // included. The inactive child serves as the target of both references.
  testing::ScratchDir::Write(dir / "carousel.json", R"({"template": "Carousel", "object": {
    "name": "Carousel", "tag": "Level", "layer": 3, "position": [1, 2, 3],
    "components": [{"type": "Spinner", "Speed": 7, "Label": "main", "Offset": [0.5, 0, -1],
                    "Steps": [3, 1], "Mask": 4294967295, "Names": {"2": "two", "-1": "minus"}, "Colour": "Blue", "Spawn": "Rider",
                    "Target": "Carousel/Seat", "Partner": "Carousel/Seat"}],
    "children": [{"name": "Seat", "active": false, "components": [{"type": "Spinner", "Speed": 2}]}]}})");
  TemplateLibrary& library = h.E().Templates();
  DataErrors errors;
  ASSERT_TRUE(library.LoadTemplateFile(dir / "rider.json", errors));
  ASSERT_TRUE(library.LoadTemplateFile(dir / "carousel.json", errors));
  // Runs after both files are loaded: Spawn in the carousel names the Rider template, which has to
  // be known by then.
  ASSERT_TRUE(library.Validate(errors)) << errors.Joined();

  Scene& scene = h.NewScene();
  // Built twice from one template, so that references shared between copies would show up in the
  // last checks.
  GameObject* first = scene.Instantiate(*library.Find("Carousel"));
  GameObject* second = scene.Instantiate(*library.Find("Carousel"));

  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->Tag(), "Level");
  EXPECT_EQ(first->Layer(), 3);
  EXPECT_EQ(first->transform().Position(), glm::vec3(1, 2, 3));
  auto* spinner = first->GetComponent<Spinner>();
  ASSERT_NE(spinner, nullptr);
  EXPECT_EQ(spinner->TypeName(), "Spinner");
  EXPECT_EQ(spinner->Speed, 7);
  EXPECT_EQ(spinner->speedWhenCreated, 7);  // fields are set before the created hook
  EXPECT_EQ(spinner->Label, "main");
  EXPECT_EQ(spinner->Offset, glm::vec3(0.5f, 0.0f, -1.0f));
  EXPECT_EQ(spinner->Steps, (std::vector<std::int32_t>{3, 1}));
  EXPECT_EQ(spinner->Mask, 4294967295u);
  EXPECT_EQ(spinner->Names, (std::map<std::int32_t, std::string>{{-1, "minus"}, {2, "two"}}));
  EXPECT_EQ(spinner->Colour, Shade::Blue);
  ASSERT_TRUE(spinner->Spawn);
  // Compares addresses: the reference leads to the library's own template, not to a copy.
  EXPECT_EQ(&*spinner->Spawn, library.Find("Rider"));

  GameObject* seat = first->Children().at(0);
  EXPECT_FALSE(seat->ActiveSelf());
  EXPECT_EQ(spinner->Target.Get(), seat);
  ASSERT_TRUE(spinner->Partner);
  EXPECT_EQ(spinner->Partner.Get(), seat->GetComponent<Spinner>());
  EXPECT_EQ(spinner->Partner->Speed, 2);
  EXPECT_EQ(spinner->Partner->speedWhenCreated, -1);  // inactive: created on first activation

  // Each copy's references point into that copy.
  EXPECT_EQ(second->GetComponent<Spinner>()->Target.Get(), second->Children().at(0));
  EXPECT_TRUE(h.log->Entries().empty());
}

TEST_F(DataInstantiation, SceneFileLoadsWithReferencesAcrossRoots) {
  // Board comes first and refers to Dock and its child, which come later in the file, so
  // references cannot be resolved object by object while reading.
  testing::ScratchDir::Write(dir / "scene.json", R"({"scene": "Main", "objects": [
    {"name": "Board", "components": [{"type": "Spinner", "Target": "Dock/Slot", "Partner": "Dock"}]},
    {"name": "Dock", "components": [{"type": "Spinner", "Label": "dock"}],
     "children": [{"name": "Slot"}]}]})");
  DataErrors errors;
  ASSERT_TRUE(h.E().Templates().LoadSceneFile(dir / "scene.json", errors) && h.E().Templates().Validate(errors))
      << errors.Joined();
  ASSERT_TRUE(h.E().scenes().LoadNow("Main"));

  Scene* scene = h.E().scenes().ActiveScene();
  auto* board = scene->Find("Board")->GetComponent<Spinner>();
  EXPECT_EQ(board->Target.Get(), scene->Find("Dock/Slot"));
  ASSERT_TRUE(board->Partner);
  EXPECT_EQ(board->Partner->Label, "dock");
}

// A scene's copy of a template repeated every fault of the template.
TEST_F(DataInstantiation, FaultOfATemplatePlacedInASceneIsReportedOnce) {
  testing::ScratchDir::Write(dir / "rider.json",
                             R"({"template": "Rider", "object": {"name": "Rider", "components": [{"type": "Spinner", "Sped": 3}]}})");
  testing::ScratchDir::Write(dir / "scene.json", R"({"scene": "Main", "objects": [{"template": "Rider"}]})");
  TemplateLibrary& library = h.E().Templates();
  DataErrors errors;
  // An unknown field does not fail the load. Both files load, and only Validate reports the fault,
  // under the file that defines the template and not the scene that places it.
  ASSERT_TRUE(library.LoadTemplateFile(dir / "rider.json", errors)) << errors.Joined();
  ASSERT_TRUE(library.LoadSceneFile(dir / "scene.json", errors)) << errors.Joined();
  EXPECT_FALSE(library.Validate(errors));
  EXPECT_EQ(errors.Messages(), std::vector<std::string>{(dir / "rider.json").string() +
                                                        ": object 'Rider', component 'Spinner', field 'Sped': unknown field"});
}

TEST_F(DataInstantiation, DeferredTemplateIsReadAtItsFirstUseOnlyAndAReferenceToItValidatesUnread) {
  int reads = 0;
  TemplateLibrary& library = h.E().Templates();
  // The callback fills the template in place of a file and counts its calls. Its captures are
  // references, so the counter must outlive the library's use of it.
  library.AddDeferred("Rider", [&](ObjectTemplate& out, DataErrors&) {
    ++reads;
    out.name = "Rider";
    out.components.push_back({"Spinner", nlohmann::json{{"Speed", 4}}});
    return true;
  });
  testing::ScratchDir::Write(dir / "scene.json", SceneWithWheel(R"({"type": "Spinner", "Spawn": "Rider"})"));
  DataErrors errors;
  ASSERT_TRUE(library.LoadSceneFile(dir / "scene.json", errors) && library.Validate(errors)) << errors.Joined();
  ASSERT_TRUE(h.E().scenes().LoadNow("Main"));
  // Asked before the count is checked, so Has too must answer without reading the template.
  EXPECT_TRUE(library.Has("Rider"));
  EXPECT_EQ(reads, 0) << "neither the checks nor the scene's load read it";

  const auto* wheel = h.E().scenes().ActiveScene()->Find("Board/Wheel")->GetComponent<Spinner>();
  ASSERT_TRUE(wheel->Spawn);
  // The first use: between them, following the reference and calling Find read the template once.
  // The later Find gets the same one, so the count ends at 1.
  EXPECT_EQ(&*wheel->Spawn, library.Find("Rider"));
  EXPECT_EQ(library.Find("Rider")->components.at(0).fields["Speed"], 4);
  EXPECT_EQ(reads, 1);
}

TEST_F(DataInstantiation, DeferredTemplateThatDoesNotReadOrCheckIsNullWithItsErrorsLoggedOnce) {
  TemplateLibrary& library = h.E().Templates();
  // Fails in the callback itself, which adds its own message and returns false.
  library.AddDeferred("Broken", [](ObjectTemplate&, DataErrors& errors) {
    errors.Add("first/02.json: field 'rows': expected an array");
    return false;
  });
  // The callback succeeds here, but Speed is text where an integer is expected. The check at first
  // use has to catch that, and sourceFile supplies the file name at the front of the message.
  library.AddDeferred("Unchecked", [](ObjectTemplate& out, DataErrors&) {
    out.name = "Unchecked";
    out.sourceFile = "first/03.json";
    out.components.push_back({"Spinner", nlohmann::json{{"Speed", "fast"}}});
    return true;
  });

  // Asked for twice on purpose: the second call must return null again without logging the error
  // again.
  EXPECT_EQ(library.Find("Broken"), nullptr);
  EXPECT_EQ(library.Find("Broken"), nullptr);
  EXPECT_EQ(library.Find("Unchecked"), nullptr);
  // Has reports that the name is registered, not that the template can be used: it stays true
  // after a failed read.
  EXPECT_TRUE(library.Has("Broken"));
  std::vector<std::string> logged;
  for (const auto& entry : h.log->Entries()) {
    EXPECT_EQ(entry.level, LogLevel::Error);
    logged.push_back(entry.text);
  }
  EXPECT_EQ(logged, (std::vector<std::string>{
                        "first/02.json: field 'rows': expected an array",
                        "first/03.json: object 'Unchecked', component 'Spinner', field 'Speed': expected an integer"}));
}

}  // namespace
}  // namespace curbside
