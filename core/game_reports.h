#pragma once
// The moments the game manager reports to analytics. The analytics sender sits above core, so
// whoever registers the scenes hands it to the engine's session (GameManager::SetReports).

namespace tenfold {

class GameReports {
public:
    virtual ~GameReports() = default;
    /// A level reached for the first time (1 for a fresh record).
    virtual void LogLevel(int level) = 0;
    /// Seconds spent in "Game" until the app went to the background.
    virtual void LogTimeInGameScene(float second) = 0;
};

}  // namespace tenfold
