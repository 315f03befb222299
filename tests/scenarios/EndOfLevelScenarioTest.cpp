// What a player sees as a level ends. OneBus.json: the blue pair (1,0)-(2,0) fills the first
// bus, which is the whole objective, with 9 of 10 moves left; LastMove.json: the one move sends
// yellow passengers to the dock, and the blue bus waits unfilled.
#include <algorithm>
#include <vector>

#include <glm/common.hpp>

#include "board/LevelHandler.h"
#include "flow/Controls.h"
#include "platform/audio/AudioBackend.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/screen/DeviceProfileTable.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "presentation/MovesCountUp.h"
#include "scenarios/ScenarioHarness.h"
#include "transport/BusComponent.h"
#include "transport/BusSeatComponent.h"

namespace curbside::testing {
namespace {

// Paths from the scene root, as Find takes them. Renaming or moving one of these objects in the
// scene data breaks the lookups here.
constexpr const char* kCompletePanel = "Screens/CompleteScreen/SafeArea/CompletePanel";
constexpr const char* kMovesLeft = "Screens/CompleteScreen/SafeArea/CompletePanel/MovesLeft";
constexpr const char* kObjectiveBadge = "Screens/GamePlayScreen/SafeArea/TopPanel/ObjectiveBadge";
constexpr const char* kObjectiveCounter = "Screens/GamePlayScreen/SafeArea/TopPanel/ObjectiveBadge/ObjectiveCounter";
constexpr const char* kGoalChip = "Screens/GoalChip";
constexpr const char* kFailPanel = "Screens/FailureScreen/SafeArea/FailPanel";
constexpr const char* kRestartButton = "Screens/FailureScreen/SafeArea/RestartButton";

// Gives null when nothing stands at the path; the chip tests rely on this, since the chip exists
// only while it flies.
GameObject* Find(ScenarioHarness& game, const char* path) { return game.E().scenes().ActiveScene()->Find(path); }
// An object that is missing counts as not shown, and so does one whose parent is inactive.
bool Shown(ScenarioHarness& game, const char* path) {
  const GameObject* o = Find(game, path);
  return o && o->ActiveInHierarchy();
}
// Needs a started level, because the handler found in the scene is dereferenced at once.
LevelHandler& Level(ScenarioHarness& game) { return *game.E().scenes().FindObjectOfType<LevelHandler>(); }

// The screen box around a bus's seats and counter: the body the player must be able to see.
PixelRect BusOnScreen(Engine& engine, const BusComponent& bus) {
  const Camera* camera = Camera::Main(engine);
  // The corners start inverted, so the first point included sets both of them.
  glm::vec2 low(1e9f), high(-1e9f);
  auto include = [&](glm::vec3 world) {
    const glm::vec3 p = camera->WorldToScreenPoint(world);
    low = glm::min(low, glm::vec2(p));
    high = glm::max(high, glm::vec2(p));
  };
  include(bus.transform().Position());
  for (const BusSeatComponent* seat : bus.gameObject().GetComponentsInChildren<BusSeatComponent>())
    include(seat->transform().Position());
  // Only direct children of the bus are searched for the counter, while seats are found at any
  // depth.
  for (const GameObject* part : bus.gameObject().Children())
    if (part->Name() == "Counter") include(part->transform().Position());
  return {low.x, low.y, high.x - low.x, high.y - low.y};
}

// The comparisons are strict, so boxes that only share an edge do not overlap: one spanning x 0 to
// 10 and one starting at x 10 are apart.
bool Overlap(const PixelRect& a, const PixelRect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// A bus the player can see: something of it is drawn, and its body is on the screen.
bool InView(ScenarioHarness& game, const BusComponent& bus) {
  // Both conditions are needed: a bus with its renderers hidden may still stand within the screen,
  // and a drawn one may be outside it.
  const auto renderers = bus.gameObject().GetComponentsInChildren<Renderer>();
  if (std::none_of(renderers.begin(), renderers.end(), [](const Renderer* r) { return r->IsVisible(); })) return false;
  const glm::vec2 screen = game.E().screen().Size();
  return Overlap(BusOnScreen(game.E(), bus), {0.0f, 0.0f, screen.x, screen.y});
}

class EndOfLevelScenario : public ScenarioTest {};

// Wins with one bus, keeps tapping until the panel shows, then looks for buses in view both at
// that moment and 240 frames later, so a bus arriving behind the open panel is caught too.
TEST_F(EndOfLevelScenario, WinShowsThePanelOnlyOnceNoBusIsInViewAndTakesNoTapUntilThen) {
  ScenarioHarness* game = StartLevel("OneBus.json");
  ASSERT_NE(game, nullptr);
  ASSERT_TRUE(game->Play("tap 1 0"));
  ASSERT_TRUE(game->RunUntil([&] { return Level(*game).IsCompleted(); }, 600, "the level is won"));
  const int movesAtWin = Level(*game).Moves;
  EXPECT_EQ(movesAtWin, 9);

  // Between the win and the panel a player taps pickable stacks: none of it is a move.
  const float wonAt = game->E().time().TimeSinceLevelLoad();
  const Controls& controls = *game->E().scenes().FindObjectOfType<Controls>();
  // Taken after the winning tap, so any later change means that a tap was accepted after the win.
  const float lastPick = controls.LastClick();
  // Every sixth frame taps, alternating between two stacks: frame 6 taps (5,0), frame 12 taps
  // (3,0). The other frames just run, and the limit of 300 stops the loop if the panel never
  // comes.
  for (long frame = 1; !Shown(*game, kCompletePanel); ++frame) {
    ASSERT_LT(frame, 300) << "the completion panel never showed";
    if (frame % 6 == 0) {
      ASSERT_TRUE(game->Play(frame % 12 == 0 ? "tap 3 0" : "tap 5 0"));
    } else {
      game->Frames(1);
    }
    EXPECT_EQ(controls.LastClick(), lastPick) << "a tap after the win was taken, frame " << frame;
  }
  // The bound leaves 0.05 s of slack below the 0.7 s, since wonAt is read only after the wait has
  // noticed the win.
  EXPECT_GE(game->E().time().TimeSinceLevelLoad() - wonAt, 0.65f) << "the panel came before the celebration's 0.7 s";
  EXPECT_EQ(controls.RunningDispatches(), 0);

  // The bus that won has driven off; the one the stop sent since is not shown.
  for (const BusComponent* bus : game->E().scenes().FindObjectsOfType<BusComponent>())
    EXPECT_FALSE(InView(*game, *bus)) << bus->gameObject().Name() << " in view behind the panel";
  EXPECT_TRUE(Shown(*game, "Screens/CompleteScreen/SafeArea/CompletePanel/ContinueButton"));
  game->Frames(240);
  for (const BusComponent* bus : game->E().scenes().FindObjectsOfType<BusComponent>())
    EXPECT_FALSE(InView(*game, *bus)) << bus->gameObject().Name() << " in view after the panel";
}

TEST_F(EndOfLevelScenario, MovesLeftCountUpToTheRealNumberWithARisingTickPerStepThenAChime) {
  ScenarioHarness* game = StartLevel("OneBus.json");
  ASSERT_NE(game, nullptr);
  ASSERT_TRUE(game->Play("tap 1 0"));
  ASSERT_TRUE(game->RunUntil([&] { return Shown(*game, kCompletePanel); }, 900, "the completion panel"));
  const AudioBackend& audio = game->E().audio().Backend();
  // Sounds played up to the panel's appearance are skipped by index, so only those of the count-up
  // are examined.
  const std::size_t before = audio.Played().size();
  const Text* label = Find(*game, kMovesLeft)->GetComponent<Text>();
  EXPECT_EQ(label->Content, "0");
  // At 60 frames a second this is 2.5 s, ample for nine ticks: their eight gaps of about 0.09 s or
  // more need at least 0.72 s.
  game->Frames(150);

  std::vector<AudioBackend::PlayRecord> ticks;
  std::vector<double> chimes;
  for (std::size_t i = before; i < audio.Played().size(); ++i) {
    const auto& played = audio.Played()[i];
    if (played.clip == "CountTick") ticks.push_back(played);
    if (played.clip == "Chime") chimes.push_back(played.time);
  }
  EXPECT_EQ(label->Content, "9");
  ASSERT_EQ(ticks.size(), 9u) << "one tick per move counted";
  // Starts at the second tick because each is compared with the one before: the pitch must rise
  // strictly, and the gap keeps the ticks from running together.
  for (std::size_t i = 1; i < ticks.size(); ++i) {
    EXPECT_GT(ticks[i].pitch, ticks[i - 1].pitch) << "tick " << i;
    EXPECT_GE(ticks[i].time - ticks[i - 1].time, 0.09) << "tick " << i;
  }
  ASSERT_EQ(chimes.size(), 1u);
  EXPECT_GT(chimes.front(), ticks.back().time);
}

TEST_F(EndOfLevelScenario, WinningLoadFliesFromTheLeavingBusAndThePassengersBoxPulsesBackToItsSize) {
  ScenarioHarness* game = StartLevel("OneBus.json");
  ASSERT_NE(game, nullptr);
  // Size and colour are read before the tap, as the values the box and its text must come back to
  // after the pulse.
  GameObject* badge = Find(*game, kObjectiveBadge);
  const glm::vec2 size = badge->GetComponent<RectTransform>()->SizeDelta;
  const Text& counter = *Find(*game, kObjectiveCounter)->GetComponent<Text>();
  const glm::vec4 ink = counter.Color;

  ASSERT_TRUE(game->Play("tap 1 0"));
  ASSERT_TRUE(game->RunUntil([&] { return Find(*game, kGoalChip) != nullptr; }, 600, "the chip"));
  EXPECT_FALSE(Level(*game).IsCompleted()) << "the chip leaves with the bus, before the count";
  EXPECT_EQ(Find(*game, kGoalChip)->GetComponent<Text>()->Content, "+8");

  float widest = 0.0f;
  // The width is sampled inside the wait, because the pulse may peak and shrink again before the
  // wait ends.
  ASSERT_TRUE(game->RunUntil(
      [&] {
        widest = std::max(widest, badge->GetComponent<RectTransform>()->SizeDelta.x);
        return Level(*game).IsCompleted() && !Find(*game, kGoalChip);
      },
      120, "the chip lands"));
  // Sampling goes on for a second after the chip lands. The loop header runs the frame after each
  // sample, so the landing frame is measured as well.
  for (int frame = 0; frame < 60; ++frame, game->Frames(1))
    widest = std::max(widest, badge->GetComponent<RectTransform>()->SizeDelta.x);
  EXPECT_GT(widest, size.x * 1.1f) << "the box did not swell";
  // An exact comparison: the pulse has to restore the stored size, not merely end near it, or
  // repeated pulses could make the box drift.
  EXPECT_EQ(badge->GetComponent<RectTransform>()->SizeDelta, size);
  EXPECT_EQ(counter.Color, ink);
  EXPECT_EQ(counter.Content, "0");
}

TEST_F(EndOfLevelScenario, ABusThatDoesNotReachTheObjectiveSendsNoChip) {
  ScenarioHarness* game = StartLevel("LastMove.json");
  ASSERT_NE(game, nullptr);
  ASSERT_TRUE(game->Play("tap 1 0"));
  ASSERT_TRUE(game->RunUntil([&] { return game->State()["bus"]["count"] == 8; }, 300, "the blue bus fills"));
  // Checked on every frame, since the chip is short-lived and a single look at the end could miss
  // it.
  for (int frame = 0; frame < 120; ++frame, game->Frames(1))
    ASSERT_EQ(Find(*game, kGoalChip), nullptr) << "frame " << frame;
}

TEST(MovesCountUpSteps, LandOnTheTotalRiseEveryStepAndStayWithinTheCap) {
  const struct {
    int total;
    int maxSteps;
    int steps;
  } cases[] = {{1, 12, 1}, {9, 12, 9}, {12, 12, 12}, {13, 12, 12}, {250, 12, 12}, {5, 0, 1}};
  // Up to the cap there is one step per move, so 9 gives 9 steps; above it steps cover several
  // moves, so 13 and 250 both give 12. A cap of 0 still yields one step, which goes from 0
  // straight to 5. The strict rise needs no more steps than moves.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.total);
    const int steps = MovesCountUp::StepsFor(c.total, c.maxSteps);
    EXPECT_EQ(steps, c.steps);
    EXPECT_EQ(MovesCountUp::ValueAtStep(c.total, 0, steps), 0);
    EXPECT_EQ(MovesCountUp::ValueAtStep(c.total, steps, steps), c.total);
    for (int step = 1; step <= steps; ++step)
      EXPECT_GT(MovesCountUp::ValueAtStep(c.total, step, steps), MovesCountUp::ValueAtStep(c.total, step - 1, steps));
  }
}

// ScenarioTest is already a GoogleTest fixture, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base.
class WinOnEveryDevice : public ScenarioTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(WinOnEveryDevice, TheWinningBusIsOutOfViewBeforeItGoes) {
  const DeviceProfile* device = DeviceProfileTable::Find(GetParam());
  ASSERT_NE(device, nullptr);
  ScenarioHarness* game = StartLevel("OneBus.json", std::nullopt, *device);
  ASSERT_NE(game, nullptr);
  ASSERT_TRUE(game->Play("tap 1 0"));
  ASSERT_TRUE(game->RunUntil([&] { return game->CurrentBus() && game->CurrentBus()->ReadyToLeave(); }, 600, "the bus fills"));
  // Holds on to the winning bus itself, because CurrentBus() can be empty or another bus once this
  // one leaves. The Ref turns empty when the bus is destroyed.
  const Ref<BusComponent> winner = game->CurrentBus();
  const glm::vec2 screen = game->E().screen().Size();
  // Keeps the last measurement made while the bus still existed. Starting at true means that a bus
  // which goes before it is ever seen off screen fails the test.
  bool onScreen = true;
  ASSERT_TRUE(game->RunUntil(
      [&] {
        if (const BusComponent* bus = winner.Get())
          onScreen = Overlap(BusOnScreen(game->E(), *bus), {0.0f, 0.0f, screen.x, screen.y});
        return !winner;
      },
      600, "the bus is gone"));
  EXPECT_FALSE(onScreen) << "the bus vanished in view";
  EXPECT_TRUE(Level(*game).IsCompleted());
}

INSTANTIATE_TEST_SUITE_P(Devices, WinOnEveryDevice, ::testing::Values("phone", "notch", "tablet", "landscape", "budget"));

class FailureOnEveryDevice : public ScenarioTest, public ::testing::WithParamInterface<const char*> {};

// Spends the only move on yellow, which leaves the blue bus waiting, then requires its whole box
// to lie on the screen and clear of both the panel and the button.
TEST_P(FailureOnEveryDevice, PanelAndRestartButtonLeaveTheUnfilledBusInView) {
  const DeviceProfile* device = DeviceProfileTable::Find(GetParam());
  ASSERT_NE(device, nullptr);
  ScenarioHarness* game = StartLevel("LastMove.json", std::nullopt, *device);
  ASSERT_NE(game, nullptr);
  ASSERT_TRUE(game->Play("tap 3 0"));
  ASSERT_TRUE(game->RunUntil([&] { return Shown(*game, kRestartButton); }, 600, "the restart button"));

  BusComponent* bus = game->CurrentBus();
  ASSERT_NE(bus, nullptr);
  EXPECT_FALSE(bus->ReadyToLeave());
  const PixelRect body = BusOnScreen(game->E(), *bus);
  const glm::vec2 screen = game->E().screen().Size();
  // Were no seats or counter found, the box would shrink to a single point and pass the checks
  // below without proving anything.
  EXPECT_GT(body.width, 40.0f) << "the bus's box is not its body";
  EXPECT_GE(body.x, 0.0f);
  EXPECT_GE(body.y, 0.0f);
  EXPECT_LE(body.x + body.width, screen.x);
  EXPECT_LE(body.y + body.height, screen.y);
  for (const char* cover : {kFailPanel, kRestartButton}) {
    // ScreenRect has to be in the same screen pixels as the box from BusOnScreen for the overlap
    // to mean anything.
    const PixelRect rect = Find(*game, cover)->GetComponent<RectTransform>()->ScreenRect();
    EXPECT_FALSE(Overlap(rect, body)) << cover << " covers the bus";
  }
}

INSTANTIATE_TEST_SUITE_P(Devices, FailureOnEveryDevice,
                         ::testing::Values("phone", "notch", "tablet", "landscape", "budget"));

}  // namespace
}  // namespace curbside::testing
