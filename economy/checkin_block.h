#pragma once
// One tile of the check-in calendar: shows the day as coming, missing, complete or available,
// with the day's keys, and claims the day when tapped while it is today's unclaimed tile.

#include <functional>
#include <vector>

#include "engine/component.h"
#include "engine/event.h"
#include "engine/node.h"
#include "engine/pointer.h"
#include "engine/text.h"

namespace tenfold {

class CheckinBlock final : public engine::Component, public engine::IPointerClickHandler {
public:
    /// The tile's day, 1 to 7.
    int index = 0;
    /// The four looks; the tile shows one of them.
    engine::Node* coming = nullptr;
    engine::Node* missing = nullptr;
    engine::Node* complete = nullptr;
    engine::Node* available = nullptr;
    /// The keys label inside each look.
    engine::Text* comingKeys = nullptr;
    engine::Text* missingKeys = nullptr;
    engine::Text* completeKeys = nullptr;
    engine::Text* availableKeys = nullptr;
    /// Run when a claimable tile is tapped (the scene connects the claim of this day).
    std::vector<std::function<void()>> onClick;

    /// Listens for calendar refreshes.
    void OnEnable() override;
    /// Stops listening.
    void OnDisable() override;
    /// Refreshes the labels, then the look.
    void OnUpdateCheckinUI();
    /// Writes the day's keys into the four labels.
    void UpdateKeyNumber();
    /// Picks the look (and whether the tile can be claimed) from the calendar.
    void UpdateCheckinUIType();
    /// Click sound, press effect and the claim, when the tile can be claimed.
    void OnPointerClick(const engine::PointerEvent& e) override;
    /// The press effect (punch-scale).
    void OnPress();

    /// Whether a tap claims the day now.
    bool CanClick() const { return canClick; }

private:
    void Show(engine::Node* shown);

    engine::Subscriptions _subscriptions;
    bool _isPressAnimtaionComplete = true;
    bool canClick = false;
};

}  // namespace tenfold
