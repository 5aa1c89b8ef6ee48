#pragma once
// Vibration: a short pulse the player feels through the device (a phone's motor, a gamepad's
// rumble). Devices without one get NoHaptics.

namespace platform {

enum class HapticPulse {
    Light,   // a piece lands
    Strong,  // lines clear, the game ends
};

class Haptics {
public:
    virtual ~Haptics() = default;
    virtual void Pulse(HapticPulse pulse) = 0;
};

class NoHaptics final : public Haptics {
public:
    void Pulse(HapticPulse) override {}
};

/// How long each pulse lasts, in milliseconds (the same on every device).
int PulseMilliseconds(HapticPulse pulse);

}  // namespace platform
