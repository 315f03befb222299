#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/Bot.h"
#include "designer/SimulatedBot.h"

namespace curbside {

// The command line of `curbside simulate`. Paths are as given.
struct SimulateOptions {
  std::vector<std::string> levels;  // level files and folders of level files; empty: every level of the data
  std::string dataDir;              // levels/ by default
  int plays = 100;                  // per level [Limit: >= 1]
  int jobs = 0;                     // worker processes; 0: one per core
  std::vector<SimulatedBot> bots{SimulatedBot{}};  // each plays every level; several make a ladder
  bool onModel = false;             // --engine rules: every bot plays on the rules model
  bool mirror = false;              // the game's plays: play the rules model beside each, report where they part
  double mistakes = 0.25;           // the novice's chance of a random tap [Limit: 0 .. 1]
  std::int32_t seed = 1;            // play i of a level has a seed drawn from seed + i and the level's name
  // --board-seed: every play of a level on this one board (the game's draws), the bot's choices
  // drawn from the play's seed; `boardSeedOfPlayer`: the seed a player of the level gets.
  std::optional<std::int32_t> boardSeed;
  bool boardSeedOfPlayer = false;
  std::int32_t failures = 0;        // saved failures on the level at the start [Limit: >= 0]
  std::int32_t streak = 0;          // saved win streak at the start [Limit: >= 0]
  double timeLimit = 600.0;         // [Units: game seconds] a play still going then is a Timeout
  double dt = 1.0 / 60.0;           // [Units: s] the frame step
  std::string csvFile;
  std::string jsonFile;
  std::string reportFile;
  std::string keepReplaysDir;
  enum class Keep { Won, Lost, All } keep = Keep::Lost;  // which plays --keep-replays keeps
  std::vector<std::string> compare;  // two simulate JSON files to draw side by side, instead of playing

  // The bot names joined as the reports name the run: "greedy", "greedy,novice,random".
  std::string BotNames() const;
};

// Parses the arguments after "simulate". On --help or a bad command line, `exitCode` is set and
// `message` is what to print (stdout for help, stderr otherwise).
struct ParsedSimulateCommand {
  SimulateOptions options;
  std::optional<int> exitCode;
  std::string message;
};

ParsedSimulateCommand ParseSimulateCommand(int argc, const char* const* argv);

}  // namespace curbside
