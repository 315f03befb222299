#pragma once

namespace curbside {

class GameSession;

// The back ends every real window shares: sound through OpenAL (a warning, and silence, when no
// device opens) and analytics appended to the save directory (none for a run without one).
void InstallSoundAndAnalytics(GameSession& session);

}  // namespace curbside
