// AudioClip: a sound addressed by its resource path, as the game writes it ("Sounds\" + name,
// with a backslash; a slash works too). The content registers how each clip is made; the
// first Load makes it and every later Load returns the same clip, for the whole process.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

struct Mix_Chunk;

class AudioClip {
public:
    static constexpr int kSampleRate = 44100;
    // Mono samples in −1..1 at kSampleRate.
    using Generator = std::function<std::vector<float>()>;

    // Registers (or replaces, before its first Load) how the clip at `path` is made.
    static void Register(std::string_view path, Generator generator);
    // The clip at `path`, or null (an error logged once per path) when nothing provides it.
    static AudioClip* Load(std::string_view path);
    // Starts making every registered clip on background threads (a few take tens of
    // milliseconds), so that the first Load during play does not stall a frame. A Load of a
    // clip still being made waits for it. Without threads (the browser) it makes them all at once.
    static void PrepareAll();

    const std::string& name() const { return name_; }  // the last part of the path
    float length() const { return static_cast<float>(samples_.size()) / kSampleRate; }  // seconds
    int frequency() const { return kSampleRate; }
    const std::vector<float>& samples() const { return samples_; }

    // The mixer's copy, made on first use while a sound device is open.
    Mix_Chunk* chunk();
    // Frees every mixer copy (the device is closing).
    static void ReleaseChunks();

private:
    AudioClip(std::string name, std::vector<float> samples);
    std::string name_;
    std::vector<float> samples_;
    Mix_Chunk* chunk_ = nullptr;
};
