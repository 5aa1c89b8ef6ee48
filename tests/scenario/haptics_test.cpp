// The game's vibration on the real "Game" scene: which pulses a landing, a clear and the game's
// end ask the device for, and none with the sound switched off or the app in the background.

#include "platform/haptics.h"

#include <memory>

#include "tests/scenario/game_over_support.h"

namespace tenfold::testing {
namespace {

using platform::HapticPulse;

class RecordingHaptics final : public platform::Haptics {
public:
    explicit RecordingHaptics(std::vector<HapticPulse>& pulses) : _pulses(pulses) {}
    void Pulse(HapticPulse pulse) override { _pulses.push_back(pulse); }

private:
    std::vector<HapticPulse>& _pulses;
};

class HapticsScenario : public GameOverScenario {
protected:
    void SetUp() override {
        GameOverScenario::SetUp();
        GoOffline();  // the game's end shows its result without a revive offer
        platform::Current().haptics = std::make_unique<RecordingHaptics>(pulses);
    }
    std::vector<HapticPulse> pulses;
};

std::vector<int> FirstRowButOne() {
    std::vector<int> cells;
    for (int i = 1; i <= 9; ++i) cells.push_back(i);
    return cells;
}

TEST_F(HapticsScenario, ALandingIsLightAClearAndTheGameOverAreStrong) {
    Start(Record(FirstRowButOne(), {"Shape1", "Shape1", "Shape1"}));
    DropAt(0, 55);
    EXPECT_EQ(pulses, (std::vector<HapticPulse>{HapticPulse::Light}));
    pulses.clear();
    DropAt(1, 0);  // completes row 0
    EXPECT_EQ(pulses, (std::vector<HapticPulse>{HapticPulse::Light, HapticPulse::Strong}));
}

TEST_F(HapticsScenario, TheGameOverIsStrong) {
    EndAfter(Crowded(), 0);
    h.StepSeconds(1.5);
    ASSERT_EQ(gameOvers, 1);
    EXPECT_EQ(pulses, (std::vector<HapticPulse>{HapticPulse::Light, HapticPulse::Strong}));
}

TEST_F(HapticsScenario, NothingWithTheSoundOff) {
    GameData record = Crowded();
    record.isSoundOn = false;
    EndAfter(record, 0);
    h.StepSeconds(1.5);
    ASSERT_EQ(gameOvers, 1);
    EXPECT_TRUE(pulses.empty());
}

// No drop lands in the background (the game pauses), but a game's end found after the last
// drop's animation can arrive just after the app left the screen.
TEST_F(HapticsScenario, NothingWhileInTheBackground) {
    Start(Record({}, {"Shape1", "Shape1", "Shape1"}));
    h.Engine().NotifyBackground(true);
    h.Step();
    GameEvents::GameOver();
    EXPECT_TRUE(pulses.empty());
    h.Engine().NotifyBackground(false);
    h.Step();
    GameEvents::GameOver();
    EXPECT_EQ(pulses, (std::vector<HapticPulse>{HapticPulse::Strong}));
}

}  // namespace
}  // namespace tenfold::testing
