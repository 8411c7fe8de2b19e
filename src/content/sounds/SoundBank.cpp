#include "content/sounds/SoundBank.h"

#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/audio/Synth.h"

using namespace Synth;

namespace {

// `seconds` of sound, one call of `sample(t)` per sample, t in seconds; normalised to `peak`.
template <typename SampleAt>
std::vector<float> Render(float seconds, float peak, SampleAt sample) {
    std::vector<float> out(Samples(seconds));
    for (size_t i = 0; i < out.size(); ++i) out[i] = sample(static_cast<float>(i) / kRate);
    Normalize(out, peak);
    return out;
}

// An explosion: a sharp crack, a burst of noise whose brightness falls fast, and a low
// rumble that outlasts it.
std::vector<float> Bang() {
    const float length = 2.2f;
    Noise noise(11);
    HighPass crack, dc;
    LowPass burst, rumbleNoise;
    Phase rumble;
    return Render(length, 0.9f, [&](float t) {
        const float n = noise.White();
        const float snap = crack(n, 2500.0f) * AttackDecay(t, 0.001f, 0.03f);
        const float flash = burst(n, 200.0f + 3000.0f * std::exp(-t / 0.12f)) * AttackDecay(t, 0.003f, 0.22f);
        const float low = (0.4f * rumble.Sine(Glide(t, 60.0f, 32.0f, 1.5f)) + 2.5f * rumbleNoise(noise.Brown(), 110.0f)) *
                          AttackDecay(t, 0.015f, 0.5f);
        return dc(Saturate(0.6f * snap + 2.5f * flash + 0.8f * low, 1.1f), 20.0f) * Fade(t, length, 0.0f, 0.3f);
    });
}

// A nuclear blast: the crack, then a long turbulent roar that swells for a second, holds and
// dies away over several seconds, over a sub-bass rumble.
std::vector<float> ExplosionNuclear() {
    const float length = 7.0f;
    Noise noise(23);
    HighPass crackBody, dc;
    LowPass roar, roarLow, sub;
    Phase rumble, wobble, swirl;
    return Render(length, 0.95f, [&](float t) {
        const float n = noise.White();
        const float crack = crackBody(n, 2000.0f) * AttackDecay(t, 0.001f, 0.05f);
        // Two slow, unrelated wobbles of brightness and loudness make the roar churn.
        const float churn = 0.75f + 0.15f * wobble.Sine(0.7f) + 0.1f * swirl.Sine(1.9f);
        const float swell = (t < 0.8f ? t / 0.8f : t < 2.5f ? 1.0f : std::exp(-(t - 2.5f) / 1.6f));
        const float body = roar(n, (700.0f * churn) * (0.4f + 0.6f * swell)) * 2.0f + roarLow(noise.Brown(), 160.0f) * 2.5f;
        const float deep = rumble.Sine(Glide(t, 45.0f, 26.0f, 4.0f)) * 0.4f + sub(noise.Brown(), 60.0f) * 1.5f;
        return dc(Saturate(0.5f * crack + swell * churn * (body + deep), 1.2f), 20.0f) * Fade(t, length, 0.0f, 0.6f);
    });
}

// The antimatter charge: a dark drone of detuned low tones that opens up and rises, with a
// glassy shimmer building over it.
std::vector<float> AmbMain() {
    const float length = 6.0f;
    Noise noise(37);
    LowPass tone, shimmerSoft;
    BandPass shimmer;
    Phase a, b, c;
    return Render(length, 0.85f, [&](float t) {
        const float rise = Glide(t, 1.0f, 1.5f, length);  // pitch climbs a fifth
        // Rich tones (a few harmonics each), slightly detuned against each other so they beat.
        auto rich = [](Phase& p, float hz) {
            const float x = p.Step(hz) * kTwoPi;
            return std::sin(x) + 0.5f * std::sin(2.0f * x) + 0.33f * std::sin(3.0f * x) + 0.25f * std::sin(4.0f * x);
        };
        const float drone = rich(a, 55.0f * rise) + rich(b, 55.6f * rise) + 0.7f * rich(c, 82.5f * rise);
        const float open = tone(drone, 150.0f + 2200.0f * (t / length));
        const float glass = shimmerSoft(shimmer(noise.White(), 3200.0f * rise, 12.0f), 6000.0f) * (t / length);
        return Saturate(open * 0.5f + glass * 6.0f, 1.2f) * Fade(t, length, 1.2f, 1.0f);
    });
}

// The antimatter's end: the drone sinks and closes down to nothing.
std::vector<float> AmbEnd() {
    const float length = 3.5f;
    Noise noise(41);
    LowPass tone, air;
    Phase a, b;
    return Render(length, 0.8f, [&](float t) {
        const float pitch = Glide(t, 110.0f, 38.0f, length);
        auto rich = [](Phase& p, float hz) {
            const float x = p.Step(hz) * kTwoPi;
            return std::sin(x) + 0.5f * std::sin(2.0f * x) + 0.33f * std::sin(3.0f * x);
        };
        const float drone = rich(a, pitch) + rich(b, pitch * 1.007f);
        const float closing = tone(drone, Glide(t, 2500.0f, 120.0f, length));
        const float breath = air(noise.White(), 800.0f) * 0.6f;
        return (closing * 0.6f + breath) * AttackDecay(t, 0.05f, 1.0f);
    });
}

// The orbital laser: a falling zap into a buzzing beam with a bright ringing edge.
std::vector<float> Laser() {
    const float length = 1.6f;
    Noise noise(53);
    LowPass hiss;
    Phase zap, buzz, ring, vibrato;
    return Render(length, 0.85f, [&](float t) {
        const float chirp = Saturate(zap.Sine(Glide(t, 3200.0f, 380.0f, 0.28f)), 3.0f) * AttackDecay(t, 0.002f, 0.18f);
        const float wobble = 1.0f + 0.03f * vibrato.Sine(7.0f);
        const float saw = 2.0f * buzz.Step(220.0f * wobble) - 1.0f;
        const float beam = saw * (0.6f + 0.4f * ring.Sine(1760.0f)) * AttackDecay(t - 0.05f, 0.05f, 0.6f);
        const float edge = (noise.White() - hiss(noise.White(), 4000.0f)) * 0.15f * AttackDecay(t, 0.01f, 0.4f);
        return (chirp + 0.55f * beam + edge) * Fade(t, length, 0.0f, 0.25f);
    });
}

// A meteor: a fiery rushing whoosh that builds and falls in pitch, with crackling sparks.
std::vector<float> Meteor() {
    const float length = 2.6f;
    Noise noise(67);
    BandPass rush;
    LowPass rumble, sparkTone;
    HighPass dc;
    float spark = 0.0f;
    return Render(length, 0.85f, [&](float t) {
        const float n = noise.White();
        const float centre = Glide(t, 2600.0f, 350.0f, length);
        const float swell = t < 1.3f ? t / 1.3f : std::exp(-(t - 1.3f) / 0.45f);
        const float whoosh = rush(n, centre, 1.6f) * swell;
        const float low = rumble(noise.Brown(), 120.0f) * 2.0f * swell;
        // Sparse sharp crackles, more of them as it burns brighter.
        if (noise.White() > 1.0f - 0.0009f * swell) spark = 1.0f;
        spark *= 0.985f;
        const float crackle = sparkTone(n * spark, 5000.0f);
        return dc(Saturate(whoosh * 2.0f + low + crackle * 1.5f, 1.3f), 20.0f) * Fade(t, length, 0.02f, 0.3f);
    });
}

// A falling bomb's whistle: a pure tone gliding down, wavering a little, with a breath of air.
std::vector<float> FallingBomb() {
    const float length = 3.0f;
    Noise noise(71);
    BandPass air;
    Phase tone, waver;
    return Render(length, 0.8f, [&](float t) {
        const float pitch = Glide(t, 1500.0f, 480.0f, length) * (1.0f + 0.008f * waver.Sine(5.0f));
        const float loud = 0.6f + 0.4f * (t / length);  // it comes closer
        const float whistle = tone.Sine(pitch) + 0.6f * air(noise.White(), pitch, 8.0f);
        return whistle * loud * Fade(t, length, 0.15f, 0.35f);
    });
}

// An aircraft engine, seamless as a loop: a low propeller drone of harmonics with a beating
// throb and a jet whine, over rushing air. Every periodic part completes whole cycles in the
// loop, and the air noise is cross-faded into its own start.
std::vector<float> Plane() {
    const float length = 2.0f;
    const size_t n = Samples(length), overlap = Samples(0.25f);
    Noise noise(83);
    LowPass air;
    std::vector<float> rush(n + overlap);
    for (float& s : rush) s = air(noise.White(), 700.0f);
    for (size_t i = 0; i < overlap; ++i) {
        const float k = static_cast<float>(i) / static_cast<float>(overlap);
        rush[i] = rush[i] * k + rush[n + i] * (1.0f - k);  // the tail runs on into the head
    }
    Phase prop, throb, whine;
    std::vector<float> out(n);
    for (size_t i = 0; i < n; ++i) {
        const float x = prop.Step(80.0f) * kTwoPi;  // 160 cycles in 2 s
        float drone = 0.0f;
        for (int h = 1; h <= 8; ++h) drone += std::sin(static_cast<float>(h) * x) / static_cast<float>(h);
        const float beat = 1.0f + 0.15f * throb.Sine(4.0f);  // 8 throbs in 2 s
        out[i] = drone * 0.35f * beat + 0.08f * whine.Sine(1200.0f) + rush[i] * 3.0f;
    }
    Normalize(out, 0.7f);
    return out;
}

// A button press: a short bright click with a soft thump under it.
std::vector<float> PushDown() {
    Noise noise(97);
    Phase click, thump;
    return Render(0.08f, 0.9f, [&](float t) {
        return click.Sine(1800.0f) * AttackDecay(t, 0.0005f, 0.012f) + 0.8f * noise.White() * AttackDecay(t, 0.0002f, 0.003f) +
               0.6f * thump.Sine(180.0f) * AttackDecay(t, 0.001f, 0.02f);
    });
}

// The lucky box opening: a rising arpeggio of bells, with a sparkle of high noise.
std::vector<float> LuckyBox() {
    const float length = 1.8f;
    const float notes[4] = {1046.5f, 1318.5f, 1568.0f, 2093.0f};  // C6 E6 G6 C7
    Noise noise(101);
    LowPass soft;
    Phase partials[4][3];
    return Render(length, 0.8f, [&](float t) {
        float bells = 0.0f;
        for (int k = 0; k < 4; ++k) {
            const float start = 0.11f * static_cast<float>(k);
            const float accent = 0.7f + 0.1f * static_cast<float>(k);  // louder as it climbs
            // A bell's partials are not harmonic, and the high ones die first.
            const float ratios[3] = {1.0f, 2.76f, 5.4f}, decays[3] = {0.5f, 0.22f, 0.1f}, levels[3] = {1.0f, 0.5f, 0.25f};
            for (int p = 0; p < 3; ++p)
                bells += accent * levels[p] * partials[k][p].Sine(notes[k] * ratios[p]) * AttackDecay(t - start, 0.002f, decays[p]);
        }
        const float n = noise.White();
        const float sparkle = (n - soft(n, 6000.0f)) * 0.2f * AttackDecay(t, 0.05f, 0.4f);
        return (bells + sparkle) * Fade(t, length, 0.0f, 0.2f);
    });
}

// A clock tick: a tiny high click.
std::vector<float> Tick() {
    Noise noise(103);
    Phase ping;
    return Render(0.05f, 0.9f, [&](float t) {
        return ping.Sine(4200.0f) * AttackDecay(t, 0.0003f, 0.005f) + 0.5f * noise.White() * AttackDecay(t, 0.0001f, 0.0015f);
    });
}

// A diesel locomotive's engine, seamless as a loop: a low rumble of a slow firing beat with
// its harmonics, a turbo's faint whine and the clatter of the wheels over the rail joints.
// Every periodic part completes whole cycles in the loop, and the noise is cross-faded into
// its own start.
std::vector<float> TrainEngine() {
    const float length = 2.0f;
    const size_t n = Samples(length), overlap = Samples(0.25f);
    Noise noise(107);
    LowPass rumble, hiss;
    std::vector<float> air(n + overlap), grit(n + overlap);
    for (size_t i = 0; i < n + overlap; ++i) {
        const float w = noise.White();
        air[i] = rumble(noise.Brown(), 180.0f);
        grit[i] = w - hiss(w, 2500.0f);
    }
    for (size_t i = 0; i < overlap; ++i) {
        const float k = static_cast<float>(i) / static_cast<float>(overlap);
        air[i] = air[i] * k + air[n + i] * (1.0f - k);
        grit[i] = grit[i] * k + grit[n + i] * (1.0f - k);
    }
    Phase firing, turbo;
    std::vector<float> out(n);
    for (size_t i = 0; i < n; ++i) {
        const float t = static_cast<float>(i) / kRate;
        const float x = firing.Step(37.5f) * kTwoPi;  // 75 cycles in 2 s
        float drone = 0.0f;
        for (int h = 1; h <= 6; ++h) drone += std::sin(static_cast<float>(h) * x) / static_cast<float>(h * h);
        const float beat = 0.75f + 0.25f * std::sin(t * kTwoPi * 6.0f);  // 12 beats in 2 s
        // Wheels over two rail joints a second, each a double knock.
        float knock = 0.0f;
        for (float hit : {0.0f, 0.12f, 1.0f, 1.12f}) knock += AttackDecay(t - hit, 0.002f, 0.03f);
        out[i] = drone * 0.5f * beat + air[i] * 2.5f + 0.04f * turbo.Sine(880.0f) + grit[i] * knock * 0.5f;
    }
    Normalize(out, 0.7f);
    return out;
}

// A train's horn: two reed tones a minor third apart, sounded twice, long then longer.
std::vector<float> TrainHorn() {
    const float length = 2.2f;
    Phase lowTone, highTone, vibrato;
    LowPass soft;
    return Render(length, 0.8f, [&](float t) {
        const float on = (t < 0.55f ? Fade(t, 0.55f, 0.03f, 0.06f) : 0.0f) +
                         (t > 0.75f ? Fade(t - 0.75f, length - 0.75f, 0.03f, 0.25f) : 0.0f);
        const float wobble = 1.0f + 0.004f * vibrato.Sine(5.5f);
        // A reed's buzz: a square-ish wave, softened.
        auto reed = [](Phase& p, float hz) { return std::tanh(4.0f * std::sin(p.Step(hz) * kTwoPi)); };
        const float chord = reed(lowTone, 311.0f * wobble) + 0.85f * reed(highTone, 370.0f * wobble);
        return soft(chord, 2200.0f) * on;
    });
}

struct Recipe {
    const char* name;
    std::vector<float> (*make)();
};
const Recipe kRecipes[] = {
    {"bang_0", Bang},       {"explosionNuclear", ExplosionNuclear}, {"amb_main", AmbMain},
    {"amb_end", AmbEnd},    {"laser1", Laser},                      {"meteor_0", Meteor},
    {"fallingBomb", FallingBomb}, {"Plane", Plane},                 {"pushDown", PushDown},
    {"LuckyBox", LuckyBox}, {"tick", Tick},                         {"trainEngine", TrainEngine},
    {"trainHorn", TrainHorn},
};
}  // namespace

namespace SoundBank {

std::vector<std::string> Names() {
    std::vector<std::string> names;
    for (const Recipe& r : kRecipes) names.emplace_back(r.name);
    return names;
}

std::vector<float> Make(std::string_view name) {
    for (const Recipe& r : kRecipes)
        if (name == r.name) return r.make();
    return {};
}

void Register() {
    for (const Recipe& r : kRecipes) AudioClip::Register(std::string("Sounds\\") + r.name, r.make);
}

}  // namespace SoundBank
