// CarTrigger: the front trigger of a car, which drives it. It launches the car along its
// heading on its first frame, stops it behind a car ahead and starts it again once the way is
// clear, and carries out the turns that the traffic zones ask for: once the car has passed
// the turning point it is put onto that point with its new heading at once.
#pragma once

#include <limits>
#include <vector>

#include <glm/glm.hpp>

#include "engine/Component.h"
#include "engine/Ref.h"

class CarCtrl;
class Collider;
class Rigidbody;
class TrafficCtrlMain;

class CarTrigger : public Component {
public:
    static constexpr float kNothingMeasured = std::numeric_limits<float>::max();

    Ref<Rigidbody> carRgd;  // the car body this trigger drives
    float speed = 0.0f;     // cruising speed, m/s; 0 means 8, a negative one stands still
    Coroutine fitRoutine;   // the turning routine started last
    bool fitStarted = false;
    float squaredDistPrev = kNothingMeasured;
    glm::vec3 velocityBeforeStop{0.0f};  // zero: nothing saved

    void Start() override;
    void OnTriggerEnter(Collider* other) override;
    void OnTriggerExit(Collider* other) override;
    void OnDestroy() override;

    void StopCar();
    void RunCar(float delay);
    void LaunchCrossroadFit(glm::vec3 flipPoint, glm::vec3 moveDir);
    void SwitchAngularVelocity(bool setActive);

    // The car's driving velocity (the body's own while no CarCtrl carries it). Once the car
    // has left traffic, setting it does nothing: a wreck is not driven.
    glm::vec3 velocity() const;
    void SetVelocity(glm::vec3 value);

    bool IsDetectedCarAtFront(Collider* detectedCar) const;
    static glm::vec2 Vector3dTo2d(glm::vec3 v) { return {v.x, v.z}; }

    // Bookkeeping so that a car that leaves traffic does not strand the others: the
    // intersection that admitted it, and the cars it has stopped behind it.
    Ref<TrafficCtrlMain> admittedBy;
    std::vector<Ref<CarTrigger>> stoppedBehind;

private:
    CarCtrl* driver() const;
    Routine Run(float runDelay);
    Routine CrossroadFit(glm::vec3 flipPoint, glm::vec3 moveDir);
};
