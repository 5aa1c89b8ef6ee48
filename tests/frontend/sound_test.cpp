/*
 * Checks the synthesized clips as raw sample data: level and silence at the edges, the loop seam,
 * loudness of tunes against effects, brightness, and that no two clips are alike. The fixture
 * synthesizes the whole set once and shares it between its tests, which only read it, mostly by
 * looking names from the sounds lists up in it. Clips are judged by plain measures: peak, largest
 * step between neighbours, RMS level and a spectral energy share. The WAV encoder is tested apart
 * from the fixture, on a small clip built by hand.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <set>

#include "content/sound/sound_names.h"
#include "content/sound/sounds.h"
#include "engine/clip.h"
#include "spectrum.h"

namespace tenfold::content {
namespace {

float Peak(const std::vector<float>& s) {
    float p = 0;
    for (float v : s) p = std::max(p, std::abs(v));
    return p;
}

// The step from the last sample back to the first is not counted, so the loop test can hold the
// seam against this value. Fewer than two samples give 0.
float LargestStep(const std::vector<float>& s) {
    float m = 0;
    for (size_t i = 1; i < s.size(); ++i) m = std::max(m, std::abs(s[i] - s[i - 1]));
    return m;
}

class SoundTest : public ::testing::Test {
protected:
    // Built once for the suite rather than per test, so a test that changed a clip would change it
    // for those after it.
    static void SetUpTestSuite() { clips = new std::vector<engine::Clip>(SynthesizeAllSounds()); }
    static void TearDownTestSuite() {
        delete clips;
        clips = nullptr;
    }
    // The pointer leads into the shared vector and holds until the suite is torn down; an unknown
    // name gives null.
    static const engine::Clip* Find(std::string_view name) {
        for (const engine::Clip& c : *clips)
            if (c.name == name) return &c;
        return nullptr;
    }
    static std::vector<engine::Clip>* clips;
};
std::vector<engine::Clip>* SoundTest::clips = nullptr;

TEST_F(SoundTest, EveryEffectIsShortAndStartsAndEndsInSilence) {
    for (std::string_view name : sounds::kEffects) {
        const engine::Clip* c = Find(name);
        ASSERT_NE(c, nullptr) << name;
        EXPECT_FALSE(c->loops) << name;
        EXPECT_EQ(c->sampleRate, engine::kSampleRate);
        EXPECT_GT(c->Seconds(), 0.03) << name;
        EXPECT_LT(c->Seconds(), 2.5) << name;
        float peak = Peak(c->samples);
        EXPECT_GT(peak, 0.3f) << name;
        EXPECT_LE(peak, 0.95f) << name;
        // No click at either end: the first and last samples are silent and the first and last
        // millisecond ramp rather than jump.
        EXPECT_LT(std::abs(c->samples.front()), 1e-3f) << name;
        EXPECT_LT(std::abs(c->samples.back()), 1e-3f) << name;
        const size_t ms = engine::kSampleRate / 1000;
        std::vector<float> head(c->samples.begin(), c->samples.begin() + ms);
        std::vector<float> tail(c->samples.end() - ms, c->samples.end());
        // The front may rise quickly, up to half the peak within the first millisecond, while the
        // tail must have all but died away.
        EXPECT_LT(Peak(head), 0.5f * peak) << name;
        EXPECT_LT(Peak(tail), 0.1f * peak) << name;
    }
}

TEST_F(SoundTest, TunesLoopWithoutASeam) {
    struct Case {
        std::string_view name;
        int bpm;
        int beats;
    };
    // 32 beats last 19.2 s at 100 bpm and 16 s at 120, both past the ten-second floor below. The
    // expected length multiplies before it divides, so no fraction is lost early.
    for (Case t : {Case{sounds::kBackground, 100, 32}, Case{sounds::kBGNewBest, 120, 32}}) {
        const engine::Clip* c = Find(t.name);
        ASSERT_NE(c, nullptr) << t.name;
        EXPECT_TRUE(c->loops);
        // A whole number of beats, to the sample, so the rhythm carries on over the loop.
        EXPECT_EQ(c->samples.size(), size_t(engine::kSampleRate) * 60 * t.beats / t.bpm) << t.name;
        float peak = Peak(c->samples);
        EXPECT_GT(peak, 0.3f);
        EXPECT_LE(peak, 0.95f);
        // Going from the last sample back to the first is no bigger a step than the tune's own.
        float seam = std::abs(c->samples.front() - c->samples.back());
        EXPECT_LE(seam, LargestStep(c->samples)) << t.name;
        EXPECT_LT(std::abs(c->samples.front()), 0.02f) << t.name;
        EXPECT_GT(c->Seconds(), 10.0) << t.name;
    }
}

// Takes 10 log10 of the mean square, which equals 20 log10 of the RMS: a full-scale sine has mean
// square 0.5, about -3 dB. The 1e-12 floor keeps silence, or an empty clip, at -120 dB instead of
// minus infinity.
double RmsDbfs(const std::vector<float>& s) {
    double sum = 0;
    for (float v : s) sum += double(v) * v;
    return 10 * std::log10(std::max(sum / double(std::max<size_t>(1, s.size())), 1e-12));
}

// The music sits 6 to 8 dB under the effects (RMS), so a clear is never masked by the tune.
TEST_F(SoundTest, TheMusicSitsSixToEightDecibelsUnderTheEffects) {
    // The 6 to 8 dB window is measured against this one effect; the median of all effects only has
    // to clear a looser 4 dB.
    const double eat = RmsDbfs(Find(sounds::kEat1)->samples);
    std::vector<double> effects;
    for (std::string_view name : sounds::kEffects) effects.push_back(RmsDbfs(Find(name)->samples));
    std::sort(effects.begin(), effects.end());
    // With an even number of effects this picks the upper of the two middle levels.
    const double typical = effects[effects.size() / 2];
    for (std::string_view tune : sounds::kTunes) {
        const double music = RmsDbfs(Find(tune)->samples);
        EXPECT_GE(eat - music, 6.0) << tune;
        EXPECT_LE(eat - music, 8.0) << tune;
        EXPECT_GE(typical - music, 4.0) << tune << " against the median effect";
    }
}

// A struck, bright front: casual games' effects put a few percent of their energy above 8 kHz.
// Under 2% an effect sounds as if heard through a wall; past 10% it turns to hiss.
TEST_F(SoundTest, EveryEffectHasAFewPercentOfItsEnergyAbove8kHz) {
    for (std::string_view name : sounds::kEffects) {
        const engine::Clip* c = Find(name);
        ASSERT_NE(c, nullptr) << name;
        const double share = frontend::testing::EnergyShareAbove(c->samples, c->sampleRate, 8000);
        EXPECT_GE(share, 0.02) << name;
        EXPECT_LE(share, 0.10) << name;
    }
}

TEST_F(SoundTest, EveryClipIsItsOwnSound) {
    ASSERT_EQ(clips->size(), sounds::kEffects.size() + sounds::kTunes.size());
    std::set<std::string> names;
    for (const engine::Clip& c : *clips) names.insert(c.name);
    EXPECT_EQ(names.size(), clips->size());
    for (size_t i = 0; i < clips->size(); ++i)
        for (size_t j = i + 1; j < clips->size(); ++j) {
            const auto &a = (*clips)[i].samples, &b = (*clips)[j].samples;
            // Sizes are compared first because std::equal reads as many samples from b as a holds.
            bool same = a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin());
            EXPECT_FALSE(same) << (*clips)[i].name << " sounds like " << (*clips)[j].name;
        }
    // An unknown name gives a clip without samples.
    EXPECT_TRUE(SynthesizeSound("NoSuchSound").samples.empty());
}

TEST(Wav, HeaderAndSamplesRoundTrip) {
    engine::Clip clip;
    clip.name = "t";
    clip.samples = {0.0f, 0.5f, -0.5f, 1.0f, -1.0f, 2.0f};  // 2.0 clamps
    std::vector<std::uint8_t> wav = EncodeWav(clip);
    // A 44-byte header and two bytes per sample, 56 bytes here. Asserted, since the reads below
    // index straight into the buffer.
    ASSERT_EQ(wav.size(), 44 + clip.samples.size() * 2);
    EXPECT_EQ(std::memcmp(wav.data(), "RIFF", 4), 0);
    EXPECT_EQ(std::memcmp(wav.data() + 8, "WAVEfmt ", 8), 0);
    auto u32 = [&](size_t at) {
        return std::uint32_t(wav[at]) | wav[at + 1] << 8 | wav[at + 2] << 16 |
               std::uint32_t(wav[at + 3]) << 24;
    };
    EXPECT_EQ(u32(4), wav.size() - 8);
    EXPECT_EQ(u32(24), std::uint32_t(engine::kSampleRate));
    EXPECT_EQ(u32(40), clip.samples.size() * 2);
    // The cast brings the sign back: bytes 00 C0 join to 49152, which becomes -16384.
    auto sample = [&](size_t i) { return std::int16_t(wav[44 + 2 * i] | wav[45 + 2 * i] << 8); };
    EXPECT_EQ(sample(0), 0);
    // Full scale is 32767, so 0.5 comes to 16383.5 and must be rounded; truncating would give
    // 16383.
    EXPECT_EQ(sample(1), 16384);
    EXPECT_EQ(sample(2), -16384);
    EXPECT_EQ(sample(3), 32767);
    EXPECT_EQ(sample(4), -32767);
    EXPECT_EQ(sample(5), 32767);
}

}  // namespace
}  // namespace tenfold::content
