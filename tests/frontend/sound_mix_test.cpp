#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <numbers>
#include <string>
#include <vector>

#include "content/bot/bot.h"
#include "content/sound/limiter.h"
#include "content/sound/mixer.h"
#include "content/sound/sounds.h"
#include "engine/audio.h"
#include "engine/clip.h"

namespace tenfold::content {
namespace {

TEST(PeakLimiter, PassesQuietSoundUntouchedAndHoldsLoudSoundUnderTheCeiling) {
    PeakLimiter limiter(engine::kSampleRate);
    const std::size_t delay = PeakLimiter::kLookAhead - 1;
    auto tone = [](std::size_t n, float level) {
        std::vector<float> s(n);
        for (std::size_t i = 0; i < n; ++i)
            s[i] = level *
                   float(std::sin(2 * std::numbers::pi * 440 * double(i) / engine::kSampleRate));
        return s;
    };
    // Quiet: the same samples, only later.
    const std::vector<float> quiet = tone(engine::kSampleRate / 2, 0.5f);
    std::vector<float> out = quiet;
    limiter.Process(out);
    for (std::size_t i = delay; i < out.size(); ++i) ASSERT_EQ(out[i], quiet[i - delay]) << i;
    // A burst twice full scale straight after: never over the ceiling, yet still loud.
    std::vector<float> burst = tone(engine::kSampleRate / 4, 2.0f);
    limiter.Process(burst);
    float peak = 0;
    for (float v : burst) peak = std::max(peak, std::abs(v));
    EXPECT_LE(peak, PeakLimiter::kCeiling);
    EXPECT_GT(peak, 0.8f * PeakLimiter::kCeiling);
    // A second of quiet later the gain is back to unity.
    std::vector<float> after = tone(engine::kSampleRate, 0.3f);
    limiter.Process(after);
    EXPECT_GT(limiter.Gain(), 0.999f);
}

// A device at another rate (a browser's 48 kHz) hears each clip as long and at the same pitch.
TEST(SoundMixer, PlaysAClipForItsLengthAndAtItsPitchAtAnyOutputRate) {
    engine::Clip tone;
    tone.name = "tone";
    tone.samples.resize(engine::kSampleRate / 2);
    for (std::size_t i = 0; i < tone.samples.size(); ++i)
        tone.samples[i] =
            0.5f * float(std::sin(2 * std::numbers::pi * 440 * double(i) / engine::kSampleRate));
    for (int rate : {engine::kSampleRate, 48000, 22050}) {
        SoundMixer mixer(rate);
        mixer.AddClip(tone);
        mixer.Play(1, "tone", 1.0f, false);
        std::vector<float> out(static_cast<std::size_t>(rate));  // a second: clip, then silence
        mixer.Render(std::span<float>(out));
        EXPECT_FALSE(mixer.IsPlaying(1)) << rate;
        const std::size_t delay = PeakLimiter::kLookAhead - 1;
        std::size_t last = 0, rising = 0;
        for (std::size_t i = delay + 1; i < out.size(); ++i) {
            if (std::abs(out[i]) > 1e-3f) last = i;
            rising += out[i - 1] < 0 && out[i] >= 0 ? 1 : 0;
        }
        EXPECT_NEAR(double(last - delay) / rate, 0.5, 0.002) << rate;
        EXPECT_NEAR(double(rising), 220.0, 2.0) << rate;  // 440 Hz for half a second
    }
}

// The game's players, mixed as the sound device hears them: requests go to the same mixer the
// SDL callback pulls from, and every frame renders its stretch of the 16-bit stream.
class DeviceStream final : public engine::AudioBackend {
public:
    DeviceStream() {
        for (const engine::Clip& clip : SynthesizeAllSounds()) _mixer.AddClip(clip);
    }
    void Play(engine::PlayerId player, std::string_view clip, float volume, bool loop) override {
        ++requested[std::string(clip)];
        _mixer.Play(player, clip, volume, loop);
    }
    void Stop(engine::PlayerId player) override { _mixer.Stop(player); }
    void SetVolume(engine::PlayerId player, float volume) override {
        _mixer.SetVolume(player, volume);
    }
    bool IsPlaying(engine::PlayerId player) const override { return _mixer.IsPlaying(player); }
    void Advance(double seconds) override {
        _due += seconds * engine::kSampleRate;
        const auto n = std::size_t(_due);
        _due -= double(n);
        _buffer.resize(n);
        _mixer.Render(std::span<std::int16_t>(_buffer));
        for (std::int16_t s : _buffer) {
            clipped += s >= 32767 || s <= -32767 ? 1 : 0;
            peak = std::max(peak, std::abs(int(s)));
        }
        samples += n;
    }

    std::map<std::string, int> requested;
    long clipped = 0;
    int peak = 0;
    std::size_t samples = 0;

private:
    SoundMixer _mixer;
    std::vector<std::int16_t> _buffer;
    double _due = 0;
};

TEST(SoundMix, BotGamesWithTheirClearsOverTheMusicNeverClip) {
    const auto dir = std::filesystem::temp_directory_path() /
                     ("tenfold-sound-mix-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    DeviceStream stream;
    // Whole games until five minutes have sounded.
    for (std::uint64_t seed = 1;
         stream.samples < std::size_t(300) * engine::kSampleRate && seed < 40; ++seed)
        bot::PlayBotGame(seed, 0, dir, {.audio = &stream});
    std::filesystem::remove_all(dir);
    EXPECT_GE(stream.samples, std::size_t(300) * engine::kSampleRate);
    // The loud moments were there: the tune, clears, combos, pieces landing.
    EXPECT_GT(stream.requested["Background"], 0);
    EXPECT_GT(stream.requested["Eat1"] + stream.requested["Eat2"] + stream.requested["Eat3"], 50);
    EXPECT_GT(stream.requested["Eat3"], 0);
    EXPECT_GT(stream.requested["Move"], 100);
    EXPECT_EQ(stream.clipped, 0);
    EXPECT_GT(stream.peak, 32767 / 2);  // and the mix is not simply turned down
}

}  // namespace
}  // namespace tenfold::content
