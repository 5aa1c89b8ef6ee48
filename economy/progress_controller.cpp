#include "economy/progress_controller.h"

#include "core/game_events.h"
#include "core/game_manager.h"
#include "economy/chest_handler.h"
#include "economy/cup_handler.h"
#include "engine/node.h"
#include "engine/slider.h"

namespace tenfold {

namespace {

ChestHandler* ChestOf(engine::Node* node) {
    return node ? node->GetComponent<ChestHandler>() : nullptr;
}

CupHandler* CupOf(engine::Node* node) {
    return node ? node->GetComponent<CupHandler>() : nullptr;
}

void Open(engine::Node* node, bool initLoad) {
    if (ChestHandler* chest = ChestOf(node)) chest->OpenChest(initLoad);
}

void Close(engine::Node* node) {
    if (ChestHandler* chest = ChestOf(node)) chest->CloseChest();
}

}  // namespace

void ProgressController::Awake() {
    slider = GetNode().GetComponent<engine::Slider>();
}

void ProgressController::OnEnable() {
    _subscriptions.Add(GameEvents::GetScore, [this](int) { CalculateProgress(false); });
    _subscriptions.Add(GameEvents::OnGameDataLoaded, [this] { CalculateProgress(true); });
}

void ProgressController::OnDisable() {
    _subscriptions.Clear();
}

std::int32_t ProgressController::Threshold() {
    // A threshold of 0 or less would never end the level formula.
    const std::int32_t t = GameManager::CurrentGameData().progressThreshold;
    return t > 0 ? t : kFallbackThreshold;
}

int ProgressController::CalculateLevel() const {
    // Products in 64 bits: a huge score must not overflow into a negative level length.
    const std::int64_t t = Threshold();
    const std::int64_t score = GameManager::CurrentGameData().currentScore;
    std::int64_t a = 0;
    std::int64_t sum = 0;
    do {
        ++a;
        sum += t * a;
    } while (sum <= score);
    return static_cast<int>(a);
}

double ProgressController::RemoveScoreLevelBefore() const {
    const double t = Threshold();
    const double level = GameManager::CurrentGameData().level;
    return t * (level - 1) * level / 2;
}

void ProgressController::CalculateProgress(bool initLoad) {
    const int level = CalculateLevel();
    const GameData& data = GameManager::CurrentGameData();
    if (level != data.level) GameManager::UpdateLevel(level);
    const double length = static_cast<double>(data.level) * Threshold();
    progress = (static_cast<double>(data.currentScore) - RemoveScoreLevelBefore()) / length;
    UpdateProgressUI();
    UpdateChestStatus(initLoad);
}

void ProgressController::UpdateProgressUI() {
    if (slider) slider->SetValue(static_cast<float>(progress));
}

void ProgressController::UpdateChestStatus(bool initLoad) {
    if (progress >= 1) return;
    if (progress >= kChest2At) {
        Open(chest2, initLoad);
        if (initLoad) Open(chest1, true);
    } else if (progress >= kChest1At) {
        Open(chest1, initLoad);
    } else {
        const std::int32_t level = GameManager::CurrentGameData().level;
        CupHandler* cupHandler = CupOf(cup);
        if (preLevel < level) {
            if (cupHandler) cupHandler->OpenCup(initLoad);
            preLevel = level;
        }
        if (cupHandler) cupHandler->CloseCup();
        Close(chest2);
        Close(chest1);
    }
}

}  // namespace tenfold
