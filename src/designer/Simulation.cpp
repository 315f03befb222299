#include "designer/Simulation.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fmt/format.h>
#include <fstream>
#include <thread>

#include "designer/BuildInfo.h"
#include "designer/HtmlReport.h"
#include "designer/LevelSelection.h"
#include "designer/ProgressBar.h"
#include "designer/RulesMirror.h"
#include "app/ContentHash.h"
#include "board/LevelFileLoader.h"
#include "board/LevelHandler.h"
#include "framework/LevelLoader.h"

namespace curbside {

namespace {

// Seconds on a clock that is never set back; only the difference between two readings has a
// meaning.
double Now() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// A level's name as part of a file name: "first/03" -> "first_03"; nothing can leave the folder.
std::string FileNamePart(const std::string& level) {
  std::string out;
  // The cast matters because isalnum is undefined for negative char values, which bytes above 127
  // can be.
  for (char c : level) out += (std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '.') ? c : '_';
  return out;
}

int Cores() {
  const unsigned n = std::thread::hardware_concurrency();
  // hardware_concurrency may return 0 when the number is unknown; one worker is then used.
  return n == 0 ? 1 : static_cast<int>(n);
}

}  // namespace

// The options need at least one bot, as front() is undefined on an empty list. The body reads
// options_ because the parameter has been moved from. The policy set here is a default; each play
// passes its own.
Simulation::Simulation(SimulateOptions options) : options_(std::move(options)) {
  settings_.bot.policy = options_.bots.front().Policy();
  settings_.bot.mistakes = options_.mistakes;
  settings_.failures = options_.failures;
  settings_.streak = options_.streak;
  settings_.timeLimit = options_.timeLimit;
  settings_.dt = options_.dt;
}

std::filesystem::path Simulation::DataDir() const {
  return options_.dataDir.empty() ? GameSession::DefaultDataDir() : std::filesystem::path(options_.dataDir);
}

bool Simulation::Prepare() {
  LaunchOptions launch;
  launch.headless = true;
  launch.dataDir = options_.dataDir;
  launch.consoleLog = false;
  launch.memoryStore = true;
  session_.emplace(launch);
  DataErrors errors;
  // The order matters: Resolve uses the templates of the session's engine and is skipped when
  // booting fails.
  bool ok = session_->Boot(errors) &&
            LevelSelection::Resolve(session_->engine().Templates(), DataDir(), options_.levels, options_.streak, levels_,
                                    errors);
  if (ok && levels_.empty()) errors.Add("simulate: no levels to play");
  if (ok) RefuseLevelsTheModelCannotPlay(errors);
  for (const auto& m : errors.Messages()) std::fprintf(stderr, "error: %s\n", m.c_str());
  // The model check adds errors without touching ok, so both have to be tested.
  return ok && errors.Empty();
}

// A level the rules model cannot hold (a board above its size) would count as plays that won
// nothing: it is refused before any play, naming the level and the reason.
void Simulation::RefuseLevelsTheModelCannotPlay(DataErrors& errors) const {
  const bool modelPlays = options_.onModel || std::any_of(options_.bots.begin(), options_.bots.end(),
                                                          [](const SimulatedBot& b) { return b.ModelOnly(); });
  if (!modelPlays) return;
  for (const SimulatedLevel& level : levels_) {
    std::string why;
    // The loop goes on after a refusal, so one run names every level that has to be changed.
    if (!ModelLevel::Of(level, DataDir().string(), why))
      errors.Add("simulate: " + level.name + ": the rules model cannot play this level: " + why);
  }
}

// Hashes the key byte by byte, mixes in first + play and scrambles the sum, so neighbouring plays
// get unrelated seeds. Only the sum counts: first 1 with play 5 gives the same seed as first 5
// with play 1, so runs with overlapping ranges share plays. The unsigned arithmetic wraps by
// definition.
std::int32_t Simulation::LevelSeed(std::int32_t first, std::int64_t play, const std::string& key) {
  std::uint64_t x = 14695981039346656037ull;
  for (const char c : key) x = (x ^ static_cast<unsigned char>(c)) * 1099511628211ull;
  x ^= static_cast<std::uint64_t>(static_cast<std::int64_t>(first) + play);
  // splitmix64's finaliser
  x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ull;
  x = (x ^ (x >> 27)) * 0x94d049bb133111ebull;
  x ^= x >> 31;
  // The remainder lies in 0 .. 2147483645, so the seed lies in 1 .. 2147483646: never zero or
  // negative, and within int32.
  return static_cast<std::int32_t>(1 + x % 2147483646ull);
}

// A level of the data by its name there, any other file by its file name: the same run on
// another clone, or from another directory, plays the same seeds.
std::string Simulation::SeedKey(const SimulatedLevel& level) {
  if (!level.dataName.empty()) return level.dataName;
  // "a/x.json" and "b/x.json" both give "x.json" and so share their seeds.
  return std::filesystem::path(level.name).filename().string();
}

// Tasks run through the plays of a level, then the levels, then the bots. With 100 plays, 3 levels
// and 2 bots, task 457 is play 57 (457 % 100) of the second level (4 % 3 = 1) by the second bot
// (457 / 300 = 1).
const SimulatedLevel& Simulation::LevelOf(std::int64_t task) const {
  return levels_[static_cast<std::size_t>((task / options_.plays) % static_cast<std::int64_t>(levels_.size()))];
}

const SimulatedBot& Simulation::BotOf(std::int64_t task) const {
  const std::int64_t perBot = static_cast<std::int64_t>(levels_.size()) * options_.plays;
  // The task must be below bots x levels x plays, or the index runs past the list.
  return options_.bots[static_cast<std::size_t>(task / perBot)];
}

std::int32_t Simulation::BotSeedOf(std::int64_t task) const {
  const SimulatedLevel& level = LevelOf(task);
  // The bot takes no part in the seed, so all bots of a ladder meet the same seeds and can be
  // compared play by play.
  return LevelSeed(options_.seed, task % options_.plays, SeedKey(level));
}

// A fixed number comes before the player's seed; with neither, the board and the bot share one
// seed.
std::int32_t Simulation::SeedOf(std::int64_t task) const {
  if (options_.boardSeed) return *options_.boardSeed;
  if (options_.boardSeedOfPlayer) return LevelLoader::SeedFor(LevelOf(task).savedLevel);
  return BotSeedOf(task);
}

bool Simulation::KeepsReplayOf(const PlayResult& result) const {
  // A timeout is kept whatever --keep says and even without a directory; KeepReplay then finds a
  // place for it.
  if (result.outcome == PlayResult::Outcome::Timeout) return true;
  switch (options_.keep) {
    case SimulateOptions::Keep::Won:
      return !options_.keepReplaysDir.empty() && result.Won();
    case SimulateOptions::Keep::Lost:
      return !options_.keepReplaysDir.empty() && !result.Won();
    case SimulateOptions::Keep::All:
      return !options_.keepReplaysDir.empty();
  }
  return false;
}

// Runs one task and reports it through send. The runners and the mirror's levels are built at
// first use and kept for later tasks.
void Simulation::PlayInWorker(std::int64_t task, const std::function<void(const std::string&)>& send) {
  const SimulatedBot& bot = BotOf(task);
  if (bot.ModelOnly() || options_.onModel) {
    if (!modelRunner_)
      modelRunner_.emplace(DataDir().string(), options_.mistakes, options_.failures, options_.streak);
    // The same level index as in LevelOf, so the runner gets one key per level whichever bot
    // plays.
    const auto key = static_cast<std::size_t>((task / options_.plays) % static_cast<std::int64_t>(levels_.size()));
    PlayResult result = modelRunner_->Play(key, LevelOf(task), bot, SeedOf(task), BotSeedOf(task));
    result.index = task;
    send("R " + result.ToJson().dump());
    return;
  }
  if (!runner_) runner_.emplace(*session_, settings_);
  // --mirror: the rules model plays beside the scene, tap for tap.
  std::optional<RulesMirror> mirror;
  // The runner outlives this call, while a listener from an earlier task refers to that task's
  // mirror, which is gone; it is cleared before anything is played.
  runner_->SetBotTapListener({});
  if (options_.mirror) {
    std::string error;
    const std::unique_ptr<ModelLevel>& model = mirrorLevels_[LevelOf(task).name];
    // The model of a level is built once and reused by later plays of that name. A null result
    // leaves the play without a mirror.
    if (!model) mirrorLevels_[LevelOf(task).name] = ModelLevel::Of(LevelOf(task), DataDir().string(), error);
    if (const ModelLevel* level = mirrorLevels_[LevelOf(task).name].get()) {
      mirror.emplace(session_->engine(), level->Level(), level->Start(SeedOf(task), options_.failures, options_.streak));
      runner_->SetBotTapListener([&](const ItemContainer& stack) { mirror->OnBotTap(stack); });
    }
  }
  // Inputs are sent as they happen, not with the result, so that OnLost can rebuild the play if
  // the worker dies halfway.
  PlayResult result = runner_->Play(LevelOf(task), SeedOf(task), BotSeedOf(task), bot.Policy(),
                                    [&](const ReplayInput& input) { send("I " + ReplayInputJson(input).dump()); });
  result.index = task;
  if (mirror) {
    // Finish may find the difference itself, so it comes before the text is read.
    mirror->Finish(result);
    if (!mirror->FirstDifference().empty())
      send(fmt::format("D {} seed {} {}: {}", result.level, result.seed, result.bot, mirror->FirstDifference()));
  }
  if (KeepsReplayOf(result)) result.replay = nlohmann::json::parse(ReplayText(runner_->LastReplay()));
  send("R " + result.ToJson().dump());
  send("M " + std::to_string(PeakMemoryKiB()));
}

// This process's peak resident memory, from /proc (0 where there is none).
std::int64_t Simulation::PeakMemoryKiB() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmHWM:", 0) == 0) return std::strtoll(line.c_str() + 6, nullptr, 10);
  return 0;
}

