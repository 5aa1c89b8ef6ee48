#include "economy/progress_controller.h"

#include <algorithm>
#include <cmath>
#include <limits>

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
    return LevelOfScore(GameManager::CurrentGameData().currentScore, Threshold());
}

int ProgressController::LevelOfScore(std::int64_t score, std::int32_t threshold) {
    // Closed form instead of summing level by level: a huge score would take ages and overflow
    // the sum. Level L begins at T × (L − 1) × L / 2; 128-bit products cannot overflow here.
    if (score < threshold || threshold <= 0) return 1;
    const auto begins = [threshold](__int128 level) {
        return static_cast<__int128>(threshold) * (level - 1) * level / 2;
    };
    const double units = static_cast<double>(score) / threshold;
    auto level = static_cast<__int128>((std::sqrt(8 * units + 1) + 1) / 2);
    while (level > 1 && begins(level) > score) --level;
    while (begins(level + 1) <= score) ++level;
    return static_cast<int>(std::min<__int128>(level, std::numeric_limits<int>::max()));
}

double ProgressController::RemoveScoreLevelBefore() const {
    const double t = Threshold();
    const double level = GameManager::CurrentGameData().level;
    return t * (level - 1) * level / 2;
}

void ProgressController::CalculateProgress(bool initLoad) {
    const int level = CalculateLevel();
    const GameData& data = GameManager::CurrentGameData();
    // Every level end the score passed in play pays what that level still owed, in order:
    // its chests, then its cup. Only a damaged value could pass more than a few at once.
    for (int walked = 0; !initLoad && data.level < level && walked < kMaxLevelsPaidAtOnce; ++walked)
        FinishLevel();
    if (level != data.level) GameManager::UpdateLevel(level);
    const double length = static_cast<double>(data.level) * Threshold();
    progress = (static_cast<double>(data.currentScore) - RemoveScoreLevelBefore()) / length;
    // Rounding of huge scores must not leave the bar or skip the marks' logic.
    progress = std::clamp(progress, 0.0, std::nextafter(1.0, 0.0));
    UpdateProgressUI();
    UpdateChestStatus(initLoad);
}

void ProgressController::FinishLevel() {
    Open(chest1, false);
    Open(chest2, false);
    GameManager::UpdateLevel(GameManager::CurrentGameData().level + 1);
    OpenCupOfNewLevel(false);
}

void ProgressController::OpenCupOfNewLevel(bool initLoad) {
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

void ProgressController::UpdateProgressUI() {
    if (slider) slider->SetValue(static_cast<float>(progress));
}

void ProgressController::UpdateChestStatus(bool initLoad) {
    if (progress >= 1) return;
    // Marks in order: an award passing both chests pays the first one too.
    if (progress >= kChest1At) Open(chest1, initLoad);
    if (progress >= kChest2At) Open(chest2, initLoad);
    if (progress < kChest1At) OpenCupOfNewLevel(initLoad);
}

}  // namespace tenfold
