/*
 * Keeps the best-score text up to date and sets off the new-best celebration. An OnHighScore event
 * first decides whether this is the game's first new best, then either counts the text up from the
 * recorded best or sets it at once.
 */
#include "session/high_score.h"

#include <string>

#include "core/game_events.h"
#include "core/game_manager.h"
#include "online/tracking_manager.h"
#include "session/count_text.h"

namespace tenfold {

namespace {

// The new-best tune and the board's new look follow the celebration's opening.
engine::Routine TriggerHandleNewBestSkin() {
    co_await engine::WaitSeconds(2.5);
    GameEvents::PlaySound("BGNewBest", 1.0f, true);
    GameEvents::OnNewBestSkin();
}

}  // namespace

void HighScore::OnEnable() {
    _subscriptions.Add(GameEvents::OnHighScore, [this](std::int64_t best, bool initialLoad) {
        OnHighScore(best, initialLoad);
    });
}

void HighScore::OnDisable() {
    _subscriptions.Clear();
}

void HighScore::OnHighScore(std::int64_t best, bool initialLoad) {
    GameData& data = GameManager::CurrentGameData();
    // isShowNewBest limits the celebration to one per game; later bests in that game still move
    // the text.
    if (!initialLoad && !data.isShowNewBest) {
        TrackingManager::LogAchievedNewBest();
        GameEvents::OnNewBest();
        // Saved by the SaveBestScore that raised this announcement.
        data.isShowNewBest = true;
        StartRoutine(TriggerHandleNewBestSkin());
    }
    const std::int64_t previous = data.highScore;
    // With 0 on record the new value appears at once, as it does when nothing changed. A best
    // going from 400 to 450 counts up from 400.
    if (best != previous && previous != 0) {
        // Two counts running together would write different numbers to the same text.
        StopCount();
        if (highScore)
            _countRoutine = StartRoutine(CountText(highScore, previous, best, CountFPS, Duration));
    } else {
        Show(best);
    }
}

void HighScore::Show(std::int64_t value) {
    StopCount();
    if (highScore) highScore->text = std::to_string(value);
}

void HighScore::StopCount() {
    if (_countRoutine) StopRoutine(_countRoutine);
    _countRoutine = {};
}

}  // namespace tenfold
