#include "app/SoundAndAnalytics.h"

#include <memory>
#include <string>

#include "app/GameSession.h"
#include "platform/analytics/FileAnalyticsSdk.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/EffectClips.h"
#include "platform/core/Log.h"
#include "platform/desktop/OpenAlAudioBackend.h"

namespace curbside {

void InstallSoundAndAnalytics(GameSession& session, std::function<void()> afterAnalyticsWrite) {
  Engine& engine = session.engine();
  std::string error;
  if (auto backend = OpenAlAudioBackend::Open({}, &error)) {
    auto audio = std::make_unique<AudioSystem>(std::move(backend));
    EffectClips::AddTo(*audio);
    engine.SetAudio(std::move(audio));
  } else {
    Debug::LogWarning(error + "; playing without sound");
  }
  // A run without a save folder (a replay) reports nothing: its file would land in the folder
  // the game was started from.
  if (session.SaveDir().empty()) return;
  auto analytics = std::make_unique<FileAnalyticsSdk>(session.SaveDir() / std::string(FileAnalyticsSdk::DefaultFileName));
  analytics->SetAfterWrite(std::move(afterAnalyticsWrite));
  engine.SetAnalytics(std::move(analytics));
}

}  // namespace curbside