bool Simulation::Run(const volatile std::sig_atomic_t* stop) {
  const int jobs = options_.jobs > 0 ? options_.jobs : Cores();
  // A play runs hundreds of times faster than real time; one that sends nothing for this long
  // is stuck inside a frame.
  const double stallSeconds = 120.0 + options_.timeLimit;
  WorkerPool pool(jobs, [this](std::int64_t task, const auto& send) { PlayInWorker(task, send); }, stallSeconds);
  ProgressBar progress(TotalPlays(), stderr);
  started_ = Now();
  const bool finished = pool.Run(
      TotalPlays(),
      [&](const WorkerPool::Event& e) {
        // OnEvent goes first because it raises done_, which the bar then shows.
        OnEvent(e);
        progress.Update(done_, Now() - started_);
      },
      stop);
  elapsed_ = Now() - started_;
  progress.Finish();
  return finished;
}

void Simulation::OnEvent(const WorkerPool::Event& event) {
  switch (event.kind) {
    case WorkerPool::Event::Kind::Line: {
      const std::string_view line = event.text;
      // Parsing is told not to throw, since D lines are plain text and yield a discarded value.
      // The min keeps substr within a line shorter than two characters.
      auto json = nlohmann::json::parse(line.substr(std::min<std::size_t>(2, line.size())), nullptr, false);
      if (line.starts_with("D ")) {
        std::fprintf(stderr, "mirror: %s\n", event.text.c_str() + 2);
      } else if (line.starts_with("M ")) {
        workerPeakKiB_ = std::max<std::int64_t>(workerPeakKiB_, std::strtoll(event.text.c_str() + 2, nullptr, 10));
      } else if (line.starts_with("I ")) {
        if (!json.is_discarded()) inputsSoFar_[event.task].push_back(std::move(json));
      } else if (PlayResult result; line.starts_with("R ") && PlayResult::FromJson(json, result)) {
        OnResult(result);
      }
      break;
    }
    case WorkerPool::Event::Kind::Done:
      inputsSoFar_.erase(event.task);
      ++done_;
      break;
    case WorkerPool::Event::Kind::Lost:
      // OnLost reads the inputs gathered for the task, so they are erased after it. A lost play
      // also counts as done, or the bar would never fill.
      OnLost(event.task, event.text);
      inputsSoFar_.erase(event.task);
      ++done_;
      break;
  }
}

