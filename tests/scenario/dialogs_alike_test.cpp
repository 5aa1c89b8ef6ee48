// Dialogs behave alike on the real "Home" scene: the name popup pops in like the others and says
// why it asks, and a second dialog never opens over the first.

#include <gtest/gtest.h>

#include <string>

#include "content/scenes/register_scenes.h"
#include "core/game_manager.h"
#include "engine/text.h"
#include "tests/support/harness.h"

namespace tenfold::testing {
namespace {

class DialogsAlike : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(h.Boot("Home"));
        h.StepSeconds(1);
    }
    bool Shown(const std::string& path) { return h.Get(path).ActiveInHierarchy(); }
    void Tap(const std::string& path) { h.Tap(h.CentreOf(h.Get(path))); }
    support::Harness h{content::RegisterScenes};
};

TEST_F(DialogsAlike, TheNamePopupPopsInAndSaysWhyItAsks) {
    ASSERT_TRUE(!GameManager::CurrentGameData().userName ||
                GameManager::CurrentGameData().userName->empty());
    Tap("Canvas/LeaderboardButton");
    engine::Node& popup = h.Get("NameInputDialog/NameInputPopup");
    ASSERT_TRUE(popup.ActiveInHierarchy());
    EXPECT_LT(popup.transform.localScale.x, 0.5f);  // still small: it grows in
    h.StepSeconds(0.6);
    EXPECT_FLOAT_EQ(popup.transform.localScale.x, 1);
    const std::string reason = h.Get("NameInputPopup/Reason").GetComponent<engine::Text>()->text;
    EXPECT_NE(reason.find("leaderboard"), std::string::npos);
}

TEST_F(DialogsAlike, TheLeaderboardNeverOpensOverTheCalendar) {
    Tap("Canvas/Checkin/CheckinButton");
    h.StepSeconds(1.5);
    ASSERT_TRUE(Shown("CheckinDialog"));
    Tap("Canvas/LeaderboardButton");  // under the calendar's dim
    h.StepSeconds(1);
    EXPECT_FALSE(Shown("NameInputDialog"));
    EXPECT_FALSE(Shown("LeaderboardDialog"));
    EXPECT_TRUE(Shown("CheckinDialog"));
}

}  // namespace
}  // namespace tenfold::testing
