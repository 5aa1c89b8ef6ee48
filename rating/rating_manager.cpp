/*
 * Runs the rating dialog: the player picks stars, and confirming leads either to the store's
 * in-app review or to a popup asking what went wrong. The show event opens the dialog, and the
 * star clicks keep the choice that the confirm click reads. Confirming the reasons and finishing
 * the review both call PayReward before GameManager::OnRated, because PayReward gives nothing to a
 * player whose data says isRated. The review runs as a routine that polls answers filled in by the
 * store client's callbacks.
 */
#include "rating/rating_manager.h"

#include <algorithm>
#include <utility>

#include "core/game_events.h"
#include "core/game_manager.h"
#include "engine/ease.h"
#include "engine/engine.h"
#include "engine/image.h"
#include "engine/node.h"
#include "engine/text.h"
#include "engine/tween.h"
#include "online/tracking_manager.h"
#include "platform/platform.h"
#include "services/services.h"

namespace tenfold {
namespace {

constexpr float kShrunk = 0.01f;
constexpr float kPopDuration = 1.2f;
constexpr int kLowestGoodRating = 4;

void Show(engine::Node* node, bool shown) {
    if (node) node->SetActive(shown);
}

void Show(engine::Image* image, bool shown) {
    if (image) image->GetNode().SetActive(shown);
}

// Pops a popup in from nearly nothing; it and the dim layer appear as the tween starts.
void PopIn(engine::Engine& engine, engine::Node* popup, engine::Node* dim) {
    if (!popup) {
        Show(dim, true);
        return;
    }
    auto& tweens = engine.Tweens();
    // A popup reopened while still growing would otherwise have two tweens driving its scale.
    tweens.Kill(*popup);
    popup->transform.localScale = {kShrunk, kShrunk, kShrunk};
    tweens.Scale(*popup, 1, kPopDuration).SetEase(engine::Ease::InOutBack).OnStart([popup, dim] {
        Show(dim, true);
        popup->SetActive(true);
    });
}

}  // namespace

// What the store answered; shared with the callbacks so a late answer never reaches a
// destroyed component.
struct RatingManager::ReviewAnswer {
    // The callbacks set this last, so a wait that sees it true finds the other fields already
    // filled in.
    bool done = false;
    std::optional<services::ReviewInfo> info;
    std::string error;
};

void RatingManager::OnEnable() {
    _subscriptions.Add(GameEvents::OnShowRatingPopup, [this] { OnShowRatingPopup(); });
    _subscriptions.Add(GameEvents::OnKeyChange, [this] { OnKeyChange(); });
}

// The handlers capture this, so they must be gone before the component is.
void RatingManager::OnDisable() {
    _subscriptions.Clear();
}

void RatingManager::OnShowRatingPopup() {
    GameEvents::OnPopupShow(true);
    if (keyNumber) {
        std::string label = std::to_string(GameManager::CurrentGameData().keysAfterRatingCompleted);
        label.append(" keys");
        keyNumber->text = std::move(label);
    }
    PopIn(GetEngine(), ratingPopup, dimBackground);
    // Five stars are preselected, so confirming without touching a star goes to the store review.
    OnStar5Click();
}

void RatingManager::OnKeyChange() {}

void RatingManager::OnStar1Click() {
    SelectStars(1);
}
void RatingManager::OnStar2Click() {
    SelectStars(2);
}
void RatingManager::OnStar3Click() {
    SelectStars(3);
}
void RatingManager::OnStar4Click() {
    SelectStars(4);
}
void RatingManager::OnStar5Click() {
    SelectStars(5);
}

// Expects n from 1 to 5. Each star has a filled and an empty image, and exactly one of the pair is
// shown: for n = 3, indexes 0 to 2 are filled and 3 and 4 are empty.
void RatingManager::SelectStars(int n) {
    _star = n;
    const auto fills = Fills();
    const auto noFills = NoFills();
    for (int i = 0; i < 5; ++i) {
        const bool lit = i < n;
        Show(fills[static_cast<std::size_t>(i)], lit);
        Show(noFills[static_cast<std::size_t>(i)], !lit);
    }
}

// Three stars or fewer ask for reasons, four or five start the store review. In the first case the
// dim layer is hidden below after PopIn was called, so its return behind the reasons popup depends
// on the tween's start callback running after this method.
void RatingManager::OnConfirmClick() {
    if (_star < kLowestGoodRating) {
        OnShowRatingReasonPopup();
    } else {
        StartReview();
        GameEvents::OnPopupShow(false);
    }
    Show(dimBackground, false);
    Show(ratingPopup, false);
}

void RatingManager::OnLaterClick() {
    GameEvents::OnPopupShow(false);
    GameManager::OnLaterClick();
    Show(dimBackground, false);
    Show(ratingPopup, false);
}

void RatingManager::OnShowRatingReasonPopup() {
    GameEvents::OnPopupShow(true);
    PopIn(GetEngine(), ratingReasonPopup, dimBackground);
}

void RatingManager::OnBadExperienceClick() {
    ToggleReason(TrackingManager::RATING_BAD_EXPERIENCE, badExperienceChecked,
                 badExperienceUnCheck);
}

void RatingManager::OnTooManyAdsClick() {
    ToggleReason(TrackingManager::RATING_TOO_MANY_ADS, tooManyAdsChecked, tooManyAdsUnCheck);
}

void RatingManager::OnTooManyBugsClick() {
    ToggleReason(TrackingManager::RATING_TOO_MANY_BUGS, tooManyBugsChecked, tooManyBugsUnCheck);
}

// Being in the list is what ticked means: the first click on a reason adds it, the second removes
// it, and the two images follow.
void RatingManager::ToggleReason(const std::string& reason, engine::Image* checked,
                                 engine::Image* unchecked) {
    const auto found = std::find(reasons.begin(), reasons.end(), reason);
    // Worked out before the list changes, since push_back and erase can both invalidate the
    // iterator.
    const bool ticked = found == reasons.end();
    if (ticked)
        reasons.push_back(reason);
    else
        reasons.erase(found);
    Show(checked, ticked);
    Show(unchecked, !ticked);
}

void RatingManager::OnReasonConfirmClick() {
    Show(dimBackground, false);
    Show(ratingPopup, false);
    // The reasons must be logged while the list still holds them, and the reward must be paid
    // before OnRated is called.
    TrackingManager::LogBadReasonRating(reasons);
    PayReward();
    GameManager::OnRated();
    CloseRatingReasonPopup();
}

// Nothing is logged or paid on this path, but closing the popup still calls GameManager::OnRated.
void RatingManager::OnReasonLaterClick() {
    reasons.clear();
    CloseRatingReasonPopup();
}

void RatingManager::CloseRatingReasonPopup() {
    GameEvents::OnPopupShow(false);
    Show(dimBackground, false);
    Show(ratingReasonPopup, false);
    GameManager::OnRated();
}

void RatingManager::ShowGooglePlayReview() {
    StartReview();
}

void RatingManager::StartReview() {
    // One flow at a time: a second would replace the client the first is waiting on.
    if (_reviewRunning) return;
    StartRoutine(RequestReview());
}

// Asks the store for a review token, then launches the review with it. Each step waits on its own
// answer, and a failure in either is logged and ends the routine without a reward.
engine::Routine RatingManager::RequestReview() {
    _reviewRunning = true;
    // Runs on each way out, early returns included, so a failed request does not block the next
    // review.
    engine::ScopeGuard finished([this] {
        _reviewRunning = false;
        _playReviewInfo.reset();
    });

    _reviewManager = services::GetInAppReview().CreateClient();
    auto request = std::make_shared<ReviewAnswer>();
    _reviewManager->RequestReviewFlow(
        [request](std::optional<services::ReviewInfo> info, std::string error) {
            request->info = info;
            request->error = std::move(error);
            request->done = true;
        });
    // The frame owns the answer; the predicate only looks at it (GCC 12 mishandles
    // captured owners inside a co_await operand).
    co_await engine::WaitUntil([answer = request.get()] { return answer->done; });
    // An answer with no error but no info counts as a failure too, since the launch below
    // dereferences the info.
    if (!request->error.empty() || !request->info) {
        platform::GetLog().Info("RequestReview: request failed: " + request->error);
        co_return;
    }

    _playReviewInfo = request->info;
    auto launch = std::make_shared<ReviewAnswer>();
    _reviewManager->LaunchReviewFlow(*_playReviewInfo, [launch](std::string error) {
        launch->error = std::move(error);
        launch->done = true;
    });
    co_await engine::WaitUntil([answer = launch.get()] { return answer->done; });
    _playReviewInfo.reset();
    if (!launch->error.empty()) {
        platform::GetLog().Info("RequestReview: launch failed: " + launch->error);
        co_return;
    }
    // A launch that ends without an error is enough for the reward; the answer does not say
    // whether a review was written.
    PayReward();
    GameManager::OnRated();
}

void RatingManager::PayReward() {
    // Paid once: a player already rated gets nothing from a second path.
    const GameData& data = GameManager::CurrentGameData();
    if (data.isRated) return;
    // Copied out first, so the animation and the added keys use the same number even if a handler
    // changes the game data.
    const int keys = data.keysAfterRatingCompleted;
    GameEvents::OnShowAddKeyAnimation(keys);
    GameManager::OnAddKey(keys);
    // Raised after OnAddKey, so listeners are told only once the keys have been handed over.
    GameEvents::OnKeyChange();
}

std::array<engine::Image*, 5> RatingManager::Fills() const {
    return {star1Fill, star2Fill, star3Fill, star4Fill, star5Fill};
}

std::array<engine::Image*, 5> RatingManager::NoFills() const {
    return {star1NoFill, star2NoFill, star3NoFill, star4NoFill, star5NoFill};
}

}  // namespace tenfold
