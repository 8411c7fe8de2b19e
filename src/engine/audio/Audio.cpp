/*
 * Starts and stops the SDL mixer and shares its channels out among the sources. Open sizes
 * channelOwners to the mixer's channel count, so an index in that table is also a channel number
 * and null marks a free one. AcquireChannel and ReleaseChannel work on the table until Close
 * empties it.
 */
#include "engine/audio/Audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/Ref.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"

namespace {
constexpr int kMixRate = 44100;
constexpr int kBufferFrames = 1024;  // about 23 ms of latency
std::vector<Ref<AudioSource>> channelOwners;

bool TryOpen(const char* driver) {
    if (driver) {
        SDL_SetHint(SDL_HINT_AUDIODRIVER, driver);
    } else {
        SDL_ResetHint(SDL_HINT_AUDIODRIVER);  // the platform's choice (or SDL_AUDIODRIVER)
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    if (Mix_OpenAudio(kMixRate, AUDIO_S16SYS, 2, kBufferFrames) == 0) return true;
    // Undoes the init above, so a failed try leaves nothing started and the next driver begins
    // afresh.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
}
}  // namespace

void Audio::Open(bool mute, bool silentDriverOnly) {
    Close();
    muted_ = mute;
    if (mute) return;
    if (silentDriverOnly) {
        open_ = TryOpen("dummy");
    } else if (TryOpen(nullptr)) {
        open_ = true;
    } else {
        Debug::Log(std::string("No sound device (") + SDL_GetError() + "): playing silently");
        open_ = TryOpen("dummy");
    }
    if (!open_) {
        Debug::Log("Not even the silent sound driver starts: sound is off");
        return;
    }
    startedSubsystem_ = true;
    channelOwners.assign(static_cast<size_t>(Mix_AllocateChannels(32)), nullptr);
}

void Audio::Close() {
    if (open_) {
        // The order matters: playback halts before the chunks it reads are freed, and they are
        // freed while the mixer is still open.
        Mix_HaltChannel(-1);
        AudioClip::ReleaseChunks();
        Mix_CloseAudio();
    }
    if (startedSubsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    open_ = startedSubsystem_ = false;
    channelOwners.clear();
}

int Audio::AcquireChannel(AudioSource* source) {
    if (!audible()) return -1;
    for (size_t i = 0; i < channelOwners.size(); ++i) {
        AudioSource* owner = channelOwners[i].get();
        // Free, or held by a source that has stopped or run to its end.
        if (!owner || owner == source || (!owner->isPlaying() && !owner->isPaused())) {
            // The old owner's clock may end slightly before the mixer does, so any tail is cut off
            // here.
            Mix_HaltChannel(static_cast<int>(i));
            channelOwners[i] = source;
            return static_cast<int>(i);
        }
    }
    // Every channel is busy, so the table doubles: from 32 to 64, the first new channel is 32.
    const size_t grown = channelOwners.size() * 2;
    channelOwners.resize(static_cast<size_t>(Mix_AllocateChannels(static_cast<int>(grown))), nullptr);
    if (channelOwners.size() < grown) return -1;
    const size_t channel = grown / 2;
    channelOwners[channel] = source;
    return static_cast<int>(channel);
}

void Audio::ReleaseChannel(int channel, const AudioSource* source) {
    if (channel < 0 || static_cast<size_t>(channel) >= channelOwners.size()) return;
    // A source may still hold the number of a channel since passed to another; this check keeps it
    // from silencing the new owner.
    if (channelOwners[static_cast<size_t>(channel)].get() != source) return;
    Mix_HaltChannel(channel);
    channelOwners[static_cast<size_t>(channel)] = nullptr;
}
