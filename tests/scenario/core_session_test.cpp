// The record operations and scene changes of a session, the back key and the time in "Game".

#include <cstdint>
#include <iterator>
#include <string>
#include <string_view>
#include <variant>

#include "core/game_events.h"
#include "engine/event.h"
#include "tests/scenario/core_support.h"

namespace tenfold::testing {
namespace {

// Score, best, level, highest level, keys and rotations all hold different values, none of them
// what a replay resets to, so a field that was cleared or mixed up with another shows in the
// checks.
GameData InProgress() {
    GameData record;
    record.isTutorialDone = true;
    record.currentScore = 120;
    record.highScore = 500;
    record.level = 3;
    record.highestLevel = 4;
    record.keys = 7;
    record.numberOfRotation = 2;
    // The first and last of the 100 cells, so both ends of the board are covered.
    record.gridStatus[0] = record.gridStatus[99] = true;
    record.isShowNewBest = true;
    return record;
}

class CoreSession : public CoreScenario {};

// Going home keeps the game in progress; a replay resets the game but keeps the possessions.
TEST_F(CoreSession, GoingHomeKeepsTheGameReplayResetsIt) {
    StoreRecord(InProgress());
    Enter("Game");
    // The progress bar takes the level from the score when the game is entered.
    const int levelInGame = GameManager::CurrentGameData().level;
    GameManager::GoBackHome();
    // The scene change is carried out by a step, not by the call before it.
    h.Step();
    EXPECT_EQ(h.Engine().ActiveSceneName(), "Home");
    GameData home = GameManager::CurrentGameData();
    EXPECT_EQ(home.currentScore, 120);
    // Compared with the level read inside the game, not with the 3 that was stored, since entering
    // may have changed it.
    EXPECT_EQ(home.level, levelInGame);
    EXPECT_TRUE(home.isShowNewBest) << "the game in progress has celebrated already";

    Enter("Game");
    EXPECT_EQ(GameManager::CurrentGameData().currentScore, 120);
    GameManager::ReplayGame();
    // Read before the next step, so what is checked is the save made by ReplayGame itself and not
    // one made by the reloaded scene.
    auto stored = StoredRecord();
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->currentScore, 0);
    EXPECT_EQ(stored->level, 1);
    EXPECT_EQ(std::count(stored->gridStatus.begin(), stored->gridStatus.end(), true), 0);
    EXPECT_EQ(stored->gridStatus.size(), 100u);
    for (const auto& slot : stored->shapeData) EXPECT_FALSE(slot.has_value());
    EXPECT_EQ(stored->highestLevel, 4);
    EXPECT_EQ(stored->keys, 7);
    EXPECT_EQ(stored->numberOfRotation, 2);
    EXPECT_EQ(stored->highScore, 500);
    EXPECT_FALSE(stored->isShowNewBest);
    const std::uint64_t frame = h.Engine().FrameCount();
    int announced = 0;
    engine::Subscriptions listen;
    // Subscribed after the replay call and before the step that reloads, so the count covers the
    // reload alone. The scene's name is "Game" before and after and could not show that a reload
    // took place.
    listen.Add(GameEvents::OnGameDataLoaded, [&] { ++announced; });
    h.Step();
    EXPECT_EQ(h.Engine().ActiveSceneName(), "Game");
    EXPECT_EQ(announced, 1) << "the reloaded scene reads the record again";
    EXPECT_GT(h.Engine().FrameCount(), frame);
}

// Each operation changes the record and saves it at once.
TEST_F(CoreSession, OperationsSaveAtOnce) {
    StoreRecord(InProgress());
    Enter("Home");
    struct Case {
        const char* name;
        std::function<void()> run;
        std::function<bool(const GameData&)> holds;
    };
    std::vector<std::pair<std::int64_t, bool>> highScores;
    engine::Subscriptions listen;
    // Starts at -1, a value no record here holds, so a listener that never ran cannot pass for one
    // that saw the old best.
    std::int64_t bestSeenByListener = -1;
    listen.Add(GameEvents::OnHighScore, [&](std::int64_t best, bool initial) {
        highScores.emplace_back(best, initial);
        // Reads the live record from inside the event, which pins the order in SaveBestScore:
        // listeners are told of 900 while the record still says 500.
        bestSeenByListener = GameManager::CurrentGameData().highScore;
    });
    int soundToggles = 0, musicToggles = 0;
    listen.Add(GameEvents::OnToggleSound, [&] { ++soundToggles; });
    listen.Add(GameEvents::OnToggleMusic, [&] { ++musicToggles; });
    // The cases run in order on one record, and each check looks at what its own operation
    // changed: 120 + 30 gives a score of 150, 7 - 2 gives 5 keys, 2 + 3 gives 5 rotations.
    const Case cases[] = {
        {"OnAddScore", [] { GameManager::OnAddScore(30); },
         [](const GameData& d) { return d.currentScore == 150; }},
        {"SaveBestScore", [] { GameManager::SaveBestScore(900); },
         [](const GameData& d) { return d.highScore == 900; }},
        {"OnAddKey", [] { GameManager::OnAddKey(-2); },
         [](const GameData& d) { return d.keys == 5; }},
        {"OnAddRotation", [] { GameManager::OnAddRotation(3); },
         [](const GameData& d) { return d.numberOfRotation == 5; }},
        {"SaveGridStatus",
         [] {
             // The stored board had cells 0 and 99 set. Finding 42 set and 0 clear proves that the
             // new board replaces the old one and is not merged into it.
             std::vector<bool> cells(100, false);
             cells[42] = true;
             GameManager::SaveGridStatus(cells);
         },
         [](const GameData& d) { return d.gridStatus[42] && !d.gridStatus[0]; }},
        {"SaveShapeData",
         [] {
             // Empty slots lie between filled ones, so a save that closed the gaps would move "I5"
             // out of slot 2 and fail.
             GameManager::SaveShapeData({"L1", std::nullopt, "I5", std::nullopt});
         },
         [](const GameData& d) {
             return d.shapeData[0] == "L1" && !d.shapeData[1] && d.shapeData[2] == "I5";
         }},
        {"ToggleSound", [] { GameManager::ToggleSound(); },
         [](const GameData& d) { return !d.isSoundOn; }},
        {"ToggleMusic", [] { GameManager::ToggleMusic(); },
         [](const GameData& d) { return !d.isMusicOn; }},
        {"OnSaveUserData", [] { GameManager::OnSaveUserData(18446744073709551615ull, "Zoë"); },
         [](const GameData& d) {
             // The id is the largest unsigned 64-bit value, which a signed or floating-point step
             // on the way to the file would spoil; the name has a letter outside ASCII to test the
             // text's encoding.
             return d.userId == 18446744073709551615ull && d.userName == "Zoë";
         }},
        {"OnRated", [] { GameManager::OnRated(); }, [](const GameData& d) { return d.isRated; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.run();
        EXPECT_TRUE(c.holds(GameManager::CurrentGameData()));
        // The live record is checked first and the file second, so a failure tells whether the
        // change or its save went wrong.
        auto stored = StoredRecord();
        ASSERT_TRUE(stored);
        EXPECT_TRUE(c.holds(*stored));
    }
    // One event in all: adding points took the score to 150, below the best of 500, and raised
    // none.
    ASSERT_EQ(highScores.size(), 1u);
    EXPECT_EQ(highScores[0], std::make_pair(std::int64_t{900}, false));
    EXPECT_EQ(bestSeenByListener, 500) << "listeners still see the old best";
    EXPECT_EQ(soundToggles, 1);
    EXPECT_EQ(musicToggles, 1);
}

// Each remote parameter lands in the field of its name and nowhere else: the table names the
// members directly, so a name mapped to the wrong field fails its row.
TEST_F(CoreSession, UpdateAdsConfigCopiesEveryValueByName) {
    using Member =
        std::variant<std::int64_t GameData::*, std::int32_t GameData::*, bool GameData::*>;
    // This is 4294967301, one more bit than 32-bit fields can hold. A 64-bit field keeps it whole,
    // while a 32-bit one keeps the low half, 5, as the watchAdsGetKeys row expects.
    constexpr std::int64_t kWide = (std::int64_t{1} << 32) + 5;
    const struct {
        std::string_view name;
        Member member;
        std::int64_t value;
        // Differs from value where the field's type narrows it: a bool turns 7 into 1, and a
        // 32-bit field turns kWide into 5.
        std::int64_t stored;
    } rows[] = {
        {"showAdsAfterMilliseconds", &GameData::showAdsAfterMilliseconds, kWide, kWide},
        {"intervalBetweenBannerAds", &GameData::intervalBetweenBannerAds, 2, 2},
        {"intervalBetweenInterstitialAds", &GameData::intervalBetweenInterstitialAds, 3, 3},
        {"isHideAllAds", &GameData::isHideAllAds, 1, 1},
        {"isHideBannerAds", &GameData::isHideBannerAds, 1, 1},
        {"isHideInterAds", &GameData::isHideInterAds, 7, 1},
        {"isHideRewardAds", &GameData::isHideRewardAds, 1, 1},
        {"limitRequestRewardAds", &GameData::limitRequestRewardAds, 8, 8},
        {"target1", &GameData::target1, 9, 9},
        {"target2", &GameData::target2, 10, 10},
        {"target3", &GameData::target3, 11, 11},
        {"checkinDay1", &GameData::checkinDay1, 12, 12},
        {"checkinDay2", &GameData::checkinDay2, 13, 13},
        {"checkinDay3", &GameData::checkinDay3, 14, 14},
        {"checkinDay4", &GameData::checkinDay4, 15, 15},
        {"checkinDay5", &GameData::checkinDay5, 16, 16},
        {"checkinDay6", &GameData::checkinDay6, 17, 17},
        {"checkinDay7", &GameData::checkinDay7, 18, 18},
        {"checkinType", &GameData::checkinType, 19, 19},
        {"canMissingDay", &GameData::canMissingDay, 20, 20},
        {"keysAfterRatingCompleted", &GameData::keysAfterRatingCompleted, 21, 21},
        {"timeReviveCountDown", &GameData::timeReviveCountDown, 22, 22},
        {"minTimeShowRevive", &GameData::minTimeShowRevive, 23, 23},
        {"dailyRewardsKeys", &GameData::dailyRewardsKeys, 24, 24},
        {"keysToOpenChest", &GameData::keysToOpenChest, 25, 25},
        {"progressThreshold", &GameData::progressThreshold, 26, 26},
        {"watchAdsGetKeys", &GameData::watchAdsGetKeys, kWide, 5},
        {"rotatesGetFromChest", &GameData::rotatesGetFromChest, 28, 28},
    };
    // Ties the table to the game's own list, so a parameter added there without a row here stops
    // the test before the loop indexes both.
    ASSERT_EQ(std::size(rows), GameManager::adsConfigFields.size());
    const auto read = [](const GameData& d, const Member& member) {
        // Widening every field type to 64 bits lets one comparison serve them all; a bool reads as
        // 0 or 1.
        return std::visit([&d](auto field) { return static_cast<std::int64_t>(d.*field); }, member);
    };
    Enter("Home");
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE(std::string(rows[i].name));
        // The remote keys hand their values over in this order.
        EXPECT_EQ(GameManager::adsConfigFields[i], rows[i].name);
        // All values are zero but one, and each call overwrites the whole set, so the previous
        // round's value has to disappear as well.
        GameManager::AdsConfigValues values{};
        values[i] = rows[i].value;
        GameManager::UpdateAdsConfig(values);
        auto stored = StoredRecord();
        ASSERT_TRUE(stored);
        // Checks the full table each round: row i must hold its value and the other rows 0, which
        // catches a value written to a second field too.
        for (std::size_t j = 0; j < std::size(rows); ++j)
            EXPECT_EQ(read(*stored, rows[j].member), j == i ? rows[i].stored : 0) << rows[j].name;
    }
}

// A level at or above the highest is logged (and sent) again; a lower one only moves `level`.
TEST_F(CoreSession, UpdateLevelLogsOnlyAtOrAboveTheHighest) {
    StoreRecord(InProgress());  // highestLevel 4
    Enter("Home");
    ASSERT_TRUE(WaitForServices());
    struct Step {
        int level, highest;
        bool logged;
    };
    // From a highest level of 4: 4 equals it and is logged, 2 is below and is not, 6 raises it,
    // and the second 6 equals the new highest and is logged again.
    const Step steps[] = {{4, 4, true}, {2, 4, false}, {6, 6, true}, {6, 6, true}};
    std::vector<std::string> expected;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.level);
        // Counting the difference keeps entries logged earlier, such as on entering the scene, out
        // of the result.
        const int before = LogCount("LogLevel");
        GameManager::UpdateLevel(s.level);
        EXPECT_EQ(LogCount("LogLevel") - before, s.logged ? 1 : 0);
        if (s.logged) expected.push_back("Level_" + std::to_string(s.level));
        auto stored = StoredRecord();
        ASSERT_TRUE(stored);
        EXPECT_EQ(stored->level, s.level);
        EXPECT_EQ(stored->highestLevel, s.highest);
    }
    // The whole list is compared in order: Level_4, Level_6, Level_6, with nothing for the drop to
    // 2.
    EXPECT_EQ(AnalyticsNames(), expected);
}

