/*
 * Finds the first haptic device that can rumble and plays pulses on it; without one, the caller
 * gets a NoHaptics, not null. The started haptic subsystem passes to SdlHaptics, whose destructor
 * ends it.
 */
#include "frontend/sdl/sdl_haptics.h"

#include <SDL.h>

#include "platform/platform.h"

namespace frontend {
namespace {

class SdlHaptics final : public platform::Haptics {
public:
    explicit SdlHaptics(SDL_Haptic* device) : _device(device) {}
    ~SdlHaptics() override {
        // The device is closed first, as it depends on the subsystem ended next.
        SDL_HapticClose(_device);
        SDL_QuitSubSystem(SDL_INIT_HAPTIC);
    }
    SdlHaptics(const SdlHaptics&) = delete;
    SdlHaptics& operator=(const SdlHaptics&) = delete;

    void Pulse(platform::HapticPulse pulse) override {
        const float strength = pulse == platform::HapticPulse::Light ? 0.35f : 0.8f;
        // The result is ignored: a pulse that fails is just not felt.
        SDL_HapticRumblePlay(_device, strength, Uint32(platform::PulseMilliseconds(pulse)));
    }

private:
    SDL_Haptic* _device;
};

}  // namespace

std::unique_ptr<platform::Haptics> OpenSdlHaptics() {
    if (SDL_InitSubSystem(SDL_INIT_HAPTIC) != 0) return std::make_unique<platform::NoHaptics>();
    for (int i = 0; i < SDL_NumHaptics(); ++i) {
        SDL_Haptic* device = SDL_HapticOpen(i);
        if (!device) continue;
        // SDL_HapticRumblePlay works only on a device whose rumble was initialised, so Pulse
        // relies on this.
        if (SDL_HapticRumbleSupported(device) == SDL_TRUE && SDL_HapticRumbleInit(device) == 0) {
            platform::GetLog().Info(std::string("Haptics: ") + SDL_HapticName(i));
            return std::make_unique<SdlHaptics>(device);
        }
        SDL_HapticClose(device);
    }
    SDL_QuitSubSystem(SDL_INIT_HAPTIC);
    return std::make_unique<platform::NoHaptics>();
}

}  // namespace frontend
