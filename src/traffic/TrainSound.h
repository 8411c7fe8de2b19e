// TrainSound: the locomotive's engine hum, a loop that swells as the camera comes near and
// fades as it goes; it stops when the locomotive leaves the train logic. Pausing the game
// pauses it with every other effect. Also the loudness rule the railway's other sounds use.
#pragma once

#include <glm/glm.hpp>

#include "engine/Component.h"
#include "engine/Ref.h"

class AudioSource;

namespace Train {

class TrainCtrl;

class TrainSound : public Component {
public:
    static constexpr const char* kEngineSound = "trainEngine";
    static constexpr const char* kHornSound = "trainHorn";
    static constexpr float kHearing = 260.0f;  // metres from the camera at which a train falls silent

    Ref<TrainCtrl> engine;  // the locomotive it belongs to
    float loudness = 0.55f;

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // A sound's volume at `position` for the camera: `loudest` beside it, 0 at kHearing.
    static float VolumeAt(glm::vec3 position, float loudest);

private:
    Ref<AudioSource> hum_;
    float nextLevel_ = 0.0f;  // seconds until the volume is set again
};

}  // namespace Train
