#pragma once
// The level progress bar of a game: splits the current score into levels of growing length,
// shows how far the score is through the current level and opens the chest and cup marks.

#include <cstdint>

#include "engine/component.h"
#include "engine/event.h"

namespace engine {
class Node;
class Slider;
}  // namespace engine

namespace tenfold {

class ProgressController final : public engine::Component {
public:
    /// Threshold used when the record holds none that the level formula can work with.
    static constexpr std::int32_t kFallbackThreshold = 1000;
    /// Where the two chest marks sit on the bar (single-precision thirds, compared as doubles).
    static constexpr double kChest1At = 0.3333333432674408;
    static constexpr double kChest2At = 0.6666666865348816;
    /// Most level ends one award pays for; beyond, the level is simply set.
    static constexpr int kMaxLevelsPaidAtOnce = 100;

    /// The first chest mark (carries a ChestHandler); skipped without one.
    engine::Node* chest1 = nullptr;
    /// The second chest mark.
    engine::Node* chest2 = nullptr;
    /// The cup mark at the end (carries a CupHandler).
    engine::Node* cup = nullptr;

    /// Finds the bar's slider on this node.
    void Awake() override;
    /// Follows score awards and record loads.
    void OnEnable() override;
    /// Stops following.
    void OnDisable() override;

    /// Recomputes level, bar and marks; `initLoad` restores silently.
    void CalculateProgress(bool initLoad);
    /// The level the record's current score falls in.
    int CalculateLevel() const;
    /// The level a score falls in with a positive threshold (1 below it; at most INT_MAX).
    static int LevelOfScore(std::int64_t score, std::int32_t threshold);
    /// The score at which the record's level begins.
    double RemoveScoreLevelBefore() const;
    /// Shows the progress on the bar.
    void UpdateProgressUI();
    /// Opens or closes the marks for the current progress.
    void UpdateChestStatus(bool initLoad);

    /// Fraction of the current level covered, in [0, 1).
    double Progress() const { return progress; }
    /// The level of the last cup check.
    std::int32_t PreLevel() const { return preLevel; }
    /// The record's threshold, or the fallback when it is not positive.
    static std::int32_t Threshold();

private:
    // Opens what the record's level still owes, moves to the next level and awards its cup.
    void FinishLevel();
    // At the start of a level: its cup once, then every mark closed for the new level.
    void OpenCupOfNewLevel(bool initLoad);

    engine::Slider* slider = nullptr;
    double progress = 0;
    std::int32_t preLevel = 1;
    engine::Subscriptions _subscriptions;
};

}  // namespace tenfold
