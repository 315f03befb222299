#include "app/GameSession.h"

#include <SDL.h>
#include <unistd.h>

#include <system_error>

#include "app/ComponentCatalog.h"
#include "app/LevelPlacement.h"
#include "flow/ItemComponent.h"
#include "board/LevelFileLoader.h"
#include "framework/LevelLoader.h"
#include "platform/core/TextFile.h"
#include "platform/data/JsonFile.h"
#include "platform/screen/DeviceProfileTable.h"

namespace curbside {

GameSession::GameSession(LaunchOptions options) : options_(std::move(options)) {}

GameSession::~GameSession() {
  engine_.reset();  // components save and unbind while the store and sinks still exist
  LevelLoader::OverrideSeed(std::nullopt);
  // A session that was refused the save folder never installed its store: leave the one in use.
  if (&SettingsStore::Active() == &store_) SettingsStore::SetActive(nullptr);
  if (console_) Debug::RemoveSink(console_);
  if (file_) Debug::RemoveSink(file_);
}

std::filesystem::path GameSession::DefaultDataDir() {
  std::error_code ec;
  std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  std::vector<std::filesystem::path> candidates;
  if (!ec) {
    candidates.push_back(exe.parent_path() / "../../levels");  // build/src/curbside
    candidates.push_back(exe.parent_path() / "../share/curbside/levels");
  }
  candidates.push_back(std::filesystem::current_path(ec) / "levels");
  for (auto& c : candidates)
    if (std::filesystem::exists(c / "scene.json", ec)) return std::filesystem::weakly_canonical(c, ec);
  return "levels";
}

std::filesystem::path GameSession::DefaultSaveDir() {
  char* path = SDL_GetPrefPath("Curbside", "Curbside");
  if (!path) return std::filesystem::current_path() / "save";
  std::filesystem::path dir(path);
  SDL_free(path);
  return dir;
}

bool GameSession::Boot(DataErrors& errors, const BeforeSceneLoad& beforeSceneLoad) {
  if (options_.consoleLog) {
    console_ = std::make_shared<ConsoleLogSink>();
    Debug::AddSink(console_);
  }
  if (!options_.logFile.empty()) {
    file_ = std::make_shared<FileLogSink>(options_.logFile);
    if (!file_->IsOpen()) {
      errors.Add(options_.logFile + ": cannot open log file");
      return false;
    }
    Debug::AddSink(file_);
  }

  dataDir_ = options_.dataDir.empty() ? DefaultDataDir() : std::filesystem::path(options_.dataDir);
  if (!OpenStore(errors)) return false;
  LevelLoader::OverrideSeed(options_.seed);

  engine_ = std::make_unique<Engine>();
  RegisterAllComponents(engine_->Registry());
  if (!LoadData(errors)) return false;
  if (!SetUpDevice(errors)) return false;
  if (beforeSceneLoad && !beforeSceneLoad(*this, errors)) return false;
  // Passenger names count from Item_0 once per run; a level placed in the scene by --level-file
  // creates its passengers during the load, so reset before it.
  ItemComponent::ResetStatics();
  if (!engine_->scenes().LoadNow(kMainScene)) return false;
  return !options_.handCursor || AddHandCursor(errors);
}

bool GameSession::OpenStore(DataErrors& errors) {
  if (options_.memoryStore) {
    store_ = SettingsStore();
    SettingsStore::SetActive(&store_);
    return true;
  }
  saveDir_ = options_.saveDir.empty() ? DefaultSaveDir() : std::filesystem::path(options_.saveDir);
  std::error_code ec;
  std::filesystem::create_directories(saveDir_, ec);
  if (!ec && !std::filesystem::is_directory(saveDir_, ec) && !ec) ec = std::make_error_code(std::errc::not_a_directory);
  // The reason tells a folder that is not there from one that is there but out of reach.
  if (ec) {
    errors.Add(saveDir_.string() + ": cannot create save directory (" + ec.message() + ")");
    return false;
  }
  // Two games on one folder would each save over the other's progress: the second one stops.
  const SaveDirectoryLock::Result lock = saveLock_.Acquire(saveDir_);
  if (lock == SaveDirectoryLock::Result::InUse) {
    const std::string holder =
        saveLock_.HolderPid() > 0 ? " (process " + std::to_string(saveLock_.HolderPid()) + ")" : std::string();
    errors.Add(saveDir_.string() + ": this save folder is in use by another Curbside game" + holder +
               "; close that game first, or play with another --save-dir");
    return false;
  }
  store_ = SettingsStore(saveDir_ / "prefs.json");
  store_.Load();
  // A folder that cannot take the lock file cannot take a save either; play on without one.
  if (lock == SaveDirectoryLock::Result::Unavailable)
    store_.StopSaving("the save folder " + saveDir_.string() + " cannot be written (" + saveLock_.Problem() + ")");
  if (lock == SaveDirectoryLock::Result::Unlockable)
    Debug::LogWarning("The save folder " + saveDir_.string() + " cannot be locked (" + saveLock_.Problem() +
                      "): a second game started on it would not be stopped");
  SettingsStore::SetActive(&store_);
  return true;
}

bool GameSession::SetUpDevice(DataErrors& errors) {
  if (options_.deviceProfile) {
    device_ = *options_.deviceProfile;
  } else if (options_.device.empty()) {
    device_ = DeviceProfile::FromScreen(engine_->screen(), "window");
  } else if (const DeviceProfile* named = DeviceProfileTable::Find(options_.device)) {
    device_ = *named;
  } else {
    errors.Add("--device: unknown device '" + options_.device + "'; the devices are: " + DeviceProfileTable::NameList());
    return false;
  }
  if (options_.slow) device_.slow = true;
  device_.ApplyTo(engine_->screen(), engine_->quality());
  if (options_.quality) engine_->quality().Pin(*options_.quality);
  return true;
}

void GameSession::RotateDevice() {
  device_ = device_.Rotate();
  device_.ApplyTo(engine_->screen(), engine_->quality());
}

// The hand lives in the scene of objects kept across loads, so restarts keep it.
bool GameSession::AddHandCursor(DataErrors& errors) {
  const ObjectTemplate* hand = engine_->Templates().Find(kHandCursorTemplate);
  if (!hand) {
    errors.Add((dataDir_ / "templates").string() + ": --hand-cursor needs a template named \"" +
               kHandCursorTemplate + "\"");
    return false;
  }
  engine_->scenes().PersistentScene().Instantiate(*hand);
  return true;
}

bool GameSession::LoadData(DataErrors& errors) {
  if (options_.levelFile.empty())
    return LoadGameData(engine_->Templates(), dataDir_, nullptr, errors, LevelReading::WhenPlayed) &&
           CheckLevelToPlay(engine_->Templates(), dataDir_, errors);
  TextFileRead read = ReadTextFile(options_.levelFile);
  if (!read.text) {
    errors.Add(options_.levelFile + ": " + read.problem);
    return false;
  }
  levelFileText_ = std::move(*read.text);
  levelFileContent_ = ParseJsonText(levelFileText_, options_.levelFile, errors);
  if (!levelFileContent_) return false;
  const LevelFileInput level{options_.levelFile, *levelFileContent_};
  return LoadGameData(engine_->Templates(), dataDir_, &level, errors, LevelReading::WhenPlayed);
}

bool GameSession::CheckLevelToPlay(const TemplateLibrary& library, const std::filesystem::path& dataDir,
                                   DataErrors& errors) {
  if (LevelPlacement::HasLevelToPlay(library, kMainScene)) return true;
  // The game would start and idle on an empty board.
  errors.Add((dataDir / "scene.json").string() +
             ": LevelLoader: FirstLevels and LoopingLevels are both empty; there is no level to play");
  return false;
}

bool GameSession::LoadGameData(TemplateLibrary& library, const std::filesystem::path& dataDir,
                               const LevelFileInput* levelFile, DataErrors& errors, LevelReading reading) {
  if (!library.LoadDirectory(dataDir, errors)) return false;
  if (!library.FindScene(kMainScene)) {
    errors.Add((dataDir / "scene.json").string() + ": no scene named \"" + kMainScene + "\"");
    return false;
  }
  // Level files expand into templates; they must be in before Validate resolves the
  // loader's level lists.
  const bool levelsIn = reading == LevelReading::AllAtOnce ? LevelFileLoader::LoadAll(library, dataDir, kMainScene, errors)
                                                            : LevelFileLoader::DeferAll(library, dataDir, kMainScene, errors);
  if (!levelsIn) return false;
  // A level file from the command line goes into the main scene itself, so the loader finds a
  // level there at every load and restart and plays exactly that one.
  if (levelFile && !LevelFileLoader::PlaceInScene(library, levelFile->content, levelFile->file, kMainScene, errors))
    return false;
  return library.Validate(errors);
}

}  // namespace curbside