// Works on a copy so that the replay can be dropped once it is on disk. Results are stored as they
// arrive; index tells which task each belongs to.
void Simulation::OnResult(const PlayResult& result) {
  PlayResult kept = result;
  if (kept.replay) {
    const bool timeout = kept.outcome == PlayResult::Outcome::Timeout;
    const std::string path = KeepReplay(kept, *kept.replay, timeout);
    if (timeout)
      std::fprintf(stderr, "\nsimulate: %s seed %d ran past %.0f game seconds; replay: %s\n", kept.level.c_str(),
                   kept.seed, options_.timeLimit, path.c_str());
    kept.replay.reset();  // written; no need to hold it
  }
  results_.push_back(std::move(kept));
}

// The worker's own result never came, so the record is filled in from the task number, with the
// reason for the loss as its failure cause.
void Simulation::OnLost(std::int64_t task, const std::string& why) {
  PlayResult crash;
  crash.index = task;
  crash.level = LevelOf(task).name;
  crash.seed = SeedOf(task);
  crash.botSeed = BotSeedOf(task);
  crash.bot = BotOf(task).Name();
  crash.outcome = PlayResult::Outcome::Crashed;
  crash.failureCause = why;
  // What the worker had sent of the play before it died.
  Replay replay = PlayRunner::Header(*session_, settings_, LevelOf(task), crash.seed);
  for (const nlohmann::json& json : inputsSoFar_[task]) {
    ReplayInput input;
    std::string error;
    // An input that does not parse is left out and the rest of the replay is kept.
    if (ParseReplayInput(json, input, error)) replay.inputs.push_back(std::move(input));
  }
  replay.outcome = OutcomeName(PlayResult::Outcome::Crashed);
  // The length in frames is not known after a crash; the last input's frame stands in for it, or 0
  // when there was none.
  replay.frames = replay.inputs.empty() ? 0 : replay.inputs.back().frame;
  const std::string path = KeepReplay(crash, nlohmann::json::parse(ReplayText(replay)), true);
  std::fprintf(stderr, "\nsimulate: %s seed %d: worker %s; replay: %s\n", crash.level.c_str(), crash.seed, why.c_str(),
               path.c_str());
  crashes_.push_back(std::move(crash));
}

