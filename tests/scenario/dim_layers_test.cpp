// Every dialog's dim layer over both real scenes: with the dialog open, a press anywhere a
// button or piece sits lands in the dialog (what is hit first is what is drawn last), so
// nothing under the dim can be tapped and no second dialog opens through it.

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "content/scenes/register_scenes.h"
#include "core/binary_data_stream.h"
#include "core/game_events.h"
#include "core/game_manager.h"
#include "economy/checkin_manager.h"
#include "economy/get_rotation_board.h"
#include "economy/more_rotate_controller.h"
#include "online/leadership_controller.h"
#include "session/game_over_popup.h"
#include "session/revive_manager.h"
#include "session/settings_control.h"
#include "tests/support/harness.h"

namespace tenfold::testing {
namespace {

// What a player can press on each screen while no dialog is open.
const std::vector<std::string> kGameControls = {"Canvas/SettingsButton",
                                                "Keys/GetKeysButton",
                                                "Canvas/CasePanel/CaseButton",
                                                "Canvas/Rotation/MoreRotateButton",
                                                "RotateButton",
                                                "Shapes/Shape1",
                                                "Shapes/FrameStorageShape"};
const std::vector<std::string> kHomeControls = {"Canvas/PlayButton", "Canvas/LeaderboardButton",
                                                "Canvas/Checkin/CheckinButton",
                                                "Canvas/HomeCase/HomeCaseButton"};

using Opener = std::function<void(support::Harness&)>;

template <class T>
T& Component(support::Harness& h, const char* path) {
    return *h.Get(path).GetComponent<T>();
}

struct DimCase {
    const char* name;
    const char* scene;
    Opener open;
    const char* dialog;         // the node holding the dim and what it dims for
    const char* dim = nullptr;  // the dim, when it lives beside the dialog
};

void TapAt(support::Harness& h, const char* path) {
    h.Tap(h.CentreOf(h.Get(path)));
}

// Too soon in the scene for a revive offer: the banner, then the result dialog.
void EndTheGame(support::Harness& h) {
    GameEvents::GameOver();
    h.StepSeconds(2.7);
}

void PrintTo(const DimCase& c, std::ostream* os) {
    *os << c.name;
}

const DimCase kCases[] = {
    {"MoreRotations", "Game",
     [](support::Harness& h) {
         Component<MoreRotateController>(h, "MoreRotate").OnShowGetRotationBoard();
     },
     "MoreRotate"},
    {"FreeKeys", "Game",
     [](support::Harness& h) {
         Component<GetRotationBoard>(h, "RotationBoard").OnShowGetRotationBoard();
     },
     "RotationBoard"},
    {"CaseOpening", "Game", [](support::Harness& h) { TapAt(h, "Canvas/CasePanel/CaseButton"); },
     "Canvas/OpenCase"},
    {"ReviveOffer", "Game", [](support::Harness&) { ReviveManager::instance->OnShowRevivePopup(); },
     "GameOverView/ReviveOffer", "GameOverView/ReviveDim"},
    {"VideoRequest", "Game",
     [](support::Harness& h) {
         ReviveManager::instance->OnShowRevivePopup();
         h.StepSeconds(1);
         ReviveManager::instance->OnShowRewardedVideoAds();
     },
     "GameOverView/RequestAdsFrame"},
    {"Result", "Game", EndTheGame, "GameOverView/GameOverDialog"},
    {"Rating", "Game", [](support::Harness&) { GameEvents::OnShowRatingPopup(); }, "Canvas/Rating"},
    {"Settings", "Game",
     [](support::Harness& h) {
         Component<SettingsControl>(h, "Canvas/Settings").ShowSettingsPopup();
     },
     "Canvas/Settings/SettingsDialog"},
    {"GameLeaderboard", "Game",
     [](support::Harness& h) {
         Component<LeadershipController>(h, "Canvas/Leaderboard").OnShowLeadership();
     },
     "Canvas/Leaderboard"},
    {"Calendar", "Home",
     [](support::Harness& h) {
         Component<CheckinManager>(h, "Canvas/Checkin").OnShowCheckinPopup();
     },
     "Canvas/Checkin/CheckinDialog"},
    {"HomeCaseOpening", "Home",
     [](support::Harness& h) { TapAt(h, "Canvas/HomeCase/HomeCaseButton"); }, "Canvas/OpenCase"},
    {"HomeLeaderboard", "Home",
     [](support::Harness& h) {
         Component<LeadershipController>(h, "Canvas/Leaderboard").OnShowLeadership();
     },
     "Canvas/Leaderboard"},
};

class DimLayers : public ::testing::TestWithParam<DimCase> {
protected:
    DimLayers() : h(content::RegisterScenes) {}
    void Enter(const char* scene) {
        GameData record;
        record.isTutorialDone = true;
        record.isCheckinTutorialCompleted = true;
        record.keys = 30;  // enough for a case
        record.shapeData = {"Shape1", "Shape5", "Shape4", std::nullopt};
        ASSERT_TRUE(BinaryDataStream::Save(record, GameManager::gameDataKey));
        ASSERT_TRUE(h.Boot(scene));
        h.StepSeconds(1);
    }
    support::Harness h;
};

TEST_P(DimLayers, EveryPressOnAControlUnderTheDimLandsInTheDialog) {
    const DimCase& c = GetParam();
    Enter(c.scene);
    const std::vector<std::string>& controls =
        std::string(c.scene) == "Game" ? kGameControls : kHomeControls;
    for (const std::string& path : controls) ASSERT_TRUE(h.Get(path).ActiveInHierarchy()) << path;
    c.open(h);
    h.StepSeconds(0.3);  // early in the pop-ins and before a video answers: the dim is up
    const engine::Node& dialog = h.Get(c.dialog);
    const engine::Node& dim = c.dim ? h.Get(c.dim) : dialog;
    ASSERT_TRUE(dialog.ActiveInHierarchy());
    ASSERT_TRUE(dim.ActiveInHierarchy());
    for (const std::string& path : controls) {
        const engine::Node* hit = h.Engine().HitTest(h.CentreOf(h.Get(path)));
        EXPECT_TRUE(hit && (hit->IsChildOf(dialog) || hit->IsChildOf(dim)))
            << path << " is pressed through the dim: " << (hit ? hit->Path() : "nothing");
    }
}

INSTANTIATE_TEST_SUITE_P(Dims, DimLayers, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The two a player met: the settings over the result, the leaderboard over the calendar.
TEST(DimTaps, NoSecondDialogOpensThroughTheDim) {
    struct Case {
        const char* scene;
        Opener open;
        const char* control;
        const char* secondDialog;
    };
    const Case cases[] = {
        {"Game", EndTheGame, "Canvas/SettingsButton", "Canvas/Settings/SettingsDialog"},
        {"Home",
         [](support::Harness& h) {
             Component<CheckinManager>(h, "Canvas/Checkin").OnShowCheckinPopup();
         },
         "Canvas/LeaderboardButton", "Canvas/Leaderboard/LeaderboardDialog"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        support::Harness h(content::RegisterScenes);
        GameData record;
        record.isTutorialDone = true;
        record.isCheckinTutorialCompleted = true;
        record.userName = "Ann";  // the leaderboard opens its list, not the name entry
        ASSERT_TRUE(BinaryDataStream::Save(record, GameManager::gameDataKey));
        ASSERT_TRUE(h.Boot(c.scene));
        h.StepSeconds(1);
        c.open(h);
        h.StepSeconds(2);
        TapAt(h, c.control);
        h.StepSeconds(1);
        EXPECT_FALSE(h.Get(c.secondDialog).ActiveInHierarchy());
    }
}

}  // namespace
}  // namespace tenfold::testing
