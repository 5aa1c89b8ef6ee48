// The game's effects and its two tunes, composed and synthesised in code.

#include "content/sound/sounds.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstring>
#include <thread>

#include "content/sound/sound_names.h"
#include "content/sound/synth.h"
#include "engine/clip.h"

namespace tenfold::content {

namespace {

using synth::MidiHz;
using synth::Partial;
using synth::Track;

// Instruments as sets of partials.
constexpr std::array<Partial, 4> kBell = {
    {{1, 1, 0.6}, {2.0, 0.4, 0.25}, {3.0, 0.18, 0.12}, {4.2, 0.1, 0.06}}};
constexpr std::array<Partial, 3> kMarimba = {{{1, 1, 0.22}, {3.93, 0.3, 0.035}, {9.8, 0.06, 0.01}}};
constexpr std::array<Partial, 4> kEPiano = {
    {{1, 1, 1.1}, {2, 0.3, 0.45}, {3, 0.1, 0.25}, {7, 0.05, 0.05}}};
constexpr std::array<Partial, 3> kBass = {{{1, 1, 0.6}, {2, 0.45, 0.35}, {3, 0.15, 0.2}}};
constexpr std::array<Partial, 6> kBrass = {
    {{1, 1, 1.6}, {2, 0.55, 1.3}, {3, 0.36, 1.0}, {4, 0.22, 0.8}, {5, 0.16, 0.6}, {6, 0.1, 0.5}}};
constexpr std::array<Partial, 3> kSoft = {{{1, 1, 1.2}, {3, 0.11, 0.9}, {5, 0.04, 0.7}}};
constexpr std::array<Partial, 3> kLead = {{{1, 1, 0.9}, {2, 0.2, 0.6}, {3, 0.12, 0.4}}};

// The tunes sit this far under the effects' loudness, so a clear or a reward is never masked.
constexpr double kMusicRmsDbfs = -22.0;

// Takes 10 * log10 of the mean square, which equals 20 * log10 of the RMS: a constant 0.1 has mean
// square 0.01 and gives -20. The 1e-12 floor keeps silence away from log10(0) and yields the same
// -120 as an empty input.
double RmsDbfs(const std::vector<float>& s) {
    double sum = 0;
    for (float v : s) sum += double(v) * v;
    return s.empty() ? -120.0 : 10 * std::log10(std::max(sum / double(s.size()), 1e-12));
}

// Last step of every maker. Finish has to run while the track still owns its samples, because they
// are then moved into the clip and the track is spent. Tunes pass 0.0 where effects pass 0.012,
// and carry the loop flag on to the clip.
engine::Clip Done(std::string_view name, Track& t, float peak, bool loops) {
    synth::Finish(t, peak, loops ? 0.0 : 0.012);
    engine::Clip clip;
    clip.name = std::string(name);
    clip.samples = std::move(t.Samples());
    clip.loops = loops;
    return clip;
}

// A tune at the music's loudness.
engine::Clip Quieter(engine::Clip clip) {
    // The gain makes up the distance to the target, whatever level Done left: a tune at -16 dBFS
    // is scaled by 10^(-6/20), about 0.5, and one at -28 by about 2. A silent tune gets a huge
    // gain but stays zero.
    const float gain = float(std::pow(10.0, (kMusicRmsDbfs - RmsDbfs(clip.samples)) / 20));
    for (float& v : clip.samples) v *= gain;
    return clip;
}

// --- effects
// ------------------------------------------------------------------------------

engine::Clip Button() {
    Track t(0.12, false);
    synth::Glide(t, 0, 1500, 900, 0.012, 0.1, 0.8f, 0.03);
    synth::Note(t, 0, 1800, 0.06, 0.2f, kMarimba, 0.001, 0.01);
    synth::Tick(t, 0, 0.5f, 1);
    return Done(sounds::kButton, t, 0.6f, false);
}

engine::Clip Move() {
    Track t(0.24, false);
    synth::Glide(t, 0, 320, 150, 0.03, 0.2, 1.0f,
                 0.06);  // the thump of the landing block
    // A4, 440 Hz, entering 2 ms behind the thump.
    synth::Note(t, 0.002, MidiHz(69), 0.18, 0.35f, kMarimba, 0.001, 0.03);
    synth::Noise(t, 0, 0.03, 0.5f, 0.006, 1800, 0.9, 7);
    synth::Tick(t, 0.001, 0.75f, 2);
    return Done(sounds::kMove, t, 0.75f, false);
}

engine::Clip MoveBack() {
    Track t(0.3, false);
    synth::Glide(t, 0, 720, 330, 0.08, 0.26, 0.8f, 0.12, 0.006);
    // Both ends of this glide are 1.5 times those of the first (1080 / 720 and 495 / 330), so it
    // shadows it a fifth higher, quieter and 30 ms late.
    synth::Glide(t, 0.03, 1080, 495, 0.08, 0.22, 0.25f, 0.1, 0.006);
    synth::Tick(t, 0.002, 0.6f, 3);
    return Done(sounds::kMoveBack, t, 0.6f, false);
}

// A bell arpeggio: the notes one after another, each ringing on, with a sparkle on top.
void Arpeggio(Track& t, std::initializer_list<int> notes, double step, double ring, float level) {
    // The caller's track must have room for the last note, which starts at (count - 1) * step and
    // lasts ring seconds. Eat1 needs 2 * 0.06 + 0.6 = 0.72 s and has 0.75.
    double at = 0;
    for (int m : notes) {
        synth::Note(t, at, MidiHz(m), ring, level, kBell, 0.003, 0.08);
        // Twelve semitones up doubles the frequency; this octave lasts half as long and is much
        // quieter, so it brightens the start of the note without sounding as a second voice.
        synth::Note(t, at, MidiHz(m + 12), ring * 0.5, level * 0.18f, kBell, 0.003, 0.05);
        // The note number doubles as the seed, so different notes get different ticks.
        synth::Tick(t, at, level * 0.8f, std::uint32_t(m));
        at += step;
    }
}

engine::Clip Eat1() {
    Track t(0.75, false);
    Arpeggio(t, {84, 88, 91}, 0.06, 0.6, 0.5f);  // C6 E6 G6
    synth::Noise(t, 0, 0.5, 0.55f, 0.15, 11000, 1.0, 11);
    return Done(sounds::kEat1, t, 0.8f, false);
}

engine::Clip Eat2() {
    Track t(0.9, false);
    // The three Eat sounds climb together: three, four, then five notes, with steps of 0.06, 0.055
    // and 0.045 s and peaks of 0.8, 0.85 and 0.9. Keep that order when tuning one of them.
    Arpeggio(t, {86, 90, 93, 98}, 0.055, 0.65, 0.45f);  // D6 F#6 A6 D7
    // D4, two octaves below the arpeggio's first note, gives the chord a floor.
    synth::Note(t, 0, MidiHz(62), 0.6, 0.25f, kEPiano, 0.004, 0.1);
    synth::Noise(t, 0, 0.6, 0.55f, 0.2, 11500, 1.0, 12);
    return Done(sounds::kEat2, t, 0.85f, false);
}

engine::Clip Eat3() {
    Track t(1.1, false);
    Arpeggio(t, {88, 92, 95, 100, 104}, 0.045, 0.75, 0.42f);  // E6 G#6 B6 E7 G#7
    // E3 and E4, the arpeggio's root three and two octaves down.
    synth::Note(t, 0, MidiHz(52), 0.8, 0.3f, kEPiano, 0.004, 0.15);
    synth::Note(t, 0, MidiHz(64), 0.8, 0.2f, kEPiano, 0.004, 0.15);
    synth::Glide(t, 0, 90, 45, 0.05, 0.3, 0.5f, 0.1);  // a soft boom under it
    synth::Noise(t, 0, 0.9, 0.55f, 0.3, 12000, 1.0, 13);
    return Done(sounds::kEat3, t, 0.9f, false);
}

engine::Clip GameOver() {
    Track t(1.7, false);
    const std::array<int, 3> fall = {67, 63, 60};  // G4 Eb4 C4: a gentle sigh in minor
    for (size_t i = 0; i < fall.size(); ++i) {
        // Notes start 0.3 s apart and the first two last 0.34 s, so each overlaps the next by 40
        // ms and the fall sounds joined. The closing note is held longer.
        double at = i * 0.3, len = i + 1 == fall.size() ? 1.3 : 0.34;
        synth::Note(t, at, MidiHz(fall[i]), len, 0.5f, kSoft, 0.015, 0.12);
        synth::Note(t, at, MidiHz(fall[i] - 12), len, 0.25f, kSoft, 0.015, 0.12);
        synth::Tick(t, at, 0.3f, std::uint32_t(50 + i), 0.004);
        synth::Noise(t, at, len, 0.4f, 0.25, 10500, 0.8, std::uint32_t(55 + i));  // breath
    }
    // C3 and, on the next line, G3 enter at 0.6 s, exactly with the third falling note, and fill
    // out the final C.
    synth::Note(t, 0.6, MidiHz(48), 1.05, 0.3f, kBass, 0.02, 0.2);
    synth::Note(t, 0.6, MidiHz(55), 1.05, 0.18f, kSoft, 0.03, 0.2);
    return Done(sounds::kGameOver, t, 0.8f, false);
}

engine::Clip Handsclap() {
    Track t(1.6, false);
    // A few people clapping slightly out of step, fading out.
    std::uint32_t seed = 21;
    for (int person = 0; person < 3; ++person) {
        // Periods of 0.17, 0.183 and 0.196 s with starts of 0, 0.031 and 0.062 s make the three
        // clappers drift against each other instead of landing together.
        double period = 0.17 + person * 0.013, at = person * 0.031;
        for (int k = 0; at < 1.3; ++k, at += period) {
            // Reaches zero only at 1.45 s, beyond the loop's limit of 1.3 s, so the level stays
            // positive; the quietest possible clap is near 0.06.
            float level = 0.6f * float(1.0 - at / 1.45);
            // Each person has a base pitch 350 Hz above the previous one, and the claps cycle
            // through offsets of 0, 80 and 160 Hz so that repeats differ.
            double centre = 1100 + person * 350 + (k % 3) * 80;
            for (int burst = 0; burst < 3; ++burst)  // a clap is a few tiny bursts in 10 ms
                synth::Noise(t, at + burst * 0.004, 0.012, level * 0.6f, 0.004, centre, 1.1,
                             seed++);
            // The longer tail starts at 12 ms, when the third burst is still sounding. Advancing
            // the seed on every call gives each burst and tail its own noise.
            synth::Noise(t, at + 0.012, 0.12, level, 0.025, centre, 0.9, seed++);
        }
    }
    return Done(sounds::kHandsclap, t, 0.85f, false);
}

engine::Clip Score() {
    Track t(0.09, false);
    synth::Note(t, 0, MidiHz(96), 0.08, 0.7f, kMarimba, 0.003, 0.02);  // C7
    // Seven semitones above the C7, a fifth, shorter and quieter than it.
    synth::Note(t, 0, MidiHz(103), 0.05, 0.2f, kMarimba, 0.003, 0.015);
    synth::Tick(t, 0, 0.3f, 61);
    return Done(sounds::kScore, t, 0.6f, false);
}

engine::Clip Reward() {
    Track t(1.3, false);
    const std::array<int, 7> up = {72, 76, 79, 84, 88, 91, 96};  // C major sweep to C7
    // The seventh note starts at 6 * 0.045 = 0.27 s. The chord below waits until 0.36 s, eight
    // steps in, which leaves a one-step breath before it lands.
    for (size_t i = 0; i < up.size(); ++i)
        synth::Note(t, i * 0.045, MidiHz(up[i]), 0.5, 0.35f, kBell, 0.003, 0.08);
    for (size_t i = 0; i < up.size(); ++i) synth::Tick(t, i * 0.045, 0.3f, std::uint32_t(70 + i));
    synth::Tick(t, 0.36, 0.4f, 77);
    // Repeats the sweep's top four notes as a chord; it ends at 0.36 + 0.9 = 1.26 s, inside the
    // 1.3 s track.
    for (int m : {84, 88, 91, 96}) synth::Note(t, 0.36, MidiHz(m), 0.9, 0.25f, kBell, 0.004, 0.2);
    synth::Note(t, 0.36, MidiHz(48), 0.9, 0.35f, kEPiano, 0.005, 0.2);
    synth::Noise(t, 0.3, 0.9, 0.45f, 0.3, 11500, 1.0, 31);
    return Done(sounds::kReward, t, 0.85f, false);
}

engine::Clip Reward2() {
    Track t(1.5, false);
    // A short brass fanfare: G4 C5 E5, then a held C major chord.
    const std::array<int, 3> lead = {67, 72, 76};
    // Each note lasts 0.13 s against a step of 0.11 s, so they overlap slightly. The chord at 0.33
    // s falls where a fourth step would, so a new step value means moving everything that starts
    // at 0.33.
    for (size_t i = 0; i < lead.size(); ++i)
        synth::Note(t, i * 0.11, MidiHz(lead[i]), 0.13, 0.4f, kBrass, 0.012, 0.03);
    for (size_t i = 0; i < lead.size(); ++i) synth::Tick(t, i * 0.11, 0.35f, std::uint32_t(80 + i));
    synth::Tick(t, 0.33, 0.5f, 83, 0.004);
    for (int m : {60, 67, 72, 76, 79})
        synth::Note(t, 0.33, MidiHz(m), 1.05, 0.22f, kBrass, 0.02, 0.35);
    for (int m : {84, 88, 91}) synth::Note(t, 0.33, MidiHz(m), 0.9, 0.12f, kBell, 0.003, 0.2);
    synth::Glide(t, 0.33, 110, 55, 0.04, 0.3, 0.45f, 0.1);
    synth::Noise(t, 0.33, 0.8, 0.6f, 0.25, 11000, 1.0, 41);
    return Done(sounds::kReward2, t, 0.9f, false);
}

// --- tunes
// --------------------------------------------------------------------------------

struct Melody {
    // Start and length are counted in beats from the beginning of the tune, not of the bar, so the
    // tempo can change without touching the notes.
    double beat;
    int midi;
    double beats;
};

struct Song {
    int bpm;
    int bars;
    std::array<std::array<int, 3>, 8> chords;  // one triad per bar
    std::vector<Melody> melody;
};

// Notes are cut at the loop's end with a short release, so every voice reaches zero there and the
// loop restarts on silence: no seam.
double Clamp(double start, double length, double loopEnd) {
    // The start must lie before the loop's end, or the result is zero or negative. In BGNewBest
    // the last arpeggio note starts at 15.875 s and asks for 0.25 s, but only 0.125 s remain
    // before 16.
    return std::min(length, loopEnd - start);
}

engine::Clip Background() {
    const double beat = 60.0 / 100;  // 100 BPM: 26460 samples a beat
    const int bars = 8;
    // 8 bars * 4 beats * 0.6 s = 19.2 s, a whole 846720 samples at 44.1 kHz, so the loop length
    // needs no rounding that would shift the beat.
    const double end = bars * 4 * beat;
    Track t(end, true);
    const std::array<std::array<int, 3>, 8> chords = {{{60, 64, 67},
                                                       {57, 60, 64},
                                                       {53, 57, 60},
                                                       {55, 59, 62},  // C Am F G
                                                       {60, 64, 67},
                                                       {57, 60, 64},
                                                       {62, 65, 69},
                                                       {55, 59, 62}}};  // C Am Dm G
    // The last note ends by beat 31.5 of 32, leaving a short rest before the tune comes round
    // again.
    const std::vector<Melody> melody = {
        {0, 76, 1},    {1, 79, 1},      {2, 81, 0.5},  {2.5, 79, 1.5},  {4, 76, 1},  {5, 72, 1},
        {6, 74, 1},    {7, 76, 1},      {8, 81, 1.5},  {9.5, 79, 0.5},  {10, 77, 1}, {11, 76, 1},
        {12, 74, 2},   {14, 67, 1},     {15, 71, 1},   {16, 76, 1},     {17, 79, 1}, {18, 84, 1},
        {19, 83, 0.5}, {19.5, 81, 0.5}, {20, 79, 1.5}, {21.5, 76, 0.5}, {22, 74, 1}, {23, 72, 1},
        {24, 74, 1},   {25, 77, 1},     {26, 81, 1},   {27, 79, 1},     {28, 71, 1}, {29, 74, 1},
        {30, 79, 1.5}};
    for (int bar = 0; bar < bars; ++bar) {
        double at = bar * 4 * beat;
        for (double hit : {0.0, 2.0, 3.5}) {  // soft e-piano on a lazy rhythm
            // The hit at 3.5 has only half a beat left in its bar, so it stops there and does not
            // blur into the next chord.
            double len = Clamp(at + hit * beat, (hit == 3.5 ? 0.5 : 1.9) * beat, end);
            for (int m : chords[bar])
                synth::Note(t, at + hit * beat, MidiHz(m), len, 0.12f, kEPiano, 0.006, 0.06);
        }
        // Moves the chord's first note into the octave 36 to 47: 57 % 12 + 36 = 45, an A. This
        // relies on each triad listing its root first.
        int root = chords[bar][0] % 12 + 36;
        for (double hit : {0.0, 1.5, 2.0, 3.0})
            synth::Note(t, at + hit * beat, MidiHz(root + (hit == 1.5 ? 12 : 0)),
                        Clamp(at + hit * beat, 0.9 * beat, end), 0.32f, kBass, 0.008, 0.05);
        // Off-beats are the louder ones. Seeds run from 100 to 163 without repeats, and the last
        // hit ends at 18.96 s, so no Clamp is needed.
        for (int k = 0; k < 8; ++k)  // shaker on the eighths
            synth::Noise(t, at + k * beat / 2, 0.06, k % 2 ? 0.05f : 0.03f, 0.02, 7500, 1.4,
                         std::uint32_t(100 + bar * 8 + k));
    }
    // Notes sound for 95% of their written length: one beat is 0.57 s of 0.6, and the gap
    // separates repeated pitches.
    for (const Melody& m : melody)
        synth::Note(t, m.beat * beat, MidiHz(m.midi),
                    Clamp(m.beat * beat, m.beats * beat * 0.95, end), 0.3f, kMarimba, 0.003, 0.05);
    // The order matters: loudness has to be measured on the finished samples.
    return Quieter(Done(sounds::kBackground, t, 0.75f, true));
}

engine::Clip BGNewBest() {
    const double beat = 60.0 / 120;  // 120 BPM: 22050 samples a beat
    const int bars = 8;
    // 8 * 4 * 0.5 = 16 s, or 705600 samples, again a whole number.
    const double end = bars * 4 * beat;
    Track t(end, true);
    const std::array<std::array<int, 3>, 8> chords = {{{65, 69, 72},
                                                       {62, 65, 69},
                                                       {58, 62, 65},
                                                       {60, 64, 67},  // F Dm Bb C
                                                       {65, 69, 72},
                                                       {62, 65, 69},
                                                       {58, 62, 65},
                                                       {60, 64, 67}}};
    const std::vector<Melody> melody = {
        {0, 81, 1},    {1, 84, 1},      {2, 81, 0.5}, {2.5, 79, 0.5}, {3, 77, 1},
        {4, 74, 1},    {5, 77, 1},      {6, 81, 2},   {8, 82, 1},     {9, 81, 1},
        {10, 79, 1},   {11, 77, 1},     {12, 76, 1},  {13, 79, 1},    {14, 84, 2},
        {16, 81, 1},   {17, 84, 1},     {18, 89, 1},  {19, 88, 0.5},  {19.5, 86, 0.5},
        {20, 84, 1.5}, {21.5, 81, 0.5}, {22, 77, 2},  {24, 86, 1},    {25, 84, 1},
        {26, 82, 1},   {27, 81, 1},     {28, 79, 1},  {29, 81, 0.5},  {29.5, 82, 0.5},
        {30, 84, 1.5}};
    for (int bar = 0; bar < bars; ++bar) {
        double at = bar * 4 * beat;
        const auto& chord = chords[bar];
        for (int k = 0; k < 16; ++k) {  // sparkling sixteenth arpeggio over the chord
            static constexpr std::array<int, 8> pattern = {0, 1, 2, 3, 2, 1, 3, 1};
            int step = pattern[k % 8];
            // Steps 0 to 2 pick a note of the triad and step 3 is its root an octave up. For the F
            // chord the pattern gives 65, 69, 72, 77, 72, 69, 77, 69, and all of it is played
            // twelve semitones higher, clear of the e-piano.
            int m = step == 3 ? chord[0] + 12 : chord[step];
            // Sixteenths are 0.125 s apart and last twice that, so neighbouring notes ring into
            // each other.
            double s = at + k * beat / 4;
            synth::Note(t, s, MidiHz(m + 12), Clamp(s, beat * 0.5, end), 0.1f, kBell, 0.002, 0.03);
        }
        for (double hit : {0.0, 1.5, 3.0})
            for (int m : chord)
                synth::Note(t, at + hit * beat, MidiHz(m), Clamp(at + hit * beat, 0.9 * beat, end),
                            0.09f, kEPiano, 0.005, 0.05);
        int root = chord[0] % 12 + 36;
        // Eighths alternate between the root and its octave; 0.45 of a beat in a slot of 0.5
        // leaves a 25 ms gap that keeps the bass crisp.
        for (int k = 0; k < 8; ++k)
            synth::Note(t, at + k * beat / 2, MidiHz(root + (k % 2 ? 12 : 0)),
                        Clamp(at + k * beat / 2, 0.45 * beat, end), 0.3f, kBass, 0.004, 0.03);
        for (int k = 0; k < 4; ++k) {
            double s = at + k * beat;
            synth::Glide(t, s, 140, 48, 0.025, Clamp(s, 0.25, end), 0.55f,
                         0.09);  // kick
            // Beats two and four carry an extra noise hit on top of the kick, the usual backbeat.
            if (k % 2 == 1)
                synth::Noise(t, s, Clamp(s, 0.14, end), 0.22f, 0.035, 1600, 0.8,
                             std::uint32_t(300 + bar * 4 + k));
            // Falls halfway between kicks. Its seeds start at 400, apart from the backbeat's 300
            // to 331.
            synth::Noise(t, s + beat / 2, 0.05, 0.05f, 0.015, 8000, 1.4,
                         std::uint32_t(400 + bar * 4 + k));
        }
    }
    for (const Melody& m : melody)
        synth::Note(t, m.beat * beat, MidiHz(m.midi),
                    Clamp(m.beat * beat, m.beats * beat * 0.9, end), 0.24f, kLead, 0.008, 0.05);
    return Quieter(Done(sounds::kBGNewBest, t, 0.75f, true));
}

engine::Clip PickUp() {
    Track t(0.1, false);
    // Rises in pitch where Park's glide falls, so lifting and setting down sound like opposites.
    synth::Glide(t, 0, 420, 760, 0.03, 0.08, 0.6f, 0.04);  // a small lift
    synth::Note(t, 0.01, MidiHz(79), 0.06, 0.25f, kMarimba, 0.001, 0.02);
    synth::Tick(t, 0.01, 0.35f, 91);
    return Done(sounds::kPickUp, t, 0.55f, false);
}

engine::Clip Park() {
    Track t(0.22, false);
    synth::Glide(t, 0, 300, 190, 0.03, 0.16, 0.8f, 0.05);  // set down softly
    synth::Note(t, 0.03, MidiHz(76), 0.15, 0.3f, kBell, 0.002, 0.05);
    synth::Tick(t, 0, 0.55f, 92);
    return Done(sounds::kPark, t, 0.6f, false);
}

engine::Clip Turn() {
    Track t(0.16, false);
    synth::Noise(t, 0, 0.14, 0.5f, 0.05, 2600, 1.4, 41);  // a swish
    synth::Glide(t, 0, 640, 980, 0.04, 0.12, 0.4f, 0.05);
    synth::Tick(t, 0, 0.3f, 93);
    return Done(sounds::kTurn, t, 0.55f, false);
}

engine::Clip Claim() {
    Track t(0.5, false);
    // Two notes a fifth apart; the second ends at 0.07 + 0.4 = 0.47 s, within the 0.5 s track.
    Arpeggio(t, {88, 95}, 0.07, 0.4, 0.5f);  // E6 B6: a coin
    synth::Noise(t, 0, 0.3, 0.5f, 0.1, 11000, 1.0, 42);
    return Done(sounds::kClaim, t, 0.75f, false);
}

engine::Clip Locked() {
    Track t(0.2, false);
    // Two low, dull knocks: nothing happens here.
    for (double at : {0.0, 0.08}) {
        synth::Note(t, at, MidiHz(45), 0.09, 0.5f, kSoft, 0.002, 0.04);
        // The sum is converted after the multiplication, so the two knocks get the seeds 94 and
        // 102.
        synth::Tick(t, at, 0.45f, std::uint32_t(94 + at * 100));
    }
    // Slides down to 110 Hz, the pitch of the knocks (MIDI 45).
    synth::Glide(t, 0, 160, 110, 0.03, 0.16, 0.4f, 0.05);
    return Done(sounds::kLocked, t, 0.6f, false);
}

struct Maker {
    std::string_view name;
    engine::Clip (*make)();
};

// Pairs each sound name with the function that builds it; both synthesis functions below read it,
// and its order is the order of SynthesizeAllSounds. The stated size must match the entries: too
// many fail to compile, while too few would leave a null function at the end.
constexpr std::array<Maker, 18> kMakers = {{
    {sounds::kButton, Button},
    {sounds::kMove, Move},
    {sounds::kMoveBack, MoveBack},
    {sounds::kEat1, Eat1},
    {sounds::kEat2, Eat2},
    {sounds::kEat3, Eat3},
    {sounds::kGameOver, GameOver},
    {sounds::kHandsclap, Handsclap},
    {sounds::kScore, Score},
    {sounds::kReward, Reward},
    {sounds::kReward2, Reward2},
    {sounds::kPickUp, PickUp},
    {sounds::kPark, Park},
    {sounds::kTurn, Turn},
    {sounds::kClaim, Claim},
    {sounds::kLocked, Locked},
    {sounds::kBackground, Background},
    {sounds::kBGNewBest, BGNewBest},
}};

// Writes the lowest byte first whatever the host's byte order: 44100 is 0xAC44, so four bytes come
// out as 44 AC 00 00.
void PutLittleEndian(std::vector<std::uint8_t>& out, std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(std::uint8_t(v >> (8 * i)));
}

}  // namespace

engine::Clip SynthesizeSound(std::string_view name) {
    for (const Maker& m : kMakers)
        if (m.name == name) return m.make();
    // The empty clip still carries the requested name, so a caller has to look at its samples to
    // notice a miss.
    return engine::Clip{std::string(name), engine::kSampleRate, {}, false};
}

std::vector<engine::Clip> SynthesizeAllSounds() {
    // The tunes take longest: each clip on its own thread, results in a fixed order.
    std::vector<engine::Clip> clips(kMakers.size());
    // Hands each index to exactly one thread, so no two write the same element; the vector already
    // has its full size and never reallocates under them.
    std::atomic<size_t> next{0};
    // Makers may run at the same time, which works because each composes on its own local track.
    // Keep shared mutable state out of them.
    auto work = [&] {
        // A fast thread simply takes more clips; each one stops when the index it draws is past
        // the end.
        for (size_t i; (i = next.fetch_add(1)) < clips.size();) clips[i] = kMakers[i].make();
    };
    // hardware_concurrency may return 0, which counts as 1 here and gives no helpers. The calling
    // thread also works, so eight cores mean seven helpers.
    unsigned helpers = std::clamp(std::thread::hardware_concurrency(), 1u, 8u) - 1;
    std::vector<std::jthread> threads;
    for (unsigned k = 0; k < helpers; ++k) threads.emplace_back(work);
    work();
    // Destroying a jthread joins it. This must happen before the return, since the helpers may
    // still be writing into clips by reference.
    threads.clear();
    return clips;
}

// Builds a 44-byte header followed by the samples at two bytes each. The header sizes derive from
// dataBytes, so it is computed before anything is written.
std::vector<std::uint8_t> EncodeWav(const engine::Clip& clip) {
    std::uint32_t dataBytes = std::uint32_t(clip.samples.size() * 2);
    std::vector<std::uint8_t> out;
    out.reserve(44 + dataBytes);
    auto tag = [&](const char* s) {
        for (int i = 0; i < 4; ++i) out.push_back(std::uint8_t(s[i]));
    };
    tag("RIFF");
    // The RIFF size leaves out its own tag and size field: 44 - 8 = 36 header bytes plus the data.
    PutLittleEndian(out, 36 + dataBytes, 4);
    tag("WAVE");
    tag("fmt ");
    PutLittleEndian(out, 16, 4);
    PutLittleEndian(out, 1, 2);  // PCM
    PutLittleEndian(out, 1, 2);  // mono
    PutLittleEndian(out, std::uint32_t(clip.sampleRate), 4);
    // Bytes a second: 44100 mono samples of two bytes make 88200. The next two values, bytes per
    // frame and bits per sample, must agree with it.
    PutLittleEndian(out, std::uint32_t(clip.sampleRate * 2), 4);
    PutLittleEndian(out, 2, 2);
    PutLittleEndian(out, 16, 2);
    tag("data");
    PutLittleEndian(out, dataBytes, 4);
    for (float v : clip.samples) {
        // Clamping first keeps an overshoot from wrapping to the opposite sign; the scale maps -1
        // to 1 onto -32767 to 32767.
        long s = std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f);
        // A negative sample sign-extends when widened: -1 becomes 0xFFFFFFFF, the mask keeps
        // 0xFFFF, and the bytes FF FF are its 16-bit two's complement form.
        PutLittleEndian(out, std::uint32_t(std::int16_t(s)) & 0xFFFF, 2);
    }
    return out;
}

}  // namespace tenfold::content