// Returns the path written, "(not written)" on failure, or an empty string when there is no
// directory and the replay is not a must. With always set, a folder under the system's temporary
// directory is used.
std::string Simulation::KeepReplay(const PlayResult& play, const nlohmann::json& replay, bool always) {
  std::filesystem::path dir = options_.keepReplaysDir;
  if (dir.empty()) {
    if (!always) return {};
    dir = std::filesystem::temp_directory_path() / "curbside-replays";
  }
  std::error_code ec;
  // An error here is not reported on its own; it shows when the file cannot be opened in
  // WriteFile.
  std::filesystem::create_directories(dir, ec);
  // On a fixed board the plays differ by the bot's seed; several bots share seeds.
  std::string name = FileNamePart(play.level) + "-" + std::to_string(play.seed);
  // Level first/03 on board seed 7 with bot seed 9, played by greedy among several bots, gives
  // first_03-7-9-greedy.replay.json.
  if (play.botSeed != play.seed) name += "-" + std::to_string(play.botSeed);
  if (options_.bots.size() > 1) name += "-" + play.bot;
  const std::string path = (dir / (name + ".replay.json")).string();
  return WriteFile(path, replay.dump(1) + "\n") ? path : std::string("(not written)");
}

bool Simulation::WriteFile(const std::string& path, const std::string& text) const {
  std::ofstream out(path, std::ios::binary);
  out << text;
  // The flush comes before the test so that a full disk is noticed here; an existing file has been
  // replaced by then.
  if (out.flush()) return true;
  std::fprintf(stderr, "error: %s: cannot write\n", path.c_str());
  return false;
}

// The table goes to stdout and the timing to stderr, so the table can be piped on its own. Crashed
// plays are passed to the report but are not part of the plays per second.
bool Simulation::Report() {
  std::vector<SimulationReport::Level> levels;
  for (const SimulatedLevel& level : levels_) levels.push_back({level.name, level.dataName, level.contentHash, {}, std::nullopt});
  std::vector<std::string> bots;
  for (const SimulatedBot& bot : options_.bots) bots.push_back(bot.Name());
  const std::filesystem::path dataDir = DataDir();
  SimulationReport report = SimulationReport::From(bots, options_.seed, options_.plays, std::move(levels), results_,
                                                   crashes_, CurveBands::Load(dataDir));
  report.build = BuildInfo::Id();
  report.date = BuildInfo::NowUtc();
  std::fputs(report.Table().c_str(), stdout);
  const double cpuPlays = static_cast<double>(results_.size());
  std::fprintf(stderr, "simulate: %zu plays in %.1f s (%.1f plays per second), workers' peak memory %.0f MiB\n",
               results_.size(), elapsed_, elapsed_ > 0 ? cpuPlays / elapsed_ : 0.0,
               static_cast<double>(workerPeakKiB_) / 1024.0);
  bool ok = true;
  // WriteFile stands left of && so that each requested file is tried even after an earlier one
  // failed.
  if (!options_.jsonFile.empty()) ok = WriteFile(options_.jsonFile, report.Json().dump(2) + "\n") && ok;
  if (!options_.csvFile.empty()) ok = WriteFile(options_.csvFile, report.Csv()) && ok;
  if (!options_.reportFile.empty()) ok = WriteFile(options_.reportFile, HtmlReport(report)) && ok;
  return ok;
}

}  // namespace curbside
