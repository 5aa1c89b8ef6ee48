/*
 * Rebuilds the key text and the bar from the record whenever a load or key event arrives, keeping
 * no copy of the numbers. One ratio drives both the slider and HomeCaseButton, so a full bar and a
 * lit button go together. Awake looks up the slider that later refreshes move; a missing slider,
 * text or button is passed over without stopping the rest.
 */
#include "economy/home_progress_handler.h"

#include <string>

#include "core/game_events.h"
#include "core/game_manager.h"
#include "economy/home_case_button.h"
#include "engine/node.h"
#include "engine/slider.h"
#include "engine/text.h"

namespace tenfold {

void HomeProgressHandler::Awake() {
    slider = GetNode().GetComponent<engine::Slider>();
}

void HomeProgressHandler::OnEnable() {
    _subscriptions.Add(GameEvents::OnGameDataLoaded, [this] { OnGameDataLoaded(); });
    _subscriptions.Add(GameEvents::OnKeyChange, [this] { OnKeyChange(); });
    _subscriptions.Add(GameEvents::OnHighScore, [this](std::int64_t score, bool isInitLoad) {
        OnHighScore(score, isInitLoad);
    });
}

void HomeProgressHandler::OnDisable() {
    _subscriptions.Clear();
}

void HomeProgressHandler::OnGameDataLoaded() {
    UpdateNumberKeys();
    UpdateProgress();
}

void HomeProgressHandler::OnKeyChange() {
    UpdateNumberKeys();
    UpdateProgress();
}

void HomeProgressHandler::OnHighScore(std::int64_t, bool) {}

void HomeProgressHandler::UpdateNumberKeys() {
    if (!numberKeys) return;
    const GameData& data = GameManager::CurrentGameData();
    std::string shown = std::to_string(data.keys);
    shown.append("/").append(std::to_string(data.keysToOpenChest));
    numberKeys->text = std::move(shown);
}

void HomeProgressHandler::UpdateProgress() {
    const GameData& data = GameManager::CurrentGameData();
    // A price of 0 or less would make cases free: such a bar stays empty and dark.
    const float q = data.keysToOpenChest > 0
                        ? static_cast<float>(data.keys) / static_cast<float>(data.keysToOpenChest)
                        : 0.0f;
    // With a price of 10, 7 keys give 0.7: a partly filled bar and a dark button. 10 keys give 1
    // and 25 give 2.5; both show a bar held at 1 and a lit button.
    if (q < 1) {
        if (homeCaseButton) homeCaseButton->OnCanOpenCase(false);
        if (slider) slider->SetValue(q);
    } else {
        if (slider) slider->SetValue(1);
        if (homeCaseButton) homeCaseButton->OnCanOpenCase(true);
    }
}

}  // namespace tenfold
