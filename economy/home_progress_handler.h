#pragma once
// The home screen's key bar: the keys held against the price of a case, and whether the case
// button lights up.

#include <cstdint>

#include "engine/component.h"
#include "engine/event.h"

namespace engine {
class Slider;
class Text;
}  // namespace engine

namespace tenfold {

class HomeCaseButton;

class HomeProgressHandler final : public engine::Component {
public:
    /// The "keys/price" text.
    engine::Text* numberKeys = nullptr;
    /// The case button lit by the bar.
    HomeCaseButton* homeCaseButton = nullptr;

    /// Finds the bar's slider on this node.
    void Awake() override;
    /// Follows record loads and key changes.
    void OnEnable() override;
    /// Stops following.
    void OnDisable() override;

    /// The record was read (or changed as a whole): refresh.
    void OnGameDataLoaded();
    /// The keys changed: refresh.
    void OnKeyChange();
    /// The bar does not show the best score.
    void OnHighScore(std::int64_t score, bool isInitLoad);
    /// Shows the keys over the price.
    void UpdateNumberKeys();
    /// Fills the bar and lights the button when the keys reach the price.
    void UpdateProgress();

private:
    engine::Slider* slider = nullptr;
    engine::Subscriptions _subscriptions;
};

}  // namespace tenfold
