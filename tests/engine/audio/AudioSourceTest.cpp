// Audio sources: they end after their clip, pause and resume on real time, loop, stop when
// disabled, and behave the same with no device, muted, or on the silent driver.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"

namespace {

// Ways to run: no device opened at all, opened muted, and opened (the dummy driver in tests).
enum class Device { None, Muted, Open };

class AudioSources : public ::testing::TestWithParam<Device> {
protected:
    void SetUp() override {
        AudioClip::Register("Sounds\\test_second", [] {
            std::vector<float> s(44100);
            for (size_t i = 0; i < s.size(); ++i) s[i] = 0.5f * std::sin(static_cast<float>(i) * 0.06f);
            return s;
        });
        clip = AudioClip::Load("Sounds\\test_second");
        if (GetParam() != Device::None) Audio::Open(GetParam() == Device::Muted);
        // SDL's silent driver always opens, so the mixer is really used here.
        EXPECT_EQ(Audio::audible(), GetParam() == Device::Open);
    }
    void TearDown() override { Audio::Close(); }

    AudioSource* NewSource(bool loop = false) {
        AudioSource* source = GameObject::Create("AudioFX")->AddComponent<AudioSource>();
        source->clip = clip;
        source->loop = loop;
        return source;
    }
    void Run(float seconds) {
        for (int i = 0; i < std::lround(seconds / 0.02f); ++i) world.Step(0.02f);
    }

    World world;
    AudioClip* clip = nullptr;
};

TEST_P(AudioSources, ASourceEndsAfterItsClipAndManyPlayAtOnce) {
    ASSERT_NE(clip, nullptr);
    EXPECT_FLOAT_EQ(clip->length(), 1.0f);
    std::vector<AudioSource*> sources;
    for (int i = 0; i < 40; ++i) sources.push_back(NewSource());  // more than the mixer starts with
    for (AudioSource* s : sources) s->Play();
    Run(0.9f);
    for (AudioSource* s : sources) EXPECT_TRUE(s->isPlaying());
    EXPECT_NEAR(sources[0]->time(), 0.9f, 1e-4f);
    Run(0.12f);
    for (AudioSource* s : sources) EXPECT_FALSE(s->isPlaying());
    sources[0]->Play();  // again, from the start
    EXPECT_TRUE(sources[0]->isPlaying());
    EXPECT_EQ(sources[0]->time(), 0.0f);
}

TEST_P(AudioSources, PausedTimeDoesNotCountAndTheGamesPauseDoesNotStopTheClock) {
    AudioSource* source = NewSource();
    source->Play();
    Run(0.3f);
    source->Pause();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_TRUE(source->isPaused());
    Run(2.0f);
    EXPECT_NEAR(source->time(), 0.3f, 1e-4f);
    source->UnPause();
    Run(0.6f);
    EXPECT_TRUE(source->isPlaying());
    // A paused game (time scale 0) still lets sounds run out: they play on real time.
    Time::SetTimeScale(0.0f);
    Run(0.12f);
    EXPECT_FALSE(source->isPlaying());
    Time::SetTimeScale(1.0f);
    source->UnPause();  // not paused: nothing to resume
    EXPECT_FALSE(source->isPlaying());
}

TEST_P(AudioSources, LoopingStoppingAndDisablingSources) {
    AudioSource* music = NewSource(true);
    music->Play();
    Run(2.5f);
    EXPECT_TRUE(music->isPlaying());
    EXPECT_NEAR(music->time(), 0.5f, 1e-3f);
    music->SetVolume(0.25f);
    EXPECT_EQ(music->volume(), 0.25f);
    music->Stop();
    EXPECT_FALSE(music->isPlaying());

    AudioSource* effect = NewSource();
    effect->Play();
    effect->SetEnabled(false);
    EXPECT_FALSE(effect->isPlaying());
    effect->SetEnabled(true);
    effect->gameObject()->SetActive(false);
    effect->Play();  // refused on an inactive object
    EXPECT_FALSE(effect->isPlaying());
}

INSTANTIATE_TEST_SUITE_P(Devices, AudioSources, ::testing::Values(Device::None, Device::Muted, Device::Open),
                         [](const auto& info) {
                             return info.param == Device::None ? "NoDevice" : info.param == Device::Muted ? "Muted" : "Opened";
                         });

TEST(AudioClips, AnUnknownPathGivesNoClipAndOneError) {
    LogCapture log;
    EXPECT_EQ(AudioClip::Load("Sounds\\nothing_here"), nullptr);
    EXPECT_EQ(AudioClip::Load("Sounds\\nothing_here"), nullptr);
    EXPECT_EQ(log.Errors().size(), 1u);
}

}  // namespace
