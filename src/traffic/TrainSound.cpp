#include "traffic/TrainSound.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/Camera.h"
#include "frame/AudioCtrl.h"
#include "traffic/TrainCtrl.h"

namespace Train {
namespace {
constexpr float kLevelEvery = 0.2f;  // seconds between volume changes
}  // namespace

float TrainSound::VolumeAt(glm::vec3 position, float loudest) {
    const Camera* camera = Camera::main();
    if (!camera) return 0.0f;
    const float near = 1.0f - glm::length(camera->transform()->position() - position) / kHearing;
    return near <= 0.0f ? 0.0f : loudest * near * near;
}

void TrainSound::Start() {
    // The hum plays among the effects, so that a pause panel pauses it with them.
    GameObject* holder = AudioCtrl::AudioFX.get();
    AudioClip* clip = AudioClip::Load(std::string("Sounds\\") + kEngineSound);
    if (!holder || !clip) return;
    AudioSource* hum = holder->AddComponent<AudioSource>();
    hum->clip = clip;
    hum->loop = true;
    hum->SetVolume(VolumeAt(transform()->position(), loudness));
    hum->Play();
    hum_ = hum;
}

void TrainSound::Update() {
    if (!engine) {  // the locomotive left the train: its engine is dead
        Destroy(this);
        return;
    }
    if ((nextLevel_ -= Time::deltaTime()) > 0.0f) return;
    nextLevel_ = kLevelEvery;
    if (AudioSource* hum = hum_.get()) hum->SetVolume(VolumeAt(transform()->position(), loudness));
}

void TrainSound::OnDestroy() {
    if (AudioSource* hum = hum_.get()) Destroy(hum);
}

}  // namespace Train
