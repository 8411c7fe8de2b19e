/*
 * Plays a clip by keeping a state and a start time, with a mixer channel as an optional extra.
 * Play sets the clock before it asks for a channel, so without a channel or chunk the source still
 * runs to its end, unheard. Silence is the one way back to Stopped.
 */
#include "engine/audio/AudioSource.h"

#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "engine/Time.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"

namespace {
int MixVolume(float volume) { return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }
}  // namespace

double AudioSource::Elapsed() const {
    if (state_ == State::Stopped) return 0.0;
    return (state_ == State::Paused ? pausedAt_ : Time::realtimeSinceStartup()) - startedAt_;
}

bool AudioSource::isPlaying() const {
    // Reaching the end does not change state_; only the clock tells that a clip without loop is
    // over.
    if (state_ != State::Playing || !clip) return false;
    return loop || Elapsed() < static_cast<double>(clip->length());
}

float AudioSource::time() const {
    if (!clip || clip->length() <= 0.0f) return 0.0f;
    const double elapsed = Elapsed();
    // Five seconds into a two-second clip this gives 1 when looping and 2 otherwise.
    return static_cast<float>(loop ? std::fmod(elapsed, static_cast<double>(clip->length()))
                                   : std::min(elapsed, static_cast<double>(clip->length())));
}

void AudioSource::SetVolume(float value) {
    volume_ = std::clamp(value, 0.0f, 1.0f);
    if (channel_ >= 0) Mix_Volume(channel_, MixVolume(volume_));
}

void AudioSource::Play() {
    // Runs before the checks, so a refused Play also ends the earlier sound.
    Silence();
    if (!clip || !isActiveAndEnabled()) return;
    state_ = State::Playing;
    startedAt_ = Time::realtimeSinceStartup();
    channel_ = Audio::AcquireChannel(this);
    if (channel_ < 0) return;
    Mix_Chunk* chunk = clip->chunk();
    if (!chunk || Mix_PlayChannel(channel_, chunk, loop ? -1 : 0) < 0) {
        Audio::ReleaseChannel(channel_, this);
        channel_ = -1;
        return;
    }
    // A channel keeps the volume its last user set, so each start sets it again.
    Mix_Volume(channel_, MixVolume(volume_));
}

void AudioSource::Pause() {
    if (!isPlaying()) return;
    state_ = State::Paused;
    pausedAt_ = Time::realtimeSinceStartup();
    if (channel_ >= 0) Mix_Pause(channel_);
}

void AudioSource::UnPause() {
    if (state_ != State::Paused) return;
    state_ = State::Playing;
    // Started at 10, paused at 12 and resumed at 15, the start moves to 13, so Elapsed goes on
    // from 2.
    startedAt_ += Time::realtimeSinceStartup() - pausedAt_;
    if (channel_ >= 0) Mix_Resume(channel_);
}

void AudioSource::Stop() { Silence(); }

void AudioSource::Silence() {
    state_ = State::Stopped;
    if (channel_ >= 0) Audio::ReleaseChannel(channel_, this);
    channel_ = -1;
}

void AudioSource::OnDisable() { Silence(); }
void AudioSource::OnDestroy() { Silence(); }