TEST_F(CoreSession, ThirdLaterAnswerMarksTheGameRated) {
    Enter("Home");
    // Goes one answer past the third to show that the flag stays set and the counter keeps rising:
    // not rated for 1 and 2, rated for 3 and 4.
    for (int answer = 1; answer <= 4; ++answer) {
        GameManager::OnLaterClick();
        auto stored = StoredRecord();
        ASSERT_TRUE(stored);
        EXPECT_EQ(stored->numberLaterClick, answer);
        EXPECT_EQ(stored->isRated, answer >= 3) << "answer " << answer;
    }
}

// The tutorial's end clears its results, keeps no rotation of its own (step 4 spent it) and
// starts a normal game.
TEST_F(CoreSession, DoneTutorialStartsANormalGame) {
    Enter("Game");
    // A reference to the live record, so the lines below put the game into a late tutorial state
    // directly, without playing the steps.
    GameData& data = GameManager::CurrentGameData();
    data.currentTutorialStep = 5;
    data.numberOfRotation = 0;
    data.currentScore = 40;
    data.gridStatus[7] = true;
    GameManager::DoneTutorial();
    // Read while the new scene is still pending, so the results must be cleared and saved before
    // the load and not by it.
    auto stored = StoredRecord();
    ASSERT_TRUE(stored);
    EXPECT_TRUE(stored->isTutorialDone);
    EXPECT_EQ(stored->numberOfRotation, 0);
    EXPECT_EQ(stored->currentTutorialStep, 1);
    EXPECT_EQ(stored->currentScore, 0);
    EXPECT_FALSE(stored->gridStatus[7]);
    EXPECT_TRUE(h.Engine().IsLoadPending());
    h.Step();
    EXPECT_EQ(h.Engine().ActiveSceneName(), "Game");
    EXPECT_TRUE(GameManager::CurrentGameData().isTutorialDone);
}

