#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "rules/LevelSpec.h"
#include "rules/RulesTypes.h"

namespace curbside::rules {

// What the main scene adds to every level: the dock and the bus (levels/scene.json and
// levels/templates/Bus.json hold the same values; a test holds them together).
struct RulesScene {
  int dockSlots = 5;
  std::int32_t slotCapacity = 16;  // the points a slot's layout makes when created
  std::array<Colour, kMaxDockSlots> slotPresets{kNoColour, kNoColour, kNoColour, kNoColour,
                                                kNoColour, kNoColour, kNoColour, kNoColour};
  bool fillDocksFully = true;
  std::int32_t busCapacity = 8;    // the bus's MinimumCapacity
  // Where the walks go, for the one order of events that depends on how long they take.
  // [Units: world units; the cell (x, y) is centred at (x + 0.5, y + 0.5)]
  std::array<float, kMaxDockSlots> slotX{0.6f, 2.05f, 3.5f, 4.95f, 6.4f, 0.0f, 0.0f, 0.0f};
  float slotZ = -1.75f;
  std::array<float, 2> exitX{-1.6f, 8.6f};  // where a full slot sends the rest, at slotZ
  float stopX = 3.5f;  // the bus stop
  float stopZ = -3.7f;
  // The timings the game's order of events depends on, from the scene's tuning and fitted to its
  // walks. [Units: s; s per world unit]
  // The board is quiet this long after the dispatch for a longest walk of L world units
  // (through the group's own cells, then straight): quietAfter + quietPerUnit * L.
  float quietAfter = 0.49f;     // into the dock
  float quietAfterBus = 0.36f;  // to the bus
  float quietPerUnit = 0.13f;
  float countdownAndDrive = 0.68f;       // last boarding to the bus gone: 0.33 s countdown, 0.4 s drive
  float countdownLeftAtDispatch = 0.67f; // a bus counting down at a tap is gone this long after its dispatch
  float busDriveIn = 0.29f;              // the next bus's drive in
  float dockToStop = 0.67f;              // the dock's passengers walking to it
  float quietToNextTap = 0.85f;          // the turn's hold and the bot's look
  float botSeesQuiet = 0.07f;
  float turnedAwaySeconds = 3.5f;        // a passenger a full slot turned away stays in play
  // [Units: s] a tap made while a full bus counts down: a board still walking this long after
  // the dispatch keeps the turn going until the next bus (0.95 s later: the countdown left, the
  // drive away, the drive in) has been filled from the dock and has left too. Fitted to the
  // scene's plays; the agreement script measures what it misses.
  float nextBusAfterDispatch = 1.15f;
};

// A level as the model plays it: the board's fixed layout, the level handler's tuning and the
// scene's dock and bus. Built once per level file and shared by every state of it; a state
// never outlives the level it was started from.
class RulesLevel {
 public:
  enum class CellKind : std::uint8_t { None, Stack, Exit, Blocked };  // None: a hole or a supply cell

  // The level of `spec`; empty, with `error` set, for a level the model cannot play.
  static bool From(const LevelSpec& spec, const RulesScene& scene, RulesLevel& out, std::string& error);

  int Width() const { return width_; }
  int Height() const { return height_; }
  int Cells() const { return width_ * height_; }
  int CellAt(int x, int y) const { return InBoard(x, y) ? y * width_ + x : kNoCell; }
  int X(int cell) const { return cell % width_; }
  int Y(int cell) const { return cell / width_; }
  bool InBoard(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
  CellKind Kind(int cell) const { return kind_[static_cast<std::size_t>(cell)]; }
  bool IsStack(int cell) const { return cell >= 0 && cell < Cells() && Kind(cell) == CellKind::Stack; }
  bool IsFront(int cell) const { return front_[static_cast<std::size_t>(cell)]; }

  // The board's stacks front row first, each row left to right: the scene's order of stacks.
  const std::vector<CellIndex>& StacksByRow() const { return byRow_; }
  // The board's stacks column by column, each front to back: the order the board closes up in.
  const std::vector<CellIndex>& StacksByColumn() const { return byColumn_; }
  // Every stack of the file (supply stacks too) front first, each row left to right, with what
  // the set-up needs of it: the order the board is coloured in.
  struct SetupStack {
    int x = 0;
    int y = 0;
    bool offScreen = false;
    bool empty = false;
    Colour preplaced = kNoColour;
  };
  const std::vector<SetupStack>& SetupOrder() const { return setup_; }
  // The supply queue of column x: its entries in the state's queue array start here.
  int QueueStart(int x) const { return queueStart_[static_cast<std::size_t>(x)]; }
  int QueueLength(int x) const { return queueLength_[static_cast<std::size_t>(x)]; }

  const LevelSpec& Spec() const { return spec_; }
  const RulesScene& Scene() const { return scene_; }
  std::int32_t ItemTypes() const { return spec_.itemTypes; }
  int TutorialSteps() const { return static_cast<int>(spec_.tutorial.size()); }

 private:
  LevelSpec spec_;
  RulesScene scene_;
  int width_ = 0;
  int height_ = 0;
  std::array<CellKind, kMaxCells> kind_{};
  std::array<bool, kMaxCells> front_{};
  std::vector<CellIndex> byRow_;
  std::vector<CellIndex> byColumn_;
  std::vector<SetupStack> setup_;
  std::array<int, kMaxColumns> queueStart_{};
  std::array<int, kMaxColumns> queueLength_{};
};

}  // namespace curbside::rules
