// Saves that fail: the game goes on from the record in memory, across scene changes, and the
// first save that works again writes it.

#include <fstream>
#include <functional>

#include "tests/scenario/score_support.h"
#include "tests/scenario/stored_game.h"

namespace tenfold::testing {
namespace {

constexpr const char* kPopup = "Canvas/Settings/SettingsDialog/SettingsPopup";

class SaveFailure : public ScoreScenario {
protected:
    static void TapIn(support::Harness& h, std::string_view path) {
        h.Tap(h.CentreOf(h.Get(path)));
    }
    int Lines(std::string_view prefix) {
        int n = 0;
        for (const auto& line : h.Log().Lines()) n += line.text.starts_with(prefix) ? 1 : 0;
        return n;
    }
};

TEST_F(SaveFailure, TheRecordInMemorySurvivesSceneChangesWhileSavesFail) {
    // "saves" is a file: no save can be written, and none can be read.
    std::ofstream(h.DataDir() / "saves") << "not a folder";
    ASSERT_TRUE(h.Boot("Game"));
    TapNode("Canvas/SettingsButton");
    h.StepSeconds(0.6);
    TapNode(std::string(kPopup) + "/MusicButton");
    ASSERT_FALSE(GameManager::CurrentGameData().isMusicOn);

    TapNode(std::string(kPopup) + "/HomeButton");
    h.StepSeconds(0.6);
    ASSERT_EQ(h.Engine().ActiveSceneName(), "Home");
    h.Step(3);
    EXPECT_FALSE(GameManager::CurrentGameData().isMusicOn) << "the switch flipped back";
    GameManager::LoadScene("Game");
    h.StepSeconds(0.3);
    ASSERT_EQ(h.Engine().ActiveSceneName(), "Game");
    EXPECT_FALSE(GameManager::CurrentGameData().isMusicOn);
    EXPECT_TRUE(BinaryDataStream::SaveFailing(GameManager::gameDataKey));
    EXPECT_EQ(Lines("Save file: Error: "), 1) << "once per run of failures";

    // The folder is back: the next save writes what was kept in memory.
    std::filesystem::remove(h.DataDir() / "saves");
    GameManager::OnAddKey(3);
    EXPECT_FALSE(BinaryDataStream::SaveFailing(GameManager::gameDataKey));
    EXPECT_EQ(Lines("Save file: saved again"), 1);
    const auto stored = BinaryDataStream::Read(GameManager::gameDataKey);
    ASSERT_TRUE(stored);
    EXPECT_FALSE(stored->isMusicOn);
    EXPECT_EQ(stored->keys, GameManager::CurrentGameData().keys);
}

// The disk refused a save and then has room again, with no change since: going to the background,
// quitting or changing scene is the last chance to write what only memory holds.
TEST_F(SaveFailure, TheNewestRecordIsWrittenWhenTheGameGoesAwayAfterAFailedSave) {
    struct Case {
        const char* name;
        std::function<void(support::Harness&)> leave;
    };
    const Case cases[] = {
        {"background",
         [](support::Harness& h) {
             h.Engine().NotifyBackground(true);
             h.Step();
         }},
        {"back key",
         [](support::Harness& h) {
             h.Engine().PressBack();
             h.Step();
         }},
        {"scene change",
         [](support::Harness& h) {
             TapIn(h, "Canvas/SettingsButton");
             h.StepSeconds(0.6);
             TapIn(h, std::string(kPopup) + "/HomeButton");
             h.StepSeconds(0.6);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(h.DataDir() / "saves");
        GameData record;
        record.isTutorialDone = true;
        ASSERT_TRUE(StoreGame(record));
        ASSERT_TRUE(h.Boot("Game"));
        h.Step(3);
        std::filesystem::remove_all(h.DataDir() / "saves");
        std::ofstream(h.DataDir() / "saves") << "not a folder";
        TapIn(h, "Canvas/SettingsButton");
        h.StepSeconds(0.6);
        TapIn(h, std::string(kPopup) + "/MusicButton");
        h.StepSeconds(0.6);
        ASSERT_TRUE(BinaryDataStream::SaveFailing(GameManager::gameDataKey));
        TapIn(h, std::string(kPopup) + "/ContinueButton");
        h.StepSeconds(0.6);
        std::filesystem::remove(h.DataDir() / "saves");

        c.leave(h);
        const auto stored = BinaryDataStream::Read(GameManager::gameDataKey);
        ASSERT_TRUE(stored) << "nothing was written";
        EXPECT_FALSE(stored->isMusicOn);
    }
}

}  // namespace
}  // namespace tenfold::testing
