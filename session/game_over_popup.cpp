/*
 * Runs the end of a game from the last move to leaving the scene. GameOver moves the stage to
 * Ending, blocks input and fades in the banner; ShowRevive then either offers a revive (Offered)
 * or goes straight to OnReviveEnd, which sets Over, keeps the scores and resets the game data.
 * After that come the new-best show, if one was earned, and the dialog with its counting scores.
 * The steps are routines and tween callbacks, so `_stage` is what keeps repeated events from
 * starting them twice.
 */
#include "session/game_over_popup.h"

#include <charconv>
#include <string>

#include "core/game_events.h"
#include "core/game_manager.h"
#include "engine/engine.h"
#include "engine/tween.h"
#include "online/tracking_manager.h"
#include "platform/platform.h"
#include "session/celebration_queue.h"
#include "session/revive_manager.h"
#include "ui/count_text.h"

namespace tenfold {
namespace {

constexpr float kShrunk = 0.01f;
constexpr float kBannerFade = 0.5f;
constexpr float kPopDuration = 1.2f;
constexpr double kLeaveDelay = 0.5;
constexpr int kCountFps = 30;
constexpr float kCountDuration = 3;
constexpr int kDefaultMinTimeShowRevive = 30;

void SetAlpha(engine::Graphic& graphic, float alpha) {
    graphic.color.a = alpha;
}

}  // namespace

void GameOverPopup::Awake() {
    // The dialog is a child of the `gameOverPopup` node: the two are switched on separately, and
    // without the child the outer node is shown with no pop-in.
    _popup = gameOverPopup ? gameOverPopup->FindChild("GameOverPopup") : nullptr;
    if (!_popup) return;
    _popup->transform.localScale = {kShrunk, kShrunk, kShrunk};
    _popup->SetActive(false);
}

void GameOverPopup::OnEnable() {
    _subscriptions.Add(GameEvents::GameOver, [this] { OnGameOver(); });
    _subscriptions.Add(GameEvents::OnNewBest,
                       [this] { _isAchievedNewBestInCurrentSession = true; });
    _subscriptions.Add(GameEvents::OnReviveEnd, [this] { OnReviveEnd(); });
    // A paid revive gives the board back, unless its clearing has already ended the game again.
    _subscriptions.Add(GameEvents::OnRandomEatBlockWhenReviveCompleted, [this] {
        if (_stage == Stage::Offered && inputBlocker) inputBlocker->SetActive(false);
    });
}

void GameOverPopup::OnDisable() {
    _subscriptions.Clear();
}

void GameOverPopup::OnGameOver() {
    // The deal's own test may report the same end again while the banner runs.
    if (_stage == Stage::Ending || _stage == Stage::Over) return;
    _stage = Stage::Ending;
    if (inputBlocker) inputBlocker->SetActive(true);
    TrackingManager::LogGameOver();
    const bool interstitialReady = isInterstitialAvailable && isInterstitialAvailable();
    if (!interstitialReady && requestInterstitialVideo) requestInterstitialVideo();
    // Begun before the banner so the answer has its fade and the two seconds after it to arrive.
    // Nothing waits for it: ShowRevive takes whatever `networkAvailable` holds by then.
    StartNetworkTest();
    const GameData& data = GameManager::CurrentGameData();
    if (data.highestLevel >= data.level) TrackingManager::LogHighestLevel(data.highestLevel);
    GameEvents::OnPopupShow(true);
    // The banner keeps its own timing: a celebration still running or waiting gives way to it.
    if (celebrations) celebrations->CutShort();

    if (!noMoves) {
        StartRoutine(ShowRevive());
        return;
    }
    engine::Node& banner = noMoves->GetNode();
    auto& tweens = GetEngine().Tweens();
    // A banner left opaque by an earlier end of game in this stay fades in again.
    SetAlpha(*noMoves, 0);
    engine::Sequence fade = tweens.NewSequence();
    fade.Append(tweens.Fade(*noMoves, 1, kBannerFade));
    for (std::size_t i = 0; i < banner.ChildCount(); ++i) {
        if (auto* label = banner.Child(i).GetComponent<engine::Text>()) {
            SetAlpha(*label, 0);
            // Joined, not appended: the labels fade in together with the banner's image, so the
            // whole sequence lasts half a second.
            fade.Join(tweens.Fade(*label, 1, kBannerFade));
        }
    }
    fade.OnStart([&banner] {
        banner.SetActive(true);
        GameEvents::PlaySound("GameOver", 0.8f, false);
    });
    fade.SetLink(*this).OnComplete([this] { StartRoutine(ShowRevive()); });
}

void GameOverPopup::StartNetworkTest() {
    // The test may answer after this component is gone, so the callback holds a handle and looks
    // it up instead of keeping `this`.
    auto finish = [self = engine::HandleOf(*this)](bool connected) {
        platform::GetLog().Info(std::string("Network: ") + (connected ? "True" : "False"));
        if (GameOverPopup* alive = self.Get()) alive->networkAvailable = connected;
    };
    if (!testConnection) {
        finish(false);
        return;
    }
    testConnection(finish);
}

engine::Routine GameOverPopup::ShowRevive() {
    co_await engine::WaitSeconds(2);
    if (noMoves) noMoves->GetNode().SetActive(false);
    GameData& data = GameManager::CurrentGameData();
    // Zero counts as unset and is replaced in the game data itself.
    if (data.minTimeShowRevive == 0) data.minTimeShowRevive = kDefaultMinTimeShowRevive;
    const std::int64_t now = platform::GetClock().MonotonicMilliseconds();
    const float secondsInScene =
        static_cast<float>(now - GameManager::GetStartTimeInGameScene()) / 1000.0f;
    // All four conditions must hold. With a minimum of 30, an end 29,900 ms into the scene gives
    // 29.9 and no offer, while 30,000 ms is enough.
    const bool offer = networkAvailable &&
                       secondsInScene >= static_cast<float>(data.minTimeShowRevive) &&
                       !data.isGetReviveInCurSession && ReviveManager::instance;
    if (offer) {
        _stage = Stage::Offered;
        ReviveManager::instance->OnShowRevivePopup();
        // Marked when the offer is shown, whether or not it is taken, so a second end in the same
        // session goes straight to OnReviveEnd.
        data.isGetReviveInCurSession = true;
    } else {
        OnReviveEnd();
    }
}

// Reached both from the OnReviveEnd event and directly from ShowRevive when there is no offer.
void GameOverPopup::OnReviveEnd() {
    // Only an end of game in progress ends for good, and only once.
    if (_stage != Stage::Ending && _stage != Stage::Offered) return;
    _stage = Stage::Over;
    const GameData& data = GameManager::CurrentGameData();
    // Copied before the reset below, because the dialog counts up to these values later.
    _currentScore = data.currentScore;
    _highScore = data.highScore;
    GameManager::ResetGameData();
    if (_isAchievedNewBestInCurrentSession)
        StartRoutine(ShowNewBest());
    else
        StartRoutine(ShowGameOverPopup());
}

engine::Routine GameOverPopup::ShowNewBest() {
    co_await engine::WaitSeconds(0.1);
    if (noMoves) noMoves->GetNode().SetActive(false);
    GameEvents::OnNewBest();
    co_await engine::WaitSeconds(2);
    StartRoutine(ShowGameOverPopup());
}

engine::Routine GameOverPopup::ShowGameOverPopup() {
    co_await engine::WaitSeconds(0.1);
    GameEvents::PlaySound("Handsclap", 0.5f, false);
    // Started before the counts, so that its id is there for OnCountUpEnded to stop when they
    // finish.
    _scoreSound = StartRoutine(RepeatScoreSound());
    StartRoutine(CountUp(highScoreText, _highScore));
    StartRoutine(CountUp(scoreText, _currentScore));

    // Runs once the dialog has popped in, or at once when there is no dialog node to animate.
    auto rate = [this] {
        if (!GameManager::CurrentGameData().isRated && _isAchievedNewBestInCurrentSession)
            GameEvents::OnShowRatingPopup();
    };
    if (!_popup) {
        if (gameOverPopup) gameOverPopup->SetActive(true);
        rate();
        co_return;
    }
    auto& tweens = GetEngine().Tweens();
    tweens.Kill(*_popup);
    _popup->transform.localScale = {kShrunk, kShrunk, kShrunk};
    tweens.Scale(*_popup, 1, kPopDuration)
        .SetEase(engine::Ease::InOutBack)
        .SetLink(*this)
        .OnStart([this] {
            if (gameOverPopup) gameOverPopup->SetActive(true);
            _popup->SetActive(true);
        })
        .OnComplete(rate);
}

// Never ends by itself; OnCountUpEnded stops it.
engine::Routine GameOverPopup::RepeatScoreSound() {
    co_await engine::WaitSeconds(0.5);
    for (;;) {
        GameEvents::PlaySound("Score", 0.8f, false);
        co_await engine::WaitSeconds(0.287);
    }
}

// Counts from 0 to `target`, one step per thirtieth of a second, clamping the last step: a step of
// 40 towards 100 shows 40, 80, 100. A negative target counts down the same way. A null text or a
// zero target skips the counting but still reports the end.
engine::Routine GameOverPopup::CountUp(engine::Text* text, std::int64_t target) {
    if (text && target != 0) {
        const std::int64_t step = CountStep(0, target, kCountFps, kCountDuration);
        std::int64_t shown = 0;
        for (;;) {
            shown = step > 0 ? std::min(shown + step, target) : std::max(shown + step, target);
            text->text = std::to_string(shown);
            if (shown == target) break;
            co_await engine::WaitSeconds(1.0 / kCountFps);
        }
    }
    OnCountUpEnded();
}

// Both counts end here, in either order. The sound stops only once the high score label reads
// exactly the final value, so a current score that finishes first leaves it playing.
void GameOverPopup::OnCountUpEnded() {
    if (!highScoreText || !_scoreSound) return;
    const std::string& shown = highScoreText->text;
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(shown.data(), shown.data() + shown.size(), value);
    // The whole label must parse as a number; trailing characters count as not finished.
    if (error != std::errc() || end != shown.data() + shown.size() || value != _highScore) return;
    StopRoutine(_scoreSound);
    _scoreSound = {};
}

engine::Routine GameOverPopup::AfterDelay(double seconds, void (*action)()) {
    co_await engine::WaitSeconds(seconds);
    action();
}

// The interstitial and the popup event come first, and the scene action follows half a second
// later. `_leaving` is not cleared here, so whichever button is tapped first decides.
void GameOverPopup::Leave(void (*action)()) {
    // One way out per dialog: a second tap would load the next scene twice.
    if (_leaving) return;
    _leaving = true;
    if (showInterstitial) showInterstitial();
    GameEvents::OnPopupShow(false);
    StartRoutine(AfterDelay(kLeaveDelay, action));
}

void GameOverPopup::OnReplayGame() {
    // Read before Leave sets it: a replay tap that comes after the home button is ignored and must
    // not hide the dialog either.
    const bool first = !_leaving;
    Leave(&GameManager::ReplayGame);
    if (first && gameOverPopup) gameOverPopup->SetActive(false);
}

void GameOverPopup::OnBackHome() {
    Leave(&GameManager::GoBackHome);
}

}  // namespace tenfold
