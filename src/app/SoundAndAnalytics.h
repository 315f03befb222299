#pragma once
#include <functional>

namespace curbside {

class GameSession;

// The back ends every real window shares: sound through OpenAL (a warning, and silence, when no
// device opens) and analytics appended to the save directory (none for a run without one).
// `afterAnalyticsWrite`, when given, runs after each analytics line is written.
void InstallSoundAndAnalytics(GameSession& session, std::function<void()> afterAnalyticsWrite = {});

}  // namespace curbside
