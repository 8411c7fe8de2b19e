/*
 * Makes sounds on demand from registered generators and keeps them by path. Load looks among the
 * finished clips first, then takes the samples from a task begun by PrepareAll or runs the
 * generator itself. Clips are not removed once made, while their mixer chunks come and go with the
 * sound device. The tables have no lock, and a background task is handed only its own copy of a
 * generator.
 */
#include "engine/audio/AudioClip.h"

#include <SDL_mixer.h>

#include <future>
#include <map>
#include <memory>
#include <set>

#include "engine/Log.h"
#include "engine/audio/Wav.h"

namespace {
// "Sounds\bang_0" and "Sounds/bang_0" name the same clip.
std::string Key(std::string_view path) {
    std::string key(path);
    for (char& c : key)
        if (c == '\\') c = '/';
    return key;
}

// A static inside a function is built on first use, so the table exists even for a Register call
// made during static initialisation.
std::map<std::string, AudioClip::Generator>& generators() {
    static std::map<std::string, AudioClip::Generator> table;
    return table;
}
std::map<std::string, std::shared_future<std::vector<float>>>& preparing() {
    static std::map<std::string, std::shared_future<std::vector<float>>> table;
    return table;
}
std::map<std::string, std::unique_ptr<AudioClip>>& clips() {
    static std::map<std::string, std::unique_ptr<AudioClip>> table;
    return table;
}
}  // namespace

AudioClip::AudioClip(std::string name, std::vector<float> samples) : name_(std::move(name)), samples_(std::move(samples)) {}

void AudioClip::Register(std::string_view path, Generator generator) {
    const std::string key = Key(path);
    // Drops samples being made by the previous generator. Letting go of the last future from
    // std::async waits for its task, so this can block.
    preparing().erase(key);
    generators()[key] = std::move(generator);
}

void AudioClip::PrepareAll() {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    // Without threads a task started here would never run, and the first Load would wait for
    // it for ever: every clip is made here and now, while the game is still loading.
    std::vector<std::string> keys;
    for (const auto& entry : generators()) keys.push_back(entry.first);
    for (const std::string& key : keys) Load(key);
    return;
#endif
    for (const auto& [key, generator] : generators()) {
        if (clips().count(key) || preparing().count(key)) continue;
        // Generators are pure functions of nothing, safe to run on any thread.
        preparing()[key] = std::async(std::launch::async, generator).share();
    }
}

AudioClip* AudioClip::Load(std::string_view path) {
    const std::string key = Key(path);
    auto& made = clips();
    if (auto it = made.find(key); it != made.end()) return it->second.get();
    auto generator = generators().find(key);
    if (generator == generators().end()) {
        static std::set<std::string> reported;
        if (reported.insert(key).second) Debug::LogError("No sound at '" + std::string(path) + "'");
        return nullptr;
    }
    std::vector<float> samples;
    if (auto ready = preparing().find(key); ready != preparing().end()) {
        // Waits for a task still running, and rethrows here if its generator threw. The samples
        // are copied out, and erasing the entry frees the task's own copy.
        samples = ready->second.get();
        preparing().erase(ready);
    } else {
        samples = generator->second();
    }
    // "Sounds/bang_0" gives the name "bang_0"; a key without a slash is the name itself.
    const size_t slash = key.rfind('/');
    auto clip = std::unique_ptr<AudioClip>(
        new AudioClip(slash == std::string::npos ? key : key.substr(slash + 1), std::move(samples)));
    return made.emplace(key, std::move(clip)).first->second.get();
}

Mix_Chunk* AudioClip::chunk() {
    if (!chunk_) {
        const std::vector<uint8_t> wav = EncodeWav(samples_, kSampleRate);
        // The mixer decodes into memory of its own, so `wav` may go when this returns; the final 1
        // makes it close the reader too. On failure chunk_ stays null and the next call tries
        // again.
        chunk_ = Mix_LoadWAV_RW(SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size())), 1);
        if (!chunk_) Debug::LogError("The mixer cannot take the sound '" + name_ + "': " + Mix_GetError());
    }
    return chunk_;
}

// Chunks are converted to the open device's format, so they must not outlive it. Nulling the
// pointer lets chunk() build a new one later.
void AudioClip::ReleaseChunks() {
    for (auto& [key, clip] : clips()) {
        if (clip->chunk_) Mix_FreeChunk(clip->chunk_);
        clip->chunk_ = nullptr;
    }
}
