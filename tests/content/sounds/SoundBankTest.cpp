// The synthesised sounds, judged by their waveforms: length, level, envelope, pitch movement
// and low-frequency weight, so each has the shape of what it names. Set RUBBLE_WRITE_SOUNDS to
// a folder to also get them as WAV files to listen to.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <map>

#include "content/sounds/SoundBank.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/Synth.h"
#include "engine/audio/Wav.h"

namespace {

// Measures synthesised sounds as plain sample arrays and holds each one against a table of
// expected lengths and shapes. The first test makes a sound by name, wraps it in a Wave, runs the
// shared checks and then the table row's own, which ask for level, crossings, loudest moment or
// bass over chosen time windows. The second test registers the sounds, has them prepared, and then
// loads them by path to compare pointers and samples.
struct Wave {
    std::vector<float> s;
    float seconds() const { return static_cast<float>(s.size()) / Synth::kRate; }
    // Clamped at both ends: a negative time gives 0 and a time past the end gives s.size(), so the
    // result is a bound for loops and not always a valid index.
    size_t At(float t) const { return std::min(s.size(), static_cast<size_t>(std::max(0.0f, t) * Synth::kRate)); }
    float Rms(float from, float to) const {
        // The window is at least one sample wide, so the division below never meets zero. A window
        // that starts at the end sums nothing and reads as 0.
        const size_t a = At(from), b = std::max(At(to), a + 1);
        double e = 0.0;
        for (size_t i = a; i < b && i < s.size(); ++i) e += s[i] * s[i];
        return static_cast<float>(std::sqrt(e / static_cast<double>(b - a)));
    }
    // Zero crossings per second between two times: a stand-in for pitch.
    float Crossings(float from, float to) const {
        // Needs `to` later than `from`, as their difference is the divisor. Zero counts as
        // positive, so -1, 0, 1 is one crossing. A pure tone crosses twice a cycle: 250 Hz reads
        // as about 500.
        int z = 0;
        for (size_t i = At(from) + 1; i < At(to); ++i) z += (s[i - 1] < 0.0f) != (s[i] < 0.0f);
        return static_cast<float>(z) / (to - from);
    }
    float Peak() const {
        float p = 0.0f;
        for (float x : s) p = std::max(p, std::abs(x));
        return p;
    }
    // Start of the loudest window of `w` seconds.
    float LoudestAt(float w) const {
        // Windows overlap by half, so the answer is only as fine as w / 2: with w = 0.2 the starts
        // are 0, 0.1, 0.2 and so on. The small tolerance keeps a last window that ends right at
        // the end. Of equal windows the earliest wins, and a wave shorter than w gives 0.
        float best = 0.0f, at = 0.0f;
        for (float t = 0.0f; t + w <= seconds() + 1e-6f; t += w * 0.5f)
            if (const float r = Rms(t, t + w); r > best) best = r, at = t;
        return at;
    }
    // Share of the energy below about 150 Hz.
    float LowShare() const {
        // The filter carries state from sample to sample, so it starts fresh on each call and must
        // be fed in order.
        Synth::LowPass low;
        double l = 0.0, all = 0.0;
        for (float x : s) {
            const float y = low(x, 150.0f);
            l += y * y;
            all += x * x;
        }
        return static_cast<float>(l / all);
    }
};

// Sounds the game plays over and over.
bool Looped(const std::string& name) { return name == "Plane" || name == "trainEngine"; }

// Steady within `evenness` (quietest quarter second over the loudest), and seamless as a
// loop: the jump from the last sample to the first is an ordinary step.
void ExpectSteadyLoop(const Wave& w, float evenness) {
    // Only whole quarter seconds are compared; a shorter tail is left out.
    float quietest = 1.0f, loudest = 0.0f;
    for (float t = 0.0f; t + 0.25f <= w.seconds(); t += 0.25f) {
        quietest = std::min(quietest, w.Rms(t, t + 0.25f));
        loudest = std::max(loudest, w.Rms(t, t + 0.25f));
    }
    EXPECT_GT(quietest, evenness * loudest) << "a steady drone";
    // The seam is held against the 99th percentile of the steps rather than the largest, so one
    // click inside the sound cannot excuse a click at the seam. With 1000 steps that is index 990,
    // which nth_element puts in place without sorting the rest.
    std::vector<float> steps;
    for (size_t i = 1; i < w.s.size(); ++i) steps.push_back(std::abs(w.s[i] - w.s[i - 1]));
    std::nth_element(steps.begin(), steps.begin() + steps.size() * 99 / 100, steps.end());
    EXPECT_LE(std::abs(w.s.front() - w.s.back()), steps[steps.size() * 99 / 100]);
}

struct Expectation {
    const char* name;
    float minSeconds, maxSeconds;
    std::function<void(const Wave&)> shape;
};

TEST(SoundBank, EverySoundHasTheShapeOfWhatItNames) {
    // The order of the rows counts: their names are compared below with SoundBank::Names() as a
    // whole list, so a new sound needs a row at the matching place.
    const Expectation expectations[] = {
        {"bang_0", 1.5f, 3.0f, [](const Wave& w) {
             EXPECT_LT(w.LoudestAt(0.05f), 0.1f) << "hits at once";
             // For a sound of 2 s this sets the stretch from 1.6 s to the end against the first
             // tenth of a second.
             EXPECT_LT(w.Rms(w.seconds() * 0.8f, w.seconds()), 0.15f * w.Rms(0.0f, 0.1f)) << "dies away";
             EXPECT_GT(w.LowShare(), 0.5f) << "a low rumble";
             EXPECT_GT(w.Crossings(0.0f, 0.05f), 3.0f * w.Crossings(1.0f, 1.5f)) << "a bright burst first";
         }},
        {"explosionNuclear", 5.0f, 9.0f, [](const Wave& w) {
             EXPECT_GT(w.Rms(1.0f, 3.0f), 0.7f * w.Rms(w.LoudestAt(0.5f), w.LoudestAt(0.5f) + 0.5f)) << "a long roar";
             EXPECT_LT(w.Rms(w.seconds() - 0.5f, w.seconds()), 0.3f * w.Rms(1.0f, 3.0f)) << "that fades";
             EXPECT_GT(w.LowShare(), 0.5f);
         }},
        {"amb_main", 4.0f, 8.0f, [](const Wave& w) {
             EXPECT_LT(w.Rms(0.0f, 0.4f), 0.4f * w.Rms(2.0f, 4.0f)) << "swells in";
             EXPECT_GT(w.Crossings(4.0f, 5.0f), w.Crossings(0.5f, 1.5f)) << "rises";
         }},
        {"amb_end", 2.0f, 5.0f, [](const Wave& w) {
             EXPECT_GT(w.Rms(0.0f, w.seconds() / 4), 3.0f * w.Rms(w.seconds() * 0.75f, w.seconds())) << "dies down";
         }},
        {"laser1", 0.8f, 2.5f, [](const Wave& w) {
             // The two windows differ in length, which does not matter because Crossings gives a
             // rate.
             EXPECT_GT(w.Crossings(0.0f, 0.05f), 1.5f * w.Crossings(0.2f, 0.26f)) << "a falling zap";
             EXPECT_GT(w.Rms(0.3f, 0.6f), 0.1f * w.Rms(0.0f, 0.1f)) << "then a beam";
             EXPECT_LT(w.LowShare(), 0.2f);
         }},
        {"meteor_0", 1.5f, 4.0f, [](const Wave& w) {
             const float loudest = w.LoudestAt(0.2f);
             EXPECT_GT(loudest, 0.5f) << "builds up";
             EXPECT_LT(loudest, 2.0f);
             EXPECT_GT(w.Crossings(0.0f, 0.5f), 1.5f * w.Crossings(1.8f, 2.3f)) << "the rush falls";
         }},
        {"fallingBomb", 2.0f, 4.0f, [](const Wave& w) {
             EXPECT_GT(w.Crossings(0.2f, 0.6f), 2.0f * w.Crossings(2.2f, 2.6f)) << "a whistle falling";
             EXPECT_GT(w.Rms(1.5f, 2.5f), w.Rms(0.2f, 1.2f)) << "coming closer";
             EXPECT_LT(w.LowShare(), 0.1f);
         }},
        {"Plane", 1.0f, 4.0f, [](const Wave& w) { ExpectSteadyLoop(w, 0.85f); }},
        {"pushDown", 0.03f, 0.15f, [](const Wave& w) { EXPECT_LT(w.LoudestAt(0.005f), 0.01f) << "a click"; }},
        {"LuckyBox", 1.0f, 3.0f, [](const Wave& w) {
             int onsets = 0;
             // Each 10 ms slice is set against the one before, and a rise in level of more than
             // 30% counts as a note struck.
             for (float t = 0.01f; t < 0.4f; t += 0.01f) onsets += w.Rms(t, t + 0.01f) > 1.3f * w.Rms(t - 0.01f, t);
             EXPECT_GE(onsets, 3) << "a run of bell notes";
             EXPECT_GT(w.Crossings(0.0f, 0.5f), 1500.0f) << "high and bright";
         }},
        {"tick", 0.01f, 0.1f, [](const Wave& w) {
             // Window starts lie 2.5 ms apart here, so only the first two, 0 and 2.5 ms, pass.
             EXPECT_LT(w.LoudestAt(0.005f), 0.005f);
             EXPECT_GT(w.Crossings(0.0f, w.seconds()), 3000.0f);
         }},
        {"trainEngine", 1.0f, 4.0f, [](const Wave& w) {
             ExpectSteadyLoop(w, 0.6f);
             EXPECT_GT(w.LowShare(), 0.4f) << "a deep rumble";
         }},
        {"trainHorn", 1.5f, 3.0f, [](const Wave& w) {
             // This window lies in the gap between the blasts; the checks around it measure the
             // blasts themselves.
             EXPECT_LT(w.Rms(0.6f, 0.7f), 0.05f * w.Rms(0.1f, 0.5f)) << "two blasts";
             EXPECT_GT(w.Rms(1.2f, 1.6f), 0.7f * w.Rms(0.1f, 0.5f)) << "the second as loud and longer";
             const float pitch = w.Crossings(0.1f, 0.5f);
             EXPECT_GT(pitch, 500.0f) << "a reed's tone, not a rumble";
             EXPECT_LT(pitch, 2500.0f);
         }},
    };

    std::vector<std::string> expectedNames;
    for (const Expectation& e : expectations) expectedNames.emplace_back(e.name);
    EXPECT_EQ(SoundBank::Names(), expectedNames);
    // Null when the variable is not set, and then no files are written.
    const char* folder = std::getenv("RUBBLE_WRITE_SOUNDS");

    for (const Expectation& e : expectations) {
        SCOPED_TRACE(e.name);
        const Wave w{SoundBank::Make(e.name)};
        EXPECT_GE(w.seconds(), e.minSeconds);
        EXPECT_LE(w.seconds(), e.maxSeconds);
        EXPECT_LE(w.Peak(), 1.0f);
        EXPECT_GE(w.Peak(), 0.5f) << "loud enough";
        // Summed in double so that rounding does not build up over many samples and pass for an
        // offset.
        double sum = 0.0;
        for (float x : w.s) sum += x;
        EXPECT_LT(std::abs(sum / static_cast<double>(w.s.size())), 0.005) << "no offset";
        // Looped sounds are left out because they run straight on into their own start; any other
        // sound would click if it were cut off above silence.
        if (!Looped(e.name)) EXPECT_LT(w.Rms(w.seconds() - 0.005f, w.seconds()), 0.02f) << "ends in silence";
        e.shape(w);
        // Made a second time and compared sample for sample, so any noise in the synthesis has to
        // repeat exactly.
        EXPECT_EQ(SoundBank::Make(e.name), w.s) << "the same every time";
        if (folder) WriteWav(std::string(folder) + "/" + e.name + ".wav", w.s, Synth::kRate);
    }
}

TEST(SoundBank, RegisteredSoundsLoadByTheGamesPathOnceAndKeepTheirLength) {
    SoundBank::Register();
    AudioClip::PrepareAll();  // made on other threads: the same samples
    AudioClip* bang = AudioClip::Load("Sounds\\bang_0");
    ASSERT_NE(bang, nullptr);
    EXPECT_EQ(bang->name(), "bang_0");
    // Comparing pointers shows that both slash styles lead to the one clip already loaded, not to
    // a second copy.
    EXPECT_EQ(AudioClip::Load("Sounds/bang_0"), bang);
    EXPECT_EQ(bang->samples(), SoundBank::Make("bang_0"));
    for (const std::string& name : SoundBank::Names()) EXPECT_NE(AudioClip::Load("Sounds\\" + name), nullptr) << name;
}

}  // namespace
