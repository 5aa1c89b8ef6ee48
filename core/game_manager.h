#pragma once
// The spine of the game: holds the one game record process-wide, offers the operations that
// change it (each saves: the record is written once at the end of the frame that changed it, so
// the file only ever holds a record the player could have seen), changes scenes and handles the
// back key. One GameManager
// component sits in each scene; its start-up reads the record and announces it.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/game_data.h"
#include "engine/component.h"
#include "engine/routine.h"

namespace engine {
class Engine;
}

namespace tenfold {

class GameManager final : public engine::Component {
public:
    /// Save name handed to the save-file store.
    static inline const std::string gameDataKey = "puzzledat";

    /// The record in use; every component reads and writes the record through it.
    static GameData& CurrentGameData();
    /// Replaces the record in use.
    static void SetCurrentGameData(GameData data);
    /// Monotonic ms (platform clock) when the current stay in the "Game" scene began.
    static std::int64_t GetStartTimeInGameScene();

    /// Marks CurrentGameData changed: it is handed to the save's writer thread at the end of the
    /// frame (at once when called between frames or with no scene running); any failure is
    /// swallowed (and logged).
    static void SaveGameData();
    /// Writes the record now if it changed or the last save failed, and waits until it is on
    /// disk: before the app goes to the background, quits or changes scene.
    static void WriteGameDataNow();
    /// Adds to the current score; save.
    static void OnAddScore(std::int64_t score);
    /// Raises OnHighScore(newHighScore, false) first, then stores it; save.
    static void SaveBestScore(std::int64_t newHighScore);
    /// Adds keys (negative spends); save. Raises nothing: the caller updates the views.
    static void OnAddKey(std::int64_t keys);
    /// Adds rotations; save.
    static void OnAddRotation(int rotate);
    /// Sets the level; at or above the highest it becomes the highest and is logged; save.
    static void UpdateLevel(int level);
    /// Replaces the board cells; save.
    static void SaveGridStatus(const std::vector<bool>& gridStatus);
    /// Replaces the tray piece names; save.
    static void SaveShapeData(const std::vector<std::optional<std::string>>& shapeData);
    /// Flips the effects switch; save; raises OnToggleSound.
    static void ToggleSound();
    /// Flips the music switch; save; raises OnToggleMusic.
    static void ToggleMusic();
    /// Stores the leaderboard identity; save.
    static void OnSaveUserData(std::uint64_t userId, const std::string& userName);
    /// The record fields the remote parameters go to, in the order UpdateAdsConfig takes them.
    static constexpr std::array<std::string_view, 28> adsConfigFields = {
        "showAdsAfterMilliseconds",
        "intervalBetweenBannerAds",
        "intervalBetweenInterstitialAds",
        "isHideAllAds",
        "isHideBannerAds",
        "isHideInterAds",
        "isHideRewardAds",
        "limitRequestRewardAds",
        "target1",
        "target2",
        "target3",
        "checkinDay1",
        "checkinDay2",
        "checkinDay3",
        "checkinDay4",
        "checkinDay5",
        "checkinDay6",
        "checkinDay7",
        "checkinType",
        "canMissingDay",
        "keysAfterRatingCompleted",
        "timeReviveCountDown",
        "minTimeShowRevive",
        "dailyRewardsKeys",
        "keysToOpenChest",
        "progressThreshold",
        "watchAdsGetKeys",
        "rotatesGetFromChest"};
    /// The remote parameters, one per entry of adsConfigFields; a switch is on when nonzero.
    using AdsConfigValues = std::array<std::int64_t, adsConfigFields.size()>;
    /// Copies each value into the record field adsConfigFields names (a 32-bit field keeps the
    /// low 32 bits); one save.
    static void UpdateAdsConfig(const AdsConfigValues& values);
    /// Ends the tutorial: fresh start, tutorial done, no rotations; save; reload "Game".
    static void DoneTutorial();
    /// Resets the record to a fresh start (keeps settings, check-in, rating, identity); save.
    static void ClearGameData();
    /// A new game: level 1, score 0, empty board and tray, no new best celebrated yet; save.
    static void ResetGameData();
    /// A new game (reset, which lets it celebrate its own new best); reload the scene.
    static void ReplayGame();
    /// Back to "Home", keeping the game in progress.
    static void GoBackHome();
    /// Starts loading the named scene asynchronously.
    static void LoadScene(const std::string& name);
    /// Starts loading the active scene again.
    static void ReloadScence();
    /// Counts a "later" answer to the rating prompt; the third marks the game rated; save.
    static void OnLaterClick();
    /// The rating prompt is done with; save.
    static void OnRated();

    /// Pays the daily key gift.
    void CheckDailyReward();

    /// Becomes the live manager that scene changes go through.
    void Awake() override;
    /// Starts the start-up routine ReadDataFile.
    void Start() override;
    /// Handles the back key.
    void Update(float dt) override;
    /// Reports the time spent in "Game" when the app goes to the background.
    void OnApplicationPause(bool paused) override;
    /// Gives up the live slot.
    void OnDestroy() override;

private:
    engine::Routine ReadDataFile();
    /// Writes the record at the end of every frame that changed it.
    engine::Routine WriteChangesAtFrameEnd();
    /// Hands the record to the writer thread if it changed since the last hand-over.
    static void WriteIfChanged();
    /// The engine of the live manager, or null when no scene holds one.
    static engine::Engine* LiveEngine();

    static inline std::int64_t startTimeInGameScene = 0;
    // The manager of the active scene; scene changes need its engine.
    static inline GameManager* _live = nullptr;
    // The record changed since it was last handed to the writer.
    static inline bool _saveDue = false;
    // A manager's frame-end writer is running, so a change can wait for the frame's end.
    static inline GameManager* _frameWriter = nullptr;
};

}  // namespace tenfold
