/*
 * Turns point awards into record changes and a running count on the display. While enabled, it
 * listens for awards and for the loaded record. Both paths stop the current count before touching
 * the text, so a stale count cannot overwrite the newer score.
 */
#include "session/score.h"

#include <string>

#include "core/game_events.h"
#include "core/game_manager.h"
#include "ui/count_text.h"

namespace tenfold {

void Score::OnEnable() {
    _subscriptions.Add(GameEvents::GetScore, [this](int points) { GetScore(points); });
    _subscriptions.Add(GameEvents::OnGameDataLoaded, [this] { OnGameDataLoaded(); });
}

void Score::OnDisable() {
    _subscriptions.Clear();
}

void Score::GetScore(int points) {
    GameData& data = GameManager::CurrentGameData();
    // Read before OnAddScore changes the record, because the count starts from the old score.
    const std::int64_t previous = data.currentScore;
    GameManager::OnAddScore(points);
    StopCount();
    if (scoreText)
        _countRoutine =
            StartRoutine(CountText(scoreText, previous, data.currentScore, CountFPS, Duration));
    // Equalling the best score saves nothing.
    if (data.highScore < data.currentScore) GameManager::SaveBestScore(data.currentScore);
}

void Score::OnGameDataLoaded() {
    // A count-up still running would overwrite the restored score.
    StopCount();
    if (scoreText) scoreText->text = std::to_string(GameManager::CurrentGameData().currentScore);
}

void Score::StopCount() {
    if (_countRoutine) StopRoutine(_countRoutine);
    _countRoutine = {};
}

}  // namespace tenfold
