#include "presentation/UIHandler.h"

#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <string_view>

#include "framework/ColorSymbolSetting.h"
#include "framework/GameManager.h"
#include "framework/GeneralSettings.h"
#include "framework/MessageBusStatic.h"
#include "framework/Progression.h"
#include "framework/SavedCount.h"
#include "platform/core/Log.h"
#include "platform/data/FieldCodec.h"
#include "platform/engine/Engine.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "presentation/HapticsManager.h"
#include "presentation/SoundManager.h"

namespace curbside {

namespace {

constexpr std::string_view kCrossName = "Cross";
constexpr std::string_view kCaptionName = "Caption";

struct ButtonOperation {
  std::string_view operation;
  void (UIHandler::*action)();
};

constexpr ButtonOperation kButtonOperations[] = {
    {"start", &UIHandler::OnStartClicked},
    {"continue", &UIHandler::OnContinueClicked},
    {"restart", &UIHandler::OnRestartClicked},
    {"settings", &UIHandler::OnSettingsClicked},
    {"close-settings", &UIHandler::OnSettingsClicked},
    {"fast-forward", &UIHandler::OnFastForwardClicked},
    {"toggle-sounds", &UIHandler::OnToggleSounds},
    {"toggle-haptics", &UIHandler::OnToggleHaptics},
    {"toggle-symbols", &UIHandler::OnToggleSymbols},
};

void SetScreenShown(const Ref<GameObject>& object, bool shown) {
  if (GameObject* o = object.Get()) o->SetActive(shown);
}

}  // namespace

void UIHandler::Describe(FieldTable<UIHandler>& t) {
  t.Field("StartScreen", &UIHandler::StartScreen)
      .Field("FailureScreen", &UIHandler::FailureScreen)
      .Field("RestartButton", &UIHandler::RestartButton)
      .Field("CompleteScreen", &UIHandler::CompleteScreen)
      .Field("CompleteBanner", &UIHandler::CompleteBanner)
      .Field("CompletePanel", &UIHandler::CompletePanel)
      .Field("GamePlayScreen", &UIHandler::GamePlayScreen)
      .Field("SettingsScreen", &UIHandler::SettingsScreen)
      .Field("HapticsToggle", &UIHandler::HapticsToggle)
      .Field("SoundsToggle", &UIHandler::SoundsToggle)
      .Field("SymbolsToggle", &UIHandler::SymbolsToggle)
      .Field("HardLevelBanner", &UIHandler::HardLevelBanner)
      .Field("TopPanel", &UIHandler::TopPanel)
      .Field("TapShield", &UIHandler::TapShield)
      .Field("LevelTxt", &UIHandler::LevelTxt)
      .Field("AutoStart", &UIHandler::AutoStart)
      .Field("LevelFailScreenDelay", &UIHandler::LevelFailScreenDelay)
      .Operation("OnStartClicked", &UIHandler::OnStartClicked)
      .Operation("OnContinueClicked", &UIHandler::OnContinueClicked)
      .Operation("OnRestartClicked", &UIHandler::OnRestartClicked)
      .Operation("OnFastForwardClicked", &UIHandler::OnFastForwardClicked)
      .Operation("OpenCompletePanel", &UIHandler::OpenCompletePanel)
      .Operation("OnSettingsClicked", &UIHandler::OnSettingsClicked)
      .Operation("OnToggleHaptics", &UIHandler::OnToggleHaptics)
      .Operation("OnToggleSounds", &UIHandler::OnToggleSounds);
}

void UIHandler::OnCreated() {
  ResetScreens();
  WireButtons();
}

void UIHandler::OnStart() {
  ShowLevelNumber();
  PlaceTopPanel();
  MessageBus& bus = MessageBusStatic::Bus();
  bus.Bind<GameEvents::Start>(this, &UIHandler::OnStart);
  bus.Bind<GameEvents::Failed>(this, &UIHandler::OnFailure);
  bus.Bind<GameEvents::Completed>(this, &UIHandler::OnComplete);
  // Before the first frame, so the saved switches hold from the first sound on.
  ApplySettings();
  if (AutoStart) {
    SetScreenShown(StartScreen, false);
    OnStartClicked();
  }
}

void UIHandler::OnDestroyed() {
  MessageBus& bus = MessageBusStatic::Bus();
  bus.UnBind<GameEvents::Start>(this, &UIHandler::OnStart);
  bus.UnBind<GameEvents::Failed>(this, &UIHandler::OnFailure);
  bus.UnBind<GameEvents::Completed>(this, &UIHandler::OnComplete);
  // The time scale is global: a reload with the settings screen still open must not hand a
  // stopped clock to the next attempt, whose settings screen starts closed.
  if (_pausedBySettings) time().SetTimeScale(1.0f);
}

void UIHandler::ResetScreens() {
  const struct {
    const char* field;
    const Ref<GameObject>& object;
  } required[] = {{"StartScreen", StartScreen},       {"FailureScreen", FailureScreen},
                  {"RestartButton", RestartButton},   {"CompleteScreen", CompleteScreen},
                  {"GamePlayScreen", GamePlayScreen}, {"TopPanel", TopPanel}};
  for (const auto& r : required)
    if (!r.object) Debug::LogError(std::string("UIHandler: ") + r.field + " is not set", this);

  SetScreenShown(StartScreen, true);
  SetScreenShown(GamePlayScreen, true);
  SetScreenShown(FailureScreen, false);
  SetScreenShown(CompleteScreen, false);
  SetScreenShown(CompleteBanner, false);
  SetScreenShown(CompletePanel, false);
  SetScreenShown(SettingsScreen, false);
  SetScreenShown(HardLevelBanner, false);
  SetScreenShown(TapShield, false);
}

void UIHandler::WireButtons() {
  // Hidden screens' buttons too: they are wired once, before anything is shown.
  for (Button* button : gameObject().GetComponentsInChildren<Button>(true)) {
    for (const ButtonOperation& entry : kButtonOperations) {
      if (button->Operation != entry.operation) continue;
      button->AddListener([this, action = entry.action] { (this->*action)(); }, this);
    }
  }
}

void UIHandler::ShowLevelNumber() {
  Text* label = LevelTxt.Get();
  if (!label) return;
  // Wider than the saved field, so the last level still shows one more than its index.
  const std::int64_t shown = static_cast<std::int64_t>(Progression::Load().CurrentLevel) + 1;
  label->Content = "Level " + std::to_string(shown);
}

void UIHandler::PlaceTopPanel() {
  GameObject* panel = TopPanel.Get();
  if (!panel) return;
  // Without a main camera, the screen is what it would draw into.
  glm::vec2 pixels = engine().screen().Size();
  if (const Camera* camera = Camera::Main(engine()))
    pixels = {static_cast<float>(camera->PixelWidth()), static_cast<float>(camera->PixelHeight())};
  float shift = -kTopPanelDrop;
  if (pixels.y / pixels.x > kTallScreenRatio) shift += kTallScreenRaise;

  // Lay the panel out first: the layout then takes the move into its anchored position
  // instead of placing the panel back where it was.
  if (auto* rect = panel->GetComponent<RectTransform>()) rect->ScreenRect();
  Transform& t = panel->transform();
  t.SetPosition(t.Position() + glm::vec3(0.0f, shift, 0.0f));
}

void UIHandler::OnStartClicked() {
  if (_started) return;
  _started = true;
  MessageBusStatic::Bus().Send(GameEvents::Start{Progression::Load().CurrentLevel});
}

void UIHandler::OnContinueClicked() { MessageBusStatic::Bus().Send(GameEvents::Continue{}); }

void UIHandler::OnRestartClicked() {
  MessageBusStatic::Bus().Send(GameEvents::Restart{Progression::Load().CurrentLevel});
}

void UIHandler::OnFastForwardClicked() { SetScreenShown(CompletePanel, true); }

void UIHandler::OpenCompletePanel() { SetScreenShown(CompletePanel, true); }

void UIHandler::OnSettingsClicked() {
  GameObject* settings = SettingsScreen.Get();
  if (!settings) return;
  // Open settings freeze everything on scaled time: routines, tweens, passengers, buses.
  const bool open = !settings->ActiveSelf();
  time().SetTimeScale(open ? 0.0f : 1.0f);
  settings->SetActive(open);
  _pausedBySettings = open;
}

void UIHandler::OnToggleHaptics() {
  GeneralSettings settings = GeneralSettings::Load();
  settings.HapticsDisabled = !settings.HapticsDisabled;
  GeneralSettings::Save(settings);
  OnHapticsToggled(settings.HapticsDisabled);
}

void UIHandler::OnToggleSounds() {
  GeneralSettings settings = GeneralSettings::Load();
  settings.SoundsDisabled = !settings.SoundsDisabled;
  GeneralSettings::Save(settings);
  OnSoundToggled(settings.SoundsDisabled);
}

void UIHandler::OnToggleSymbols() {
  const bool on = !ColorSymbolSetting::On();
  ColorSymbolSetting::Set(on);
  OnSymbolsToggled(on);
}

void UIHandler::ApplySettings() {
  const GeneralSettings settings = GeneralSettings::Load();
  OnHapticsToggled(settings.HapticsDisabled);
  OnSoundToggled(settings.SoundsDisabled);
  OnSymbolsToggled(ColorSymbolSetting::On());
}

void UIHandler::OnHapticsToggled(bool disabled) {
  if (HapticsManager* haptics = HapticsManager::Instance()) haptics->EnableDisableHaptics(!disabled);
  if (GameObject* cross = FindObject(HapticsToggle.Get(), std::string(kCrossName))) cross->SetActive(disabled);
  ShowState(HapticsToggle.Get(), !disabled);
}

void UIHandler::ShowState(GameObject* toggle, bool on) {
  // The caption says the state in words too: "Sound on", "Sound off".
  GameObject* caption = FindObject(toggle, std::string(kCaptionName));
  Text* text = caption ? caption->GetComponent<Text>() : nullptr;
  if (!text) return;
  std::string name = text->Content;
  for (const std::string_view suffix : {std::string_view(" on"), std::string_view(" off")})
    if (name.size() > suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
      name.resize(name.size() - suffix.size());
  text->Content = name + (on ? " on" : " off");
}

void UIHandler::OnSoundToggled(bool toggle) {
  if (SoundManager* sound = SoundManager::Instance()) sound->EnableDisable(!toggle);
  if (GameObject* cross = FindObject(SoundsToggle.Get(), std::string(kCrossName))) cross->SetActive(toggle);
  ShowState(SoundsToggle.Get(), !toggle);
}

void UIHandler::OnSymbolsToggled(bool on) {
  if (GameObject* cross = FindObject(SymbolsToggle.Get(), std::string(kCrossName))) cross->SetActive(!on);
  ShowState(SymbolsToggle.Get(), on);
}

void UIHandler::OnStart(GameEvents::Start) { SetScreenShown(StartScreen, false); }

void UIHandler::OnComplete(GameEvents::Completed) {
  // Softer buzzing from the first win on; nothing sets it back during the run.
  engine().haptics().SetOutputLevel(kCompleteHapticsLevel);
  Progression progression = Progression::Load();
  // The streak only counts late levels; it raises their objective.
  if (progression.CurrentLevel >= kWinStreakFromLevel) progression.WinStreak = SavedPlusOne(progression.WinStreak);
  // A negative level (a hand-edited save) was played as level 0, so its win leads to level 1.
  progression.CurrentLevel = progression.CurrentLevel < 0 ? 1 : SavedPlusOne(progression.CurrentLevel);
  progression.FailureCount = 0;
  Progression::Save(progression);
  // A bus already driving off when the level failed can still complete it: the save now says
  // won, so the failure sequence gives way to the completion.
  if (_failing) {
    _failing = false;
    StopAllRoutines();
    SetScreenShown(FailureScreen, false);
    SetScreenShown(RestartButton, false);
  }
  // The level is over: no tap may make a move while the celebration plays.
  SetScreenShown(TapShield, true);
  StartRoutine(ShowCompleteScreen());
}

void UIHandler::OnFailure(GameEvents::Failed) {
  Progression progression = Progression::Load();
  // Each failure buys the next attempt more moves; any failure ends the streak.
  progression.FailureCount = SavedPlusOne(progression.FailureCount);
  progression.WinStreak = 0;
  Progression::Save(progression);
  _failing = true;
  StartRoutine(Fail());
}

Routine UIHandler::ShowCompleteScreen() {
  co_await WaitSeconds{kConfettiDelay};
  // Celebrate over the board first.
  if (auto* manager = engine().scenes().FindObjectOfType<GameManager>()) SetScreenShown(manager->WinConfettis, true);
  HapticsManager::OnVictory();
  SoundManager::PlayVictorySound();

  co_await WaitSeconds{kCompleteScreenDelay};
  SetScreenShown(CompleteScreen, true);
  SetScreenShown(CompletePanel, true);
  SetScreenShown(CompleteBanner, true);
}

Routine UIHandler::Fail() {
  // Let the last passengers and the bus finish before the verdict.
  co_await WaitSeconds{kFailScreenDelay};
  co_await WaitSeconds{LevelFailScreenDelay};
  HapticsManager::OnFailure();
  SoundManager::PlayFailureSound();
  SetScreenShown(FailureScreen, true);

  // A late restart button keeps a tap meant for the board from restarting at once.
  co_await WaitSeconds{kRestartButtonDelay};
  SetScreenShown(RestartButton, true);
}

GameObject* UIHandler::FindObject(GameObject* parent, const std::string& name) {
  if (!parent) return nullptr;
  if (parent->Name() == name) return parent;
  for (GameObject* child : parent->Children())
    if (GameObject* found = FindObject(child, name)) return found;
  return nullptr;
}

}  // namespace curbside
