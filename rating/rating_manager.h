#pragma once
// The rating prompt shown after a new best: five stars, then the store's review flow for four
// or five, or a popup asking what went wrong for fewer. Either way through pays the rating
// reward once and marks the game rated.

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/event.h"
#include "engine/routine.h"
#include "services/in_app_review.h"

namespace engine {
class Image;
class Node;
class Text;
}  // namespace engine

namespace tenfold {

class RatingManager final : public engine::Component {
public:
    engine::Node* dimBackground = nullptr;
    engine::Node* ratingPopup = nullptr;
    engine::Node* ratingReasonPopup = nullptr;
    /// Shows the reward, e.g. "10 keys".
    engine::Text* keyNumber = nullptr;
    engine::Image* star1Fill = nullptr;
    engine::Image* star2Fill = nullptr;
    engine::Image* star3Fill = nullptr;
    engine::Image* star4Fill = nullptr;
    engine::Image* star5Fill = nullptr;
    engine::Image* star1NoFill = nullptr;
    engine::Image* star2NoFill = nullptr;
    engine::Image* star3NoFill = nullptr;
    engine::Image* star4NoFill = nullptr;
    engine::Image* star5NoFill = nullptr;
    engine::Image* badExperienceChecked = nullptr;
    engine::Image* badExperienceUnCheck = nullptr;
    engine::Image* tooManyAdsChecked = nullptr;
    engine::Image* tooManyAdsUnCheck = nullptr;
    engine::Image* tooManyBugsChecked = nullptr;
    engine::Image* tooManyBugsUnCheck = nullptr;
    /// The ticked reasons, in the order they were ticked.
    std::vector<std::string> reasons;

    /// Subscribes to the prompt request and the key change.
    void OnEnable() override;
    /// Unsubscribes.
    void OnDisable() override;

    /// Opens the rating popup with its pop-in, five stars selected.
    void OnShowRatingPopup();
    /// Key change: nothing to refresh here.
    void OnKeyChange();
    /// Selects one star.
    void OnStar1Click();
    /// Selects two stars.
    void OnStar2Click();
    /// Selects three stars.
    void OnStar3Click();
    /// Selects four stars.
    void OnStar4Click();
    /// Selects five stars.
    void OnStar5Click();
    /// Fewer than four stars: the reason popup; else the review flow.
    void OnConfirmClick();
    /// Closes the prompt without a rating (the third time counts as rated).
    void OnLaterClick();
    /// Opens the reason popup with its pop-in.
    void OnShowRatingReasonPopup();
    /// Ticks or unticks "rating_bad_experience".
    void OnBadExperienceClick();
    /// Ticks or unticks "rating_too_many_ads".
    void OnTooManyAdsClick();
    /// Ticks or unticks "rating_too_many_bugs".
    void OnTooManyBugsClick();
    /// Sends the reasons, pays the reward once and closes.
    void OnReasonConfirmClick();
    /// Closes the reason popup without reasons or reward.
    void OnReasonLaterClick();
    /// Starts the review flow directly.
    void ShowGooglePlayReview();

    /// The number of stars selected.
    int Star() const { return _star; }
    /// A review flow is waiting for the store.
    bool IsReviewRunning() const { return _reviewRunning; }

private:
    struct ReviewAnswer;

    void SelectStars(int n);
    void ToggleReason(const std::string& reason, engine::Image* checked, engine::Image* unchecked);
    void CloseRatingReasonPopup();
    void StartReview();
    engine::Routine RequestReview();
    static void PayReward();
    std::array<engine::Image*, 5> Fills() const;
    std::array<engine::Image*, 5> NoFills() const;

    int _star = 0;
    std::unique_ptr<services::ReviewClient> _reviewManager;
    std::optional<services::ReviewInfo> _playReviewInfo;
    bool _reviewRunning = false;
    engine::Subscriptions _subscriptions;
};

}  // namespace tenfold
