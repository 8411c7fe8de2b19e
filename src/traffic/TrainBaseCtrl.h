// TrainBaseCtrl: the base of every train vehicle, the locomotive and the carriages. It holds the
// vehicle's body and the joint that couples it to the vehicle behind, and keeps the vehicle on
// its railway's line: there is no wheel on rail, so every physics step the body is put back on
// the line's curve, turned along it and left only the part of its velocity that runs along it.
// A vehicle leaves the line, falling free, when its rail bed has gone (a crater) or when it
// leaves the train logic (the damage component removes this component when the vehicle is hit):
// it then lets go of the train at both ends, so that the train runs on without it.
#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"

class Joint;
class Rigidbody;

namespace Train {

class RailTrack;
class RailwayCtrl;

class TrainBaseCtrl : public Component {
public:
    static constexpr float kSearchWindow = 6.0f;  // metres along the line the vehicle may move in a step

    Ref<Joint> joint;       // couples this vehicle to the one behind it; none on the last vehicle
    Ref<Rigidbody> rgdBody;
    // The line it runs on and the railway that sent it; set when the train is created.
    Ref<RailTrack> track;
    Ref<RailwayCtrl> railway;
    float halfLength = 5.0f;  // metres from the vehicle's middle to its buffers
    float couplingReach = 5.4f;  // metres from its middle to where it couples (half the gap past the buffers)
    float along = 0.0f;       // metres along the line of its middle

    void FixedUpdate() override;
    void OnDestroy() override;

    // Still running on the line as part of a train.
    bool onLine() const;
    // Leaves the line at once and drops out of the train logic.
    void LeaveLine();
    // Sets the vehicle onto the line where it stands, facing the way it faces.
    void PlaceOnLine();

private:
    void Release();

    bool onLine_ = true;
    bool placed_ = false;
    float facing_ = 1.0f;  // +1 when its nose points the way `along` grows
};

}  // namespace Train
