// AudioCtrl: plays every sound of the game. One-shot effects play on fresh sources under the
// "AudioFX" object and remove themselves when their clip ends; one looping music source can
// be faded out. Pausing panels pause every effect and resume them.
#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/Ref.h"

class AudioSource;

class AudioCtrl : public Component {
public:
    static inline Ref<AudioCtrl> Ins;
    Ref<Transform> AudioEngine;
    static inline Ref<GameObject> AudioFX;     // holder of the effect sources
    static inline Ref<GameObject> AudioVoice;  // holder of the music source
    Ref<AudioSource> music;
    Ref<AudioSource> sourceFX;  // not used

    void Awake() override;

    // Plays "Sounds\<audioName>" once; the returned source lives as long as the clip. Null when
    // the scene has no AudioCtrl or the sound does not exist.
    static AudioSource* PlayFX(const std::string& audioName, float volume);
    static void PauseFX();
    static void ContinueFX();
    void PlayMusic(const std::string& audioName, float volume);
    void StopMusic();

private:
    Routine MusicFading();
};
