// Start-up of either scene: reading the record, announcing it, the tune, the tutorial restart,
// the daily key gift.

#include <algorithm>
#include <utility>

#include "core/game_events.h"
#include "engine/event.h"
#include "tests/scenario/core_support.h"

namespace tenfold::testing {
namespace {

using platform::DateTime;

bool Played(support::Harness& h, const std::string& clip) {
    const auto clips = h.Audio().PlayedClips();
    return std::find(clips.begin(), clips.end(), clip) != clips.end();
}

class CoreStartup : public CoreScenario {
protected:
    CoreStartup() {
        subs.Add(GameEvents::OnGameDataLoaded, [this] {
            ++loaded;
            loadedFrame = h.Engine().FrameCount();
        });
        subs.Add(GameEvents::OnHighScore, [this](std::int64_t best, bool initial) {
            highScores.emplace_back(best, initial);
        });
        subs.Add(GameEvents::OnNewBestSkin, [this] { ++newBestSkins; });
        subs.Add(GameEvents::OnShowAddKeyAnimation,
                 [this](int keys) { giftAnimations.push_back(keys); });
    }
    engine::Subscriptions subs;
    int loaded = 0;
    std::uint64_t loadedFrame = 0;
    std::vector<std::pair<std::int64_t, bool>> highScores;
    int newBestSkins = 0;
    std::vector<int> giftAnimations;
};

// No file, or a file that cannot be read: the fresh record, level 1 logged, nothing written by
// the start-up, and the first change replaces the bad file. "Game" then runs the tutorial.
TEST_F(CoreStartup, FirstRunAndUnreadableFileStartFresh) {
    for (const char* fixture : {"", "garbage.dat", "truncated.dat", "other-root.dat"}) {
        SCOPED_TRACE(fixture);
        support::Harness run(content::RegisterScenes);
        const std::filesystem::path path = BinaryDataStream::PathOf(GameManager::gameDataKey);
        if (*fixture) {
            std::filesystem::create_directories(path.parent_path());
            std::filesystem::copy_file(std::string(TENFOLD_FIXTURES_DIR) + "/save/" + fixture,
                                       path);
        }
        GameManager::CurrentGameData().keys = 99;  // left over from an earlier scene
        int announced = 0;
        engine::Subscriptions listen;
        listen.Add(GameEvents::OnGameDataLoaded, [&] { ++announced; });
        ASSERT_TRUE(run.Boot("Home"));

        EXPECT_EQ(announced, 1);
        const GameData& data = GameManager::CurrentGameData();
        EXPECT_FALSE(data.isTutorialDone);
        EXPECT_EQ(data.currentTutorialStep, 1);
        EXPECT_EQ(data.level, 1);
        EXPECT_EQ(data.keys, 0);
        EXPECT_EQ(data.numberOfRotation, 1);
        EXPECT_EQ(data.session, run.Clock().UtcMilliseconds());  // set in the first frame
        EXPECT_TRUE(run.Log().Contains("LogLevel"));
        // The manager itself writes nothing at start-up; the home calendar saves its day, and
        // what it writes is the fresh record, never the unreadable file's content.
        if (std::filesystem::exists(path)) {
            const auto written = BinaryDataStream::Read(GameManager::gameDataKey);
            ASSERT_TRUE(written) << "the start-up wrote a readable record";
            EXPECT_FALSE(written->isTutorialDone);
            EXPECT_EQ(written->keys, 0);
        }

        GameManager::OnAddKey(3);
        auto stored = BinaryDataStream::Read(GameManager::gameDataKey);
        ASSERT_TRUE(stored);
        EXPECT_EQ(stored->keys, 3);

        // Still no tutorial done: "Game" starts it from step 1.
        ASSERT_TRUE(run.Engine().LoadScene("Game"));
        run.Step();
        EXPECT_EQ(announced, 2);
        EXPECT_FALSE(GameManager::CurrentGameData().isTutorialDone);
        EXPECT_EQ(GameManager::CurrentGameData().currentTutorialStep, 1);
    }
}

TEST_F(CoreStartup, AnnouncesAtTheEndOfTheFirstFrameWithTheStoredRecord) {
    GameData record = PlayedRecord();
    record.currentScore = 120;
    record.highScore = 500;
    record.keys = 7;
    record.session = 0;
    StoreRecord(record);
    ASSERT_TRUE(h.Boot("Home"));
    EXPECT_EQ(loaded, 1);
    EXPECT_EQ(loadedFrame, 1u);
    ASSERT_EQ(highScores.size(), 1u);
    EXPECT_EQ(highScores[0], std::make_pair(std::int64_t{500}, true));
    EXPECT_EQ(GameManager::CurrentGameData().keys, 7);
    EXPECT_NE(GameManager::CurrentGameData().session, 0);
    EXPECT_FALSE(h.Log().Contains("LogLevel")) << "only a new record logs level 1";
}

// The tune follows the new-best rule; only "Game" switches the board's look.
TEST_F(CoreStartup, TuneByTheNewBestRule) {
    struct Case {
        const char* scene;
        std::int64_t best, current;
        const char* tune;
        int skins;
    };
    const Case cases[] = {
        {"Home", 0, 0, "Background", 0},     {"Game", 0, 0, "Background", 0},
        {"Game", 500, 100, "Background", 0}, {"Home", 500, 500, "BGNewBest", 0},
        {"Game", 500, 500, "BGNewBest", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.scene) + " " + std::to_string(c.best) + "/" +
                     std::to_string(c.current));
        GameData record = PlayedRecord();
        record.highScore = c.best;
        record.currentScore = c.current;
        StoreRecord(record);
        h.Audio().ClearRequests();
        newBestSkins = 0;
        Enter(c.scene);
        EXPECT_TRUE(Played(h, c.tune));
        EXPECT_FALSE(Played(h, c.tune == std::string("Background") ? "BGNewBest" : "Background"));
        EXPECT_EQ(newBestSkins, c.skins);
    }
}

// Leaving during the tutorial: the next start runs it from step 1 and keeps the settings, the
// keys already earned and the rotations beyond the one the tutorial lends (its step-4 piece is
// still in the tray, so that one was not spent).
TEST_F(CoreStartup, RecordLeftInTheTutorialRestartsIt) {
    GameData record;
    record.isTutorialDone = false;
    record.currentTutorialStep = 4;
    record.keys = 9;
    record.currentScore = 50;
    record.numberOfRotation = 3;
    record.gridStatus[12] = true;
    record.shapeData[0] = "Square";
    record.isMusicOn = false;
    record.numberLaterClick = 2;
    StoreRecord(record);
    ASSERT_TRUE(h.Boot("Home"));
    const auto stored = StoredRecord();
    ASSERT_TRUE(stored);
    for (const GameData* data : {&std::as_const(GameManager::CurrentGameData()), &*stored}) {
        EXPECT_EQ(data->currentTutorialStep, 1);
        EXPECT_EQ(data->keys, 9);
        EXPECT_EQ(data->currentScore, 0);
        EXPECT_EQ(data->numberOfRotation, 3);
        EXPECT_FALSE(data->gridStatus[12]);
        EXPECT_FALSE(data->shapeData[0].has_value());
        EXPECT_FALSE(data->isMusicOn);
        EXPECT_EQ(data->numberLaterClick, 2);
    }
}

// Each case: the last gift, then entries into "Game" at local times with the keys each pays.
TEST_F(CoreStartup, DailyKeyGift) {
    struct Entry {
        DateTime at;
        int pays;
    };
    struct Case {
        const char* name;
        DateTime lastReward;
        std::vector<Entry> entries;
    };
    const Case cases[] = {
        {"23 hours apart",
         DateTime::FromCivil(2026, 3, 9, 10),
         {{DateTime::FromCivil(2026, 3, 10, 12), 30}, {DateTime::FromCivil(2026, 3, 11, 11), 0}}},
        {"25 hours later, another day",
         DateTime::FromCivil(2026, 3, 10, 12),
         {{DateTime::FromCivil(2026, 3, 11, 13), 30}, {DateTime::FromCivil(2026, 3, 11, 20), 0}}},
        // Whole dates count: the same day of the month a month later is another day.
        {"same day of the month, a month later",
         DateTime::FromCivil(2026, 3, 10, 12),
         {{DateTime::FromCivil(2026, 4, 10, 12), 30}, {DateTime::FromCivil(2026, 4, 10, 20), 0}}},
        {"same day of the month, a year later",
         DateTime::FromCivil(2026, 3, 10, 12),
         {{DateTime::FromCivil(2027, 3, 10, 9), 30}}},
    };
    // The services answer first: the remote values they apply (a gift of 20 among them) land
    // before the cases, not amid one of their loads.
    Enter("Game");
    ASSERT_TRUE(WaitForServices());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameData record = PlayedRecord();
        record.lastReward = c.lastReward;
        record.isReceived = true;
        record.dailyRewardsKeys = 30;
        record.keys = 5;
        StoreRecord(record);
        std::int64_t keys = 5;
        for (const Entry& e : c.entries) {
            giftAnimations.clear();
            h.Clock().SetLocal(e.at);
            Enter("Game");
            keys += e.pays;
            EXPECT_EQ(GameManager::CurrentGameData().keys, keys) << e.at.ToIsoString();
            EXPECT_EQ(StoredRecord()->keys, keys);
            EXPECT_EQ(giftAnimations, e.pays ? std::vector<int>{e.pays} : std::vector<int>{});
        }
    }
}

TEST_F(CoreStartup, HomeNeverPaysTheGift) {
    GameData record = PlayedRecord();
    record.lastReward = DateTime::FromCivil(2025, 12, 1);
    StoreRecord(record);
    Enter("Home");
    EXPECT_EQ(GameManager::CurrentGameData().keys, 0);
    Enter("Game");
    EXPECT_EQ(GameManager::CurrentGameData().keys, 20);
}

}  // namespace
}  // namespace tenfold::testing