// The back key saves with no play period and quits, in either scene and over a dialog; left
// during the tutorial, the next start runs it from step 1.
TEST_F(CoreSession, BackKeySavesAndQuits) {
    for (const char* scene : {"Home", "Game"}) {
        SCOPED_TRACE(scene);
        // Each round has its own engine, separate from the fixture's, so the quit requested in the
        // first round cannot carry over into the second.
        support::Harness run(content::RegisterScenes);
        ASSERT_TRUE(run.Boot(scene));
        run.Step();
        GameData& data = GameManager::CurrentGameData();
        // Makes sure a session is running; without it, the 0 found in the file after quitting
        // would prove nothing.
        ASSERT_NE(data.session, 0);
        data.currentTutorialStep = 3;  // the tutorial had got this far
        data.keys = 4;
        // Stands in for an open dialog: the game hears that a popup is shown, though none is
        // built.
        GameEvents::OnPopupShow.Raise(true);
        run.Engine().PressBack();
        run.Step();
        EXPECT_TRUE(run.Engine().QuitRequested());
        auto stored = BinaryDataStream::Read(GameManager::gameDataKey);
        ASSERT_TRUE(stored);
        EXPECT_EQ(stored->session, 0);
        // Quitting saves the step as it was. The return to step 1 belongs to the next start, which
        // is checked further down.
        EXPECT_EQ(stored->currentTutorialStep, 3);
        EXPECT_EQ(stored->keys, 4);

        // Loading the scene again in the same engine plays the part of a restart, as the record is
        // read from the file once more.
        ASSERT_TRUE(run.Engine().LoadScene(scene));  // the next start
        run.Step();
        EXPECT_EQ(GameManager::CurrentGameData().currentTutorialStep, 1);
        EXPECT_EQ(GameManager::CurrentGameData().keys, 4);  // earned keys survive the restart
        EXPECT_NE(GameManager::CurrentGameData().session, 0);
    }
}

