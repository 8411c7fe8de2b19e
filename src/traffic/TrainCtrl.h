// TrainCtrl: the locomotive. Its engine routine pushes the train up to its cruising speed,
// checking every tenth of a second while it is slower and every half second at speed; a
// station-stop trigger makes it brake until it all but stands, then the whole train stands
// still for ten seconds and sets off again. Forces go to the locomotive only: the carriages
// follow through their couplings.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/Ref.h"
#include "traffic/TrainBaseCtrl.h"

class Rigidbody;

namespace Train {

class TrainCtrl : public TrainBaseCtrl {
public:
    enum class Engine : int32_t { Acceleration = 0, Braking = 1 };

    static constexpr const char* kStopTag = "trainStop";

    std::vector<Ref<Rigidbody>> carriages;
    float trgVel = 0.0f;        // cruising speed, m/s; 10 from the first frame
    float acceleration = 0.0f;  // engine force, N; 1500 from the first frame
    float braking = 0.0f;       // braking force, N; 2000 from the first frame
    Engine mode = Engine::Acceleration;  // of the engine routine started last

    void Start() override;
    void OnTriggerEnter(Collider* other) override;
    void OnDestroy() override;

    // The locomotive and every carriage move along the locomotive's nose at `speed` (m/s).
    void SetVelocity(float speed);
    // One run of the engine routine: waits `runDelay` seconds, then checks the speed and
    // starts the next run.
    Routine MoveCtrl(float runDelay, Engine engineMode);

private:
    void Continue(float delay, Engine next);

    Coroutine engine_;
};

}  // namespace Train
