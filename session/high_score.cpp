/*
 * Keeps the best-score text in step with best-score announcements and sets off the new-best
 * celebration. OnHighScore first decides on the celebration, then picks how the number changes:
 * following the score text, counting by itself, or being set outright. A running count is held in
 * _countRoutine, and StopCount ends it before another writer takes over the text.
 */
#include "session/high_score.h"

#include <algorithm>
#include <charconv>
#include <string>

#include "core/game_events.h"
#include "core/game_manager.h"
#include "engine/engine.h"
#include "online/tracking_manager.h"
#include "ui/count_text.h"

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
    // isShowNewBest lives in the game data, so a second record in the same game skips the notice,
    // the tune and the new look.
    if (!initialLoad && !data.isShowNewBest) {
        TrackingManager::LogAchievedNewBest();
        GameEvents::OnNewBest();
        // Saved by the SaveBestScore that raised this announcement.
        data.isShowNewBest = true;
        StartRoutine(TriggerHandleNewBestSkin());
    }
    // Counting needs the record to still hold the old best here; a first best (old value 0) or an
    // unchanged one is set without a count.
    const std::int64_t previous = data.highScore;
    if (best != previous && previous != 0) {
        StopCount();
        if (highScore && followScore)
            _countRoutine = StartRoutine(FollowScore(previous, best));
        else if (highScore)
            _countRoutine = StartRoutine(CountText(highScore, previous, best, CountFPS, Duration));
    } else {
        Show(best);
    }
}

engine::Routine HighScore::FollowScore(std::int64_t previous, std::int64_t best) {
    // The score's own count-up ends within Duration; past that the best stops waiting for it.
    const double giveUpAt = GetEngine().Time() + Duration + 1;
    for (;;) {
        const std::string& text = followScore->text;
        // Text that does not start with a number leaves `shown` at the old best. From 500 to 620,
        // a score text of 480 shows 500, 560 shows 560, and 620 ends the loop.
        std::int64_t shown = previous;
        std::from_chars(text.data(), text.data() + text.size(), shown);
        shown = std::clamp(shown, previous, best);
        if (GetEngine().Time() >= giveUpAt) shown = best;
        highScore->text = std::to_string(shown);
        if (shown == best) break;
        co_await engine::NextFrame();
    }
    _countRoutine = {};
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