// Going to the background in "Game" reports the seconds since the last measurement and restarts
// it; "Home" reports nothing, and the return reports nothing either.
TEST_F(CoreSession, BackgroundReportsTheTimeInGame) {
    StoreRecord(InProgress());
    Enter("Game");
    ASSERT_TRUE(WaitForServices());
    const std::int64_t entered = GameManager::GetStartTimeInGameScene();
    EXPECT_GT(entered, 0);

    // Moves the clock by 90 seconds without running any frames.
    h.Clock().Advance(90'000);
    h.Engine().NotifyBackground(true);
    h.Step();
    const std::int64_t first = GameManager::GetStartTimeInGameScene();
    // The new starting point is the moment of the report, so the next one counts from here.
    EXPECT_EQ(first, h.Clock().MonotonicMilliseconds());
    h.Engine().NotifyBackground(false);
    h.Step();
    h.Clock().Advance(30'000);
    h.Engine().NotifyBackground(true);
    h.Step();
    EXPECT_EQ(LogCount("LogTimeInGameScene"), 2);

    Enter("Home");
    h.Engine().NotifyBackground(true);
    h.Step();
    // Still 2 after a third trip to the background, this time from "Home".
    EXPECT_EQ(LogCount("LogTimeInGameScene"), 2);

    std::vector<double> seconds;
    for (const auto& e : AnalyticsEvents()) {
        // Other analytics events may lie in between, so the times are picked out by name and keep
        // their order.
        if (e.at("name") != "time_in_game_scene") continue;
        seconds.push_back(e.at("parameters").at("time_in_game_scene_value").get<double>());
    }
    ASSERT_EQ(seconds.size(), 2u);
    // The first report must match the distance between the two starting points, converted from
    // milliseconds to seconds.
    EXPECT_NEAR(seconds[0], (first - entered) / 1000.0, 0.01);
    // This bound ties the report to the 90 seconds really advanced, in case both starting points
    // were off by the same error.
    EXPECT_GE(seconds[0], 90.0);
    // Had the measurement not restarted at the first report, this would be about 120 seconds. The
    // tolerance leaves room for the frame stepped on return.
    EXPECT_NEAR(seconds[1], 30.0, 0.1);
}

}  // namespace
}  // namespace tenfold::testing
