#pragma once
// The end of a game on the real "Game" scene: a crowded board whose next drop leaves no move,
// the shipped ad network switched offline, or the ad and network hooks set to simulate a
// connection and a rewarded video.

#include <functional>
#include <memory>

#include "services/ad_network_simulated.h"
#include "services/services.h"
#include "session/game_over_popup.h"
#include "session/revive_manager.h"
#include "tests/scenario/board_support.h"

namespace tenfold::testing {

class GameOverScenario : public BoardScenario {
protected:
    /// Every free cell is isolated: only a single cell fits.
    static std::vector<int> Checkerboard() {
        std::vector<int> cells;
        for (int i = 0; i < 100; ++i)
            if ((i / 10 + i % 10) % 2 == 0) cells.push_back(i);
        return cells;
    }
    /// A crowded game: after the single cell the two big pieces fit nowhere.
    static GameData Crowded(std::int64_t score = 40, std::int64_t best = 90) {
        GameData record = Record(Checkerboard(), {"Shape1", "Shape5", "Shape4"});
        record.currentScore = score;
        record.highScore = best;
        record.isShowNewBest = true;  // no celebration unless a test asks for one
        return record;
    }
    void SetUp() override {
        BoardScenario::SetUp();
        listen.Add(GameEvents::OnPopupShow, [this](bool shown) { popups.push_back(shown); });
        listen.Add(GameEvents::OnReviveEnd, [this] { ++reviveEnds; });
        listen.Add(GameEvents::OnShowRatingPopup, [this] { ++ratingPrompts; });
        listen.Add(GameEvents::OnNewBest, [this] { ++newBests; });
    }
    /// Enters the scene, waits `seconds` of wall time in it, then makes the last move.
    void EndAfter(const GameData& record, double seconds) {
        Start(record);
        h.Clock().Advance(static_cast<std::int64_t>(seconds * 1000));
        DropAt(0, 1);
    }
    /// The shipped ad network without a connection (TENFOLD_NETWORK=offline): no revive
    /// offer, no video. Call it before the scene starts.
    static void GoOffline() {
        services::Current().adNetworks =
            std::make_unique<services::SimulatedAdNetworkProvider>(false);
    }
    GameOverPopup& Popup() { return *h.Get("GameOverView").GetComponent<GameOverPopup>(); }
    ReviveManager& Revive() {
        return *h.Get("GameOverView/ReviveManager").GetComponent<ReviveManager>();
    }
    bool Shown(std::string_view path) { return h.Get(path).ActiveInHierarchy(); }
    bool OfferShown() { return Shown("GameOverView/ReviveOffer"); }
    bool ResultShown() { return Shown("GameOverView/GameOverDialog/GameOverPopup"); }
    void TapNode(std::string_view path) { h.Tap(h.CentreOf(h.Get(path))); }
    /// Online, a video ready at once, and watched to the end or not.
    void SimulateAds(bool watched) {
        Popup().testConnection = [](const GameOverPopup::NetworkCallback& done) { done(true); };
        Revive().requestRewardVideo = [](const ReviveManager::AdCallback& done) { done(true); };
        Revive().showRewardedVideo = [watched](const ReviveManager::AdCallback& done) {
            done(watched);
        };
    }

    std::vector<bool> popups;
    int reviveEnds = 0;
    int ratingPrompts = 0;
    int newBests = 0;
};

}  // namespace tenfold::testing
