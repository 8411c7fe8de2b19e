/*
 * Loads clips by name and plays them on sources under this object. Awake has to run before PlayFX,
 * which is static and finds its holder through the reference set there. Effects get a source each,
 * so they can overlap; music has one source, made on first use and kept.
 */
#include "frame/AudioCtrl.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"

void AudioCtrl::Awake() {
    Ins = this;
    AudioEngine = transform();
    AudioFX = GameObject::Create("AudioFX", transform());
}

AudioSource* AudioCtrl::PlayFX(const std::string& audioName, float volume) {
    AudioClip* clip = AudioClip::Load("Sounds\\" + audioName);
    GameObject* holder = AudioFX.get();
    if (!clip || !holder) return nullptr;
    AudioSource* source = holder->AddComponent<AudioSource>();
    source->clip = clip;
    source->SetVolume(volume);
    source->Play();
    Destroy(source, clip->length());
    return source;
}

void AudioCtrl::PauseFX() {
    if (GameObject* holder = AudioFX.get())
        for (AudioSource* source : holder->GetComponents<AudioSource>()) source->Pause();
}

void AudioCtrl::ContinueFX() {
    if (GameObject* holder = AudioFX.get())
        for (AudioSource* source : holder->GetComponents<AudioSource>()) source->UnPause();
}

void AudioCtrl::PlayMusic(const std::string& audioName, float volume) {
    AudioClip* clip = AudioClip::Load("Sounds\\" + audioName);
    if (!AudioVoice) {
        GameObject* voice = GameObject::Create("PlayVoice", transform());
        AudioVoice = voice;
        music = voice->AddComponent<AudioSource>();
        music->loop = true;
    }
    // Music already playing wins and the new clip and volume are dropped, so a change of track has
    // to wait until StopMusic has finished its fade.
    if (music->isPlaying()) {
        Debug::Log("Audio is playing now!");
    } else {
        music->clip = clip;
        music->SetVolume(volume);
        if (clip) music->Play();
    }
    if (!clip) Debug::LogError("audioFile == null");
}

void AudioCtrl::StopMusic() {
    if (AudioVoice && music && music->isPlaying()) StartCoroutine(MusicFading());
}

// Volume 1 takes about 50 steps, at least half a second of real time, even at time scale 0. The
// reference is tested again after each wait because the source may be gone.
Routine AudioCtrl::MusicFading() {
    while (music && music->volume() > 0.0f) {
        music->SetVolume(music->volume() - 0.02f);
        co_await WaitForSecondsRealtime(0.01f);
    }
    if (music) music->Stop();
}
