// The waiting rings of the real "Game" scene turn while something slow is under way: the
// revive's and the two rotation popups' video requests over the simulated network, and the
// leaderboard's list over a document store that has not answered yet.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <ostream>
#include <string>

#include "content/scenes/register_scenes.h"
#include "core/binary_data_stream.h"
#include "core/game_manager.h"
#include "economy/get_rotation_board.h"
#include "economy/more_rotate_controller.h"
#include "online/leadership_controller.h"
#include "services/services.h"
#include "session/revive_manager.h"
#include "tests/scenario/leaderboard_support.h"

namespace tenfold::testing {
namespace {

// A document store still working on every request.
class PendingDocumentStore final : public services::DocumentStore {
public:
    // The callback is dropped without being called, as in the three methods below, so a request
    // neither succeeds nor fails and its caller is left waiting.
    void Query(const std::string&, services::DocumentQuery, ReadDone) override {}
    void Get(const std::string&, const std::string&, ReadDone) override {}
    void Set(const std::string&, services::Document, WriteDone) override {}
    void Delete(const std::string&, const std::string&, WriteDone) override {}
};

// One slow action: start sets it going on a booted scene, and ring is the path of the node that
// has to turn meanwhile.
struct RingCase {
    const char* name;
    std::function<void(support::Harness&)> start;
    const char* ring;
};

// GoogleTest finds this by argument-dependent lookup and prints the case by name in messages,
// where it would otherwise dump the struct's bytes.
void PrintTo(const RingCase& c, std::ostream* os) {
    *os << c.name;
}

const RingCase kRings[] = {
    {"Revive",
     [](support::Harness& h) {
         // Unlike the other cases, the popup is opened first and given a second of game time
         // before its video is requested.
         ReviveManager::instance->OnShowRevivePopup();
         h.StepSeconds(1);
         ReviveManager::instance->OnShowRewardedVideoAds();
     },
     "GameOverView/RequestAdsLoading/Ring"},
    {"FreeKeys",
     [](support::Harness& h) {
         h.Get("RotationBoard").GetComponent<GetRotationBoard>()->OnShowRewardedVideoAds();
     },
     "RotationBoard/RequestAdsFrame/Loading/Ring"},
    {"MoreRotations",
     [](support::Harness& h) {
         h.Get("MoreRotate").GetComponent<MoreRotateController>()->OnShowRewardedVideoAds();
     },
     "MoreRotate/RequestAdsFrame/Loading/Ring"},
    {"Leaderboard",
     [](support::Harness& h) {
         h.Get("Canvas/Leaderboard").GetComponent<LeadershipController>()->OnShowLeadership();
     },
     "Canvas/Leaderboard/LeaderboardDialog/LeaderboardPopup/Loading"},
};

class WaitingRings : public ::testing::TestWithParam<RingCase> {
protected:
    WaitingRings() : h(content::RegisterScenes) {
        // Replaced before the test boots the scene, so the leaderboard's list meets the store that
        // stays silent.
        services::Current().hosted = std::make_unique<DocumentServices>(
            std::make_unique<PendingDocumentStore>(), h.DataDir());
    }
    support::Harness h;
};

TEST_P(WaitingRings, TheRingTurnsAtItsSpeedWhileItShows) {
    GameData record;
    record.isTutorialDone = true;
    record.userName = "Ann";
    ASSERT_TRUE(BinaryDataStream::Save(record, GameManager::gameDataKey));
    ASSERT_TRUE(h.Boot("Game"));
    h.StepSeconds(1);
    GetParam().start(h);
    // One frame passes before the first angle is read, so the measurement starts with the ring
    // already showing.
    h.Step();
    const engine::Node& ring = h.Get(GetParam().ring);
    ASSERT_TRUE(ring.ActiveInHierarchy());
    const float before = ring.transform.localRotation;
    h.Step(12);  // 0.2 s, well before the simulated network answers
    ASSERT_TRUE(ring.ActiveInHierarchy());
    // Adding 360 keeps the difference positive when the angle wraps: from 350 to 30 gives -320 +
    // 360 = 40. That is also the expected turn, 200 degrees a second for 0.2 s; a ring turning the
    // other way would give 320 and fail.
    const float turned = std::fmod(ring.transform.localRotation - before + 360.0f, 360.0f);
    EXPECT_NEAR(turned, 200 * 12 * support::Harness::kFrame, 1.0f);
}

// The case name becomes the end of the test's name, so it must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Rings, WaitingRings, ::testing::ValuesIn(kRings),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tenfold::testing
