/*
 * Plays levels in the real scene, one after another in a single session, with a bot doing the
 * tapping and a recorder keeping the replay. Each Play first calls ResetFor, which clears what the
 * last play left and loads the scene again, and then steps frames until the bot is done or the
 * time limit is reached. Header describes the start of a play once for both uses: its records fill
 * the store and also head the replay. The failure watch listens to the debug output for the
 * runner's whole life and supplies loss causes and fail-safe counts.
 */
#include "designer/PlayRunner.h"

#include "app/GameSession.h"
#include "board/LevelHandler.h"
#include "flow/ItemComponent.h"
#include "framework/LevelLoader.h"
#include "framework/Progression.h"
#include "platform/analytics/RecordingAnalyticsSdk.h"
#include "platform/haptics/HeadlessHaptics.h"
#include "transport/DockComponent.h"

namespace curbside {

PlayRunner::PlayRunner(GameSession& session, PlaySettings settings)
    : session_(session),
      settings_(settings),
      placement_(session.engine().Templates(), GameSession::kMainScene),
      watch_(std::make_shared<FailureWatch>()) {
  settings_.bot.settleSeconds = 0.0;  // nothing to save: the play ends with the level
  // The sink outlives single plays, so ResetFor has to reset it each time, and the destructor
  // takes it out again.
  Debug::AddSink(watch_);
}

PlayRunner::~PlayRunner() { Debug::RemoveSink(watch_); }

Replay PlayRunner::Header(const GameSession& session, const PlaySettings& settings, const SimulatedLevel& level,
                          std::int32_t seed) {
  Replay header;
  header.level = level.name;
  header.levelFile = level.fileContent;
  header.seed = seed;
  header.levelHash = level.contentHash;
  header.device = session.Device();
  header.dt = settings.dt;
  Progression progression;
  progression.CurrentLevel = level.savedLevel;
  progression.FailureCount = settings.failures;
  progression.WinStreak = settings.streak;
  // Saved progress is stored as JSON text under its key, which ResetFor then writes as a string
  // setting.
  header.records[Progression::Key] = progression.ToJson().dump();
  return header;
}

void PlayRunner::ResetFor(const SimulatedLevel& level, std::int32_t seed) {
  SettingsStore& store = session_.Store();
  // Wipes the store first, so that no record written during the last play carries over into this
  // one.
  store.DeleteAll();
  for (const auto& [key, value] : Header(session_, settings_, level, seed).records) {
    // Records are strings or integers; a value of another kind would be passed over.
    if (value.is_string()) store.SetString(key, value.get<std::string>());
    if (value.is_number_integer()) store.SetInt(key, value.get<std::int32_t>());
  }
  LevelLoader::OverrideSeed(seed);
  placement_.Place(level.fileTemplate.get());
  ClearBackEndHistory();
  watch_->Reset();
  // Passenger names count from Item_0 in every play, as in a fresh run.
  ItemComponent::ResetStatics();
  // Loading comes last, so that the records, the seed and the placed level are ready when the
  // scene starts.
  session_.engine().scenes().LoadNow(GameSession::kMainScene);
}

// The headless back ends keep what they were asked to do; over many plays that would only grow.
void PlayRunner::ClearBackEndHistory() {
  Engine& engine = session_.engine();
  // The casts pick out the recording back ends; with a different one in place there is nothing to
  // clear here.
  if (auto* analytics = dynamic_cast<RecordingAnalyticsSdk*>(&engine.analytics())) analytics->Clear();
  if (auto* haptics = dynamic_cast<HeadlessHaptics*>(&engine.haptics())) haptics->ClearRequests();
  engine.audio().Backend().ClearPlayed();
}

PlayResult PlayRunner::Play(const SimulatedLevel& level, std::int32_t seed, std::int32_t botSeed, BotPolicy policy,
                            const std::function<void(const ReplayInput&)>& onInput) {
  ResetFor(level, seed);
  // Drops the handler of the last play, whose scene has just been replaced, so that the loop looks
  // for the new one.
  level_ = nullptr;
  Engine& engine = session_.engine();
  BotSettings botSettings = settings_.bot;
  botSettings.seed = botSeed;
  botSettings.policy = policy;
  Bot bot(engine, botSettings);
  bot.SetTapListener(botTapListener_);
  PlayRecorder recorder(engine);
  recorder.SetInputListener(onInput);
  // Starts before the first frame, so that the replay covers the play from its beginning.
  recorder.Start(Header(session_, settings_, level, seed));

  PlayResult result;
  result.level = level.name;
  result.seed = seed;
  result.botSeed = botSeed;
  result.bot = BotPolicyName(policy);
  // Game seconds count frames, so they never depend on how long the worker has been running.
  const auto playSeconds = [&] { return static_cast<double>(recorder.PlayFrame()) * settings_.dt; };
  bool failedSeen = false;
  while (bot.BeforeFrame()) {
    // The limit applies only while the level is undecided. With a dt of 0.02, 500 frames make 10
    // seconds.
    if (!bot.Outcome() && playSeconds() >= settings_.timeLimit) break;
    session_.Frame(settings_.dt);
    recorder.AfterFrame();
    // Once there is an outcome, remaining frames still run and are recorded, but the measures
    // below stay as they were in the last undecided frame.
    if (bot.Outcome()) continue;
    // The level appears in the first frames and stays for the play; one search is enough.
    if (!level_) level_ = engine.scenes().FindObjectOfType<LevelHandler>();
    LevelHandler* handler = level_.Get();
    // Reads the cause in the first frame the level counts as failed, and only once, so that later
    // messages cannot replace it.
    if (!failedSeen && handler && handler->IsFailed()) {
      failedSeen = true;
      result.failureCause = watch_->Cause();
    }
    // A dock holding nothing is not counted as filled, whatever IsFull says of it.
    if (DockComponent* dock = DockComponent::Instance(); dock && !dock->GetDockItems().empty() && dock->IsFull())
      result.dockFilled = true;
    result.gameSeconds = playSeconds();
    result.movesLeft = handler ? handler->Moves : 0;
  }
  result.taps = bot.Taps();
  result.choices = bot.ChoicesSummed();
  result.wastedTaps = bot.WastedTaps();
  result.failSafes = watch_->FailSafes();
  if (!bot.Outcome()) {
    result.outcome = PlayResult::Outcome::Timeout;
    // A failure may have been seen before time ran out; clearing the cause keeps it for Failed
    // plays alone.
    result.failureCause.clear();
  } else if (*bot.Outcome() == "Completed") {
    result.outcome = PlayResult::Outcome::Completed;
    result.failureCause.clear();
  } else {
    result.outcome = PlayResult::Outcome::Failed;
    // When failure and outcome arrive in the same frame, the loop skips its own check, so the
    // cause is still to be read here.
    if (result.failureCause.empty()) result.failureCause = watch_->Cause();
  }
  replay_ = recorder.Finish(OutcomeName(result.outcome));
  return result;
}

}  // namespace curbside
