// AudioSource: plays a clip on its object; any number play at once. Its clock runs on real
// time from the frame clock: a clip of length L started in a frame has ended once L seconds
// of frames have passed, paused time not counted. Disabling or destroying it stops it.
#pragma once

#include "engine/Component.h"

class AudioClip;

class AudioSource : public BuiltinComponent {
public:
    AudioClip* clip = nullptr;  // clips live for the whole process
    bool loop = false;

    float volume() const { return volume_; }
    void SetVolume(float value);  // 0..1

    void Play();     // from the start
    void Pause();    // while playing: holds the place
    void UnPause();  // a paused source goes on from its place
    void Stop();
    // Playing and not yet at the end (a paused source is not playing).
    bool isPlaying() const;
    bool isPaused() const { return state_ == State::Paused; }
    // Seconds into the clip.
    float time() const;

    void OnDisable() override;
    void OnDestroy() override;

private:
    enum class State { Stopped, Playing, Paused };
    double Elapsed() const;
    void Silence();

    float volume_ = 1.0f;
    State state_ = State::Stopped;
    double startedAt_ = 0.0;  // real seconds, moved on by the time spent paused
    double pausedAt_ = 0.0;
    int channel_ = -1;
};
