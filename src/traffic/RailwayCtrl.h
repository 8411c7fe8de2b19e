// RailwayCtrl: one railway, with one train at a time on its line. On its first frame and
// whenever the last vehicle of a train has reached a spawner zone it creates the next train at
// one of the line's two ends, drawn at random, and switches on the station stop for that
// direction of travel. It keeps the vehicles of the train it sent, for the spawner zones, the
// level crossings and the state dump. A train nothing is left of never reaches a spawner: once
// no vehicle of it runs on the line any more the railway sends the next one after a while; and
// carriages left standing without their locomotive roll off slowly to the nearer end.
#pragma once

#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Template.h"

namespace Train {

class RailTrack;
class TrainBaseCtrl;
class TrainCtrl;
class TrainSpawner;

class RailwayCtrl : public Component {
public:
    static constexpr float kLostTrainDelay = 8.0f;   // seconds before a train nothing runs of is replaced
    static constexpr float kStrandedDelay = 15.0f;   // seconds carriages without a locomotive stand
    static constexpr float kRollAwaySpeed = 3.0f;    // m/s they then roll off at

    TemplateRef trainPrefab;  // a TrainParent with the locomotive and its carriages, placed at the line's start
    std::vector<Ref<TrainSpawner>> trainSpawners;
    std::vector<Ref<GameObject>> stopTriggers;  // entry i belongs to spawn choice i
    // Spawn choice 1 starts the train at the far end of this railway's own line, heading back.
    glm::vec3 farEndPosition{0.0f};
    glm::quat farEndRotation{1.0f, 0.0f, 0.0f, 0.0f};
    Ref<RailTrack> track;
    TemplateRef derailEffect;  // dust and sparks where a vehicle leaves the line
    int trainsCreated = 0;

    void Start() override;
    void FixedUpdate() override;

    void CreateTrain();
    void DisableAllStopTriggers();

    // The vehicles of the train sent last, front to back (some may be gone).
    const std::vector<Ref<TrainBaseCtrl>>& train() const { return train_; }
    TrainCtrl* locomotive() const;
    // Whether any vehicle of that train still runs on the line.
    bool AnyVehicleOnLine() const;
    // Whether one runs within `reach` metres along the line of `along` (its buffers included).
    bool AnyVehicleNear(float along, float reach) const;
    // `vehicle` is leaving the line: the vehicle coupled to it lets go, and it throws up dust.
    void LetGo(TrainBaseCtrl& vehicle);

private:
    void WatchTrain();

    std::vector<Ref<TrainBaseCtrl>> train_;
    float lostFor_ = 0.0f;      // seconds no vehicle of the train has run on the line
    float strandedFor_ = 0.0f;  // seconds carriages have stood without a locomotive
};

}  // namespace Train
