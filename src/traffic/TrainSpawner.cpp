#include "traffic/TrainSpawner.h"

#include "damage/DamageCarriage.h"
#include "damage/DamageTrain.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "traffic/RailwayCtrl.h"
#include "traffic/TrainBaseCtrl.h"

namespace Train {

void TrainSpawner::OnTriggerEnter(Collider* other) {
    if (!other) return;
    GameObject* object = other->gameObject();
    if (object->destroyPending()) return;
    TrainBaseCtrl* vehicle = object->GetComponent<TrainBaseCtrl>();
    if (!vehicle) {
        // A wreck that was a train vehicle would otherwise lie at the line's end for good.
        if (object->GetComponent<DamageTrain>() || object->GetComponent<DamageCarriage>()) Destroy(object);
        return;
    }
    Destroy(object);
    const Joint* coupling = vehicle->joint.get();
    if (coupling && coupling->connectedBody()) return;  // a vehicle behind it is still coming
    // A train broken in the middle runs on in two parts: the one that arrives last brings the
    // next train, so that there is never more than one.
    RailwayCtrl* railway = railwayCtrl.get();
    if (railway && !railway->AnyVehicleOnLine()) railway->CreateTrain();
}

}  // namespace Train
