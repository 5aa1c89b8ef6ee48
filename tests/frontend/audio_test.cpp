#include <gtest/gtest.h>

#include "frontend/sdl/mixer_audio.h"
#include "frontend/sdl/sdl_session.h"
#include "headless.h"

namespace frontend {
namespace {

TEST(MixerAudio, PlaysLoopsAndStopsNamedPlayers) {
    testing::UseHeadlessDrivers();
    SdlSession sdl(false, true);
    ASSERT_TRUE(sdl.Ok()) << sdl.Error();
    ASSERT_TRUE(sdl.HasAudio());
    MixerAudio audio;
    ASSERT_TRUE(audio.HasDevice());
    // Asked for while the clips are still being made: held, then started once they exist.
    audio.Play(1, "Background", 1.0f, true);
    EXPECT_TRUE(audio.IsPlaying(1));
    audio.WaitForClips();
    audio.Play(2, "Button", 0.5f, false);
    EXPECT_TRUE(audio.IsPlaying(1));
    EXPECT_TRUE(audio.IsPlaying(2));
    audio.Stop(1);
    EXPECT_FALSE(audio.IsPlaying(1));
    EXPECT_TRUE(audio.IsPlaying(2));
    // Unknown clips and players are ignored.
    audio.Play(3, "NoSuchClip", 1.0f, false);
    EXPECT_FALSE(audio.IsPlaying(3));
    audio.Stop(99);
    audio.SetVolume(2, 0.2f);
    // Many players each get their own channel.
    for (engine::PlayerId p = 10; p < 60; ++p) audio.Play(p, "Score", 1.0f, false);
    EXPECT_TRUE(audio.IsPlaying(59));
    EXPECT_TRUE(audio.IsPlaying(2));
}

TEST(MixerAudio, WithoutAnAudioDeviceEverythingIsSilentAndSafe) {
    testing::UseHeadlessDrivers();
    SdlSession sdl(false, false);  // no audio subsystem
    ASSERT_TRUE(sdl.Ok()) << sdl.Error();
    MixerAudio audio;
    EXPECT_FALSE(audio.HasDevice());
    audio.Play(1, "Background", 1.0f, true);
    EXPECT_FALSE(audio.IsPlaying(1));
    audio.SetVolume(1, 0.5f);
    audio.Stop(1);
}

}  // namespace
}  // namespace frontend
