#pragma once
// The revive offer after a game over: pops in, counts down, and on the watch button asks the ad
// layer for a rewarded video; a watched video has the board clear lines so the game goes on.

#include <functional>
#include <memory>

#include "engine/component.h"
#include "engine/image.h"
#include "engine/node.h"
#include "engine/routine.h"
#include "engine/session.h"
#include "engine/text.h"

namespace tenfold {

class ReviveManager final : public engine::Component {
public:
    /// Answer of the ad layer: true when a video is ready / was watched to the end.
    using AdCallback = std::function<void(bool)>;
    /// An ad request; it must answer on the main thread, possibly on a later frame.
    using AdRequest = std::function<void(AdCallback)>;

    /// The living revive manager, or null.
    static inline engine::SessionValue<ReviveManager*, struct ReviveManagerTag> instance;
    /// Countdown seconds when the record's timeReviveCountDown is negative.
    static constexpr int TIME_COUNT_DOWN = 5;

    engine::Node* revivePopup = nullptr;
    engine::Text* textCountDown = nullptr;
    engine::Image* progressCountDown = nullptr;
    engine::Node* requestAdsFrame = nullptr;
    engine::Node* requestAdsLoading = nullptr;
    engine::Node* requestFailedPopup = nullptr;
    bool isCallBackCalled = false;
    /// Seconds to wait for the ad layer's answer.
    float timeout = 10;

    /// Ad hook: loads a rewarded video. Unset: no video can be had.
    AdRequest requestRewardVideo;
    /// Ad hook: shows the loaded video. Unset: the video counts as not watched.
    AdRequest showRewardedVideo;

    /// Takes the live slot, or destroys its own object when another manager lives.
    void Awake() override;
    /// Gives up the live slot.
    void OnDestroy() override;

    /// Pops the offer in; the countdown starts when it is fully shown.
    void OnShowRevivePopup();
    /// Hides the offer and stops the countdown.
    void OnHideRevivePopup();
    /// The offer ends without a revive: close it and raise OnReviveEnd.
    void GoToGameOver();
    /// The "no thanks" button.
    void NoThanks();
    /// The watch button: request the rewarded video.
    void OnShowRewardedVideoAds();
    /// The ad layer's answer to the video request.
    void RequestCompleteMethod(bool ready);
    /// The ad layer's result of showing the video.
    void WatchRewardedVideoComplete(bool watched);
    /// OK on the failure message.
    void OnRequestAdsFailOkClick();

    /// Whether the countdown is running.
    bool IsCountingDown() const { return static_cast<bool>(_countDown); }

private:
    // Seconds the countdown starts from: the record's, or TIME_COUNT_DOWN when it is negative.
    static int CountDownSeconds();
    void StartCountDown();
    engine::Routine DoCountDown(float n);
    engine::Routine TriggerHandleIfFbAdsNotCallBack(float seconds);
    engine::Routine RandomEatBlock(float seconds);
    static void SetShown(engine::Node* node, bool shown);

    engine::RoutineId _countDown;
    engine::RoutineId _timeoutRoutine;
    // Counts video requests; an answer carries the number it belongs to.
    int _request = 0;
};

}  // namespace tenfold
