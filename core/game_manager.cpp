#include "core/game_manager.h"

#include <algorithm>
#include <exception>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "core/binary_data_stream.h"
#include "core/data.h"
#include "core/game_data_fields.h"
#include "core/game_events.h"
#include "core/remote_config_limits.h"
#include "engine/engine.h"
#include "platform/platform.h"
#include "platform/saturating.h"

namespace tenfold {
namespace {

constexpr const char* kGameScene = "Game";
constexpr const char* kHomeScene = "Home";
constexpr const char* kNormalTune = "Background";
constexpr const char* kNewBestTune = "BGNewBest";

// The record in use; created from the default record on first use.
struct RecordSlotPart {
    std::unique_ptr<GameData> record;
};

std::unique_ptr<GameData>& RecordSlot() {
    return engine::Session::Current().Get<RecordSlotPart>().record;
}

struct ReportsPart {
    std::unique_ptr<GameReports> reports;
};

GameReports* Reports() {
    return engine::Session::Current().Get<ReportsPart>().reports.get();
}

std::int64_t NowMs() {
    return platform::GetClock().UtcMilliseconds();
}

// Time in the scene is an interval: setting the device clock must not stretch or shrink it.
std::int64_t MonotonicNowMs() {
    return platform::GetClock().MonotonicMilliseconds();
}

// Any failure to find or read the file counts as no record.
std::optional<GameData> ReadRecord(const std::string& name) {
    // A change not yet written is newer than the file.
    GameManager::WriteGameDataNow();
    // While saves fail, the file is older than the record in memory, which therefore stays.
    if (BinaryDataStream::SaveFailing(name)) return GameManager::CurrentGameData();
    try {
        // A missing save is no reason to pass over its backup.
        return BinaryDataStream::Read(name);
    } catch (const std::exception& e) {
        platform::GetLog().Error(std::string("Read file: Error: ") + e.what());
    } catch (...) {
        platform::GetLog().Error("Read file: Error: unknown");
    }
    return std::nullopt;
}

// Rotations are the player's money: a damaged save or a bad remote value must never make the
// count negative, which would also pass the rotate button's "not 0" gate.
void KeepRotationsNonNegative(GameData& data) {
    if (data.numberOfRotation < 0) {
        platform::GetLog().Error("numberOfRotation " + std::to_string(data.numberOfRotation) +
                                 " below zero; set to 0");
        data.numberOfRotation = 0;
    }
    if (data.rotatesGetFromChest < 0) {
        platform::GetLog().Error("rotatesGetFromChest " + std::to_string(data.rotatesGetFromChest) +
                                 " below zero; set to 0");
        data.rotatesGetFromChest = 0;
    }
}

// The tutorial lends one rotation for its fourth step, spent when that step's turned piece
// lands; every other rotation the record holds is the player's own.
std::int32_t RotationsOwnedBeyondTutorial(const GameData& data) {
    const auto inTray = [&data](std::size_t slot) {
        return slot < data.shapeData.size() && data.shapeData[slot] &&
               !data.shapeData[slot]->empty();
    };
    const bool fourthStepPieceLeft = inTray(0) || inTray(1) || inTray(2);
    const bool lentRotationSpent =
        data.currentTutorialStep > 4 || (data.currentTutorialStep == 4 && !fourthStepPieceLeft);
    return std::max(0, data.numberOfRotation - (lentRotationSpent ? 0 : 1));
}

}  // namespace

void GameManager::SetReports(engine::Engine& engine, std::unique_ptr<GameReports> reports) {
    engine.GetSession().Get<ReportsPart>().reports = std::move(reports);
}

GameData& GameManager::CurrentGameData() {
    auto& slot = RecordSlot();
    if (!slot) slot = std::make_unique<GameData>(GameData::Instance());
    return *slot;
}

void GameManager::SetCurrentGameData(GameData data) {
    RecordSlot() = std::make_unique<GameData>(std::move(data));
}

std::int64_t GameManager::GetStartTimeInGameScene() {
    return startTimeInGameScene;
}

void GameManager::SaveGameData() {
    // One handler changes several fields, each "saving": written once when it is done, so no
    // half-made change (points counted, piece still in the tray) can reach the disk.
    _saveDue = true;
    // A change made between frames has no frame end to wait for.
    if (!_frameWriter || !_frameWriter->GetEngine().InFrame()) WriteIfChanged();
}

void GameManager::WriteIfChanged() {
    if (!_saveDue) return;
    _saveDue = false;
    try {
        // Written on the save's own thread, so a flush to disk never holds up a frame.
        BinaryDataStream::SaveLater(CurrentGameData(), gameDataKey);
    } catch (...) {
        // The record stays in memory and is written whole at the next save.
        return;
    }
    GameEvents::OnGameDataWritten();
}

void GameManager::WriteGameDataNow() {
    // After a failed save the file is older than memory: this may be the last chance to write.
    if (BinaryDataStream::SaveFailing(gameDataKey)) _saveDue = true;
    WriteIfChanged();
    BinaryDataStream::WaitForWrites(gameDataKey);
}

void GameManager::OnAddScore(std::int64_t score) {
    GameData& data = CurrentGameData();
    data.currentScore = platform::SaturatingAdd(data.currentScore, score);
    SaveGameData();
}

void GameManager::SaveBestScore(std::int64_t newHighScore) {
    GameEvents::OnHighScore.Raise(newHighScore, false);
    CurrentGameData().highScore = newHighScore;
    SaveGameData();
}

void GameManager::OnAddKey(std::int64_t keys) {
    GameData& data = CurrentGameData();
    data.keys = platform::SaturatingAdd(data.keys, keys);
    SaveGameData();
}

void GameManager::OnAddRotation(int rotate) {
    GameData& data = CurrentGameData();
    data.numberOfRotation = std::max(0, platform::SaturatingAdd(data.numberOfRotation, rotate));
    SaveGameData();
}

void GameManager::UpdateLevel(int level) {
    GameData& data = CurrentGameData();
    data.level = level;
    if (level >= data.highestLevel) {
        data.highestLevel = level;
        if (GameReports* reports = Reports()) reports->LogLevel(level);
    }
    SaveGameData();
}

void GameManager::SaveGridStatus(const std::vector<bool>& gridStatus) {
    GameData& data = CurrentGameData();
    if (&gridStatus != &data.gridStatus) data.gridStatus = gridStatus;
    SaveGameData();
}

void GameManager::SaveShapeData(const std::vector<std::optional<std::string>>& shapeData) {
    GameData& data = CurrentGameData();
    if (&shapeData != &data.shapeData) data.shapeData = shapeData;
    SaveGameData();
}

void GameManager::ToggleSound() {
    GameData& data = CurrentGameData();
    data.isSoundOn = !data.isSoundOn;
    SaveGameData();
    GameEvents::OnToggleSound.Raise();
}

void GameManager::ToggleMusic() {
    GameData& data = CurrentGameData();
    data.isMusicOn = !data.isMusicOn;
    SaveGameData();
    GameEvents::OnToggleMusic.Raise();
}

void GameManager::OnSaveUserData(std::uint64_t userId, const std::string& userName) {
    GameData& data = CurrentGameData();
    data.userId = userId;
    data.userName = userName;
    SaveGameData();
}

void GameManager::UpdateAdsConfig(const AdsConfigValues& values) {
    GameData& d = CurrentGameData();
    VisitGameDataFields(d, [&values](std::string_view name, auto& field) {
        const auto at = std::find(adsConfigFields.begin(), adsConfigFields.end(), name);
        if (at == adsConfigFields.end()) return;
        const std::int64_t value = values[static_cast<std::size_t>(at - adsConfigFields.begin())];
        using Field = std::remove_cvref_t<decltype(field)>;
        if constexpr (std::is_same_v<Field, bool>)
            field = value != 0;
        else if constexpr (std::is_integral_v<Field>)
            field = static_cast<Field>(value);  // a 32-bit field keeps the low 32 bits
    });
    KeepRotationsNonNegative(d);
    SaveGameData();
}

void GameManager::DoneTutorial() {
    // The tutorial's own rotation is gone; the ones the player got meanwhile stay.
    const std::int32_t owned = RotationsOwnedBeyondTutorial(CurrentGameData());
    ClearGameData();
    GameData& data = CurrentGameData();
    data.isTutorialDone = true;
    data.numberOfRotation = owned;
    SaveGameData();
    ReloadScence();
}

void GameManager::ClearGameData() {
    GameData& d = CurrentGameData();
    d.highScore = platform::GetEncryptedPrefs().GetInt(Data::KEY_BEST_SCORE, 0);
    d.isShowNewBest = true;
    d.currentScore = 0;
    d.level = 1;
    d.highestLevel = 1;
    // Keys and rotations are kept: a fresh record has no keys, and keys earned before the
    // tutorial ends (a check-in claim, the daily gift) and rotations bought with them are the
    // player's. The tutorial lends its one rotation again for its fourth step.
    d.numberOfRotation = platform::SaturatingAdd<std::int32_t>(RotationsOwnedBeyondTutorial(d), 1);
    d.session = 0;
    d.showAdsAfterMilliseconds = 0;
    d.intervalBetweenBannerAds = 0;
    d.intervalBetweenInterstitialAds = 0;
    d.isHideAllAds = false;
    d.isTutorialDone = false;
    d.currentTutorialStep = 1;
    d.ResetGridStatus();
    d.RestShapeData();
    SaveGameData();
}

void GameManager::ResetGameData() {
    GameData& d = CurrentGameData();
    // A new game may celebrate its own first new best.
    d.isShowNewBest = false;
    d.level = 1;
    d.currentScore = 0;
    d.ResetGridStatus();
    d.RestShapeData();
    SaveGameData();
}

void GameManager::ReplayGame() {
    ResetGameData();
    ReloadScence();
}

void GameManager::GoBackHome() {
    // The game goes on after the trip, and so does what it has celebrated.
    LoadScene(kHomeScene);
}

void GameManager::LoadScene(const std::string& name) {
    // The scene that takes over reads the file: the newest record must be on it.
    WriteGameDataNow();
    if (engine::Engine* engine = LiveEngine())
        engine->LoadScene(name);
    else
        platform::GetLog().Error("LoadScene: no scene is running");
}

void GameManager::ReloadScence() {
    WriteGameDataNow();
    if (engine::Engine* engine = LiveEngine())
        engine->ReloadActiveScene();
    else
        platform::GetLog().Error("ReloadScence: no scene is running");
}

void GameManager::OnLaterClick() {
    GameData& data = CurrentGameData();
    data.numberLaterClick += 1;
    if (data.numberLaterClick > 2) OnRated();
    SaveGameData();
}

void GameManager::OnRated() {
    CurrentGameData().isRated = true;
    SaveGameData();
}

void GameManager::CheckDailyReward() {
    GameData& data = CurrentGameData();
    const platform::DateTime now = platform::GetClock().LocalNow();
    if (now.TotalDaysSince(data.lastReward) < 1) return;
    // Whole local dates: the same day of the month a month later is another day.
    if (now.Date() != data.lastReward.Date()) data.isReceived = false;
    if (data.isReceived) return;
    data.lastReward = now;
    data.isReceived = true;
    const int keys = std::max(data.dailyRewardsKeys, 0);
    OnAddKey(keys);
    GameEvents::OnKeyChange.Raise();
    GameEvents::OnShowAddKeyAnimation.Raise(keys);
}

void GameManager::Awake() {
    _live = this;
}

void GameManager::Start() {
    StartRoutine(ReadDataFile());
    StartRoutine(WriteChangesAtFrameEnd());
}

engine::Routine GameManager::WriteChangesAtFrameEnd() {
    _frameWriter = this;
    // Stopped along with this manager: changes are written at once again, and the last one now.
    struct Stop {
        GameManager* self;
        ~Stop() {
            if (_frameWriter == self) _frameWriter = nullptr;
            WriteIfChanged();
        }
    } stop{this};
    for (;;) {
        co_await engine::EndOfFrame();
        WriteIfChanged();
    }
}

engine::Routine GameManager::ReadDataFile() {
    std::optional<GameData> read = ReadRecord(gameDataKey);
    // Every component of the new scene subscribes before anything is announced.
    co_await engine::EndOfFrame();

    if (read) {
        SetCurrentGameData(std::move(*read));
        // Remote values an older build or a damaged file left behind are bounded like fetched ones.
        remote_limits::BoundRecord(CurrentGameData());
        // Leaving during the tutorial starts it again from step 1.
        if (!CurrentGameData().isTutorialDone) ClearGameData();
        GameEvents::OnHighScore.Raise(CurrentGameData().highScore, true);
    } else {
        SetCurrentGameData(GameData::Instance());
        if (GameReports* reports = Reports()) reports->LogLevel(1);
    }
    GameData& data = CurrentGameData();
    KeepRotationsNonNegative(data);
    if (data.session == 0) data.session = NowMs();

    GameEvents::OnGameDataLoaded.Raise();

    const bool inGame = GetEngine().ActiveSceneName() == kGameScene;
    if (data.highScore != 0 && data.highScore == data.currentScore) {
        GameEvents::PlaySound.Raise(kNewBestTune, 1.0f, true);
        if (inGame) GameEvents::OnNewBestSkin.Raise();
    } else {
        GameEvents::PlaySound.Raise(kNormalTune, 1.0f, true);
    }

    if (inGame) {
        startTimeInGameScene = MonotonicNowMs();
        CheckDailyReward();
    }
}

void GameManager::Update(float) {
    if (!GetEngine().BackPressed()) return;
    CurrentGameData().session = 0;
    SaveGameData();
    WriteGameDataNow();
    GetEngine().Quit();
}

void GameManager::OnApplicationPause(bool paused) {
    // A game in the background may be killed at any moment: the last save goes to disk first.
    if (paused) WriteGameDataNow();
    if (!paused || GetEngine().ActiveSceneName() != kGameScene) return;
    const std::int64_t now = MonotonicNowMs();
    if (GameReports* reports = Reports())
        reports->LogTimeInGameScene(static_cast<float>(now - startTimeInGameScene) / 1000.0f);
    startTimeInGameScene = now;
}

void GameManager::OnDestroy() {
    // The scene is going (another follows, or the game quits): the newest record goes to disk.
    if (_frameWriter == this) _frameWriter = nullptr;
    WriteGameDataNow();
    if (_live == this) _live = nullptr;
}

engine::Engine* GameManager::LiveEngine() {
    return _live ? &_live->GetEngine() : nullptr;
}

}  // namespace tenfold
