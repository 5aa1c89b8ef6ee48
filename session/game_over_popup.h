#pragma once
// The end of a game: the no-moves banner, the revive decision, and the result dialog that
// counts up the final score and the best with buttons to play again or go home.

#include <cstdint>
#include <functional>
#include <memory>

#include "engine/component.h"
#include "engine/event.h"
#include "engine/image.h"
#include "engine/node.h"
#include "engine/routine.h"
#include "engine/text.h"

namespace tenfold {

class CelebrationQueue;

class GameOverPopup final : public engine::Component {
public:
    /// Answer of the connectivity test: true when the request ended without an error.
    using NetworkCallback = std::function<void(bool)>;

    /// Container of the result dialog; holds the panel "GameOverPopup".
    engine::Node* gameOverPopup = nullptr;
    /// The banner telling that no move is left.
    engine::Image* noMoves = nullptr;
    engine::Text* highScoreText = nullptr;
    engine::Text* scoreText = nullptr;
    /// A full-screen layer under the banner and the dialogs: it takes every press from the end
    /// of the game until play goes on again, so nothing under the banner can be tapped.
    engine::Node* inputBlocker = nullptr;
    /// The celebrations the banner cuts short; none: nothing to cut.
    CelebrationQueue* celebrations = nullptr;
    /// Result of the last connectivity test.
    bool networkAvailable = false;

    /// Network hook: an HTTP GET of a public page whose result comes back on the main thread.
    /// Unset: there is no network.
    std::function<void(NetworkCallback)> testConnection;
    /// Ad hooks for the interstitial; unset: none is ready and nothing shows.
    std::function<bool()> isInterstitialAvailable;
    std::function<void()> requestInterstitialVideo;
    std::function<void()> showInterstitial;

    /// Finds the panel, shrunk and hidden.
    void Awake() override;
    /// Subscribes to the end of the game, the new best, the end of the revive offer and the
    /// revive's clearing.
    void OnEnable() override;
    /// Unsubscribes.
    void OnDisable() override;

    /// The board found no move: banner, then the revive decision.
    void OnGameOver();
    /// The game ends for good: store the figures, reset the record, show the result.
    void OnReviveEnd();
    /// The replay button.
    void OnReplayGame();
    /// The home button.
    void OnBackHome();

    /// Final score shown by the result dialog.
    std::int64_t CurrentScore() const { return _currentScore; }
    /// Best score shown by the result dialog.
    std::int64_t HighScore() const { return _highScore; }

private:
    // Where one end of the game stands; a GameOver counts only while playing or after a revive.
    enum class Stage { Playing, Ending, Offered, Over };

    void StartNetworkTest();
    engine::Routine ShowRevive();
    engine::Routine ShowNewBest();
    engine::Routine ShowGameOverPopup();
    engine::Routine RepeatScoreSound();
    engine::Routine CountUp(engine::Text* text, std::int64_t target);
    engine::Routine AfterDelay(double seconds, void (*action)());
    void OnCountUpEnded();
    void Leave(void (*action)());

    engine::Node* _popup = nullptr;
    std::int64_t _currentScore = 0;
    std::int64_t _highScore = 0;
    bool _isAchievedNewBestInCurrentSession = false;
    Stage _stage = Stage::Playing;
    bool _leaving = false;
    engine::RoutineId _scoreSound;
    engine::Subscriptions _subscriptions;
};

}  // namespace tenfold
