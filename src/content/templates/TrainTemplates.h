// The railway's trains: a train template per city ("<city>.Train"): a locomotive and three to
// five carriages, drawn at random for each copy, in one row behind the root, coupled by
// breakable joints; and "TrainDerail", the dust and sparks thrown up where a vehicle leaves the
// line.
#pragma once

#include <string>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace TrainTemplates {
constexpr float kLocomotiveMass = 300.0f;  // kg: light enough for the engine's force to move the train
constexpr float kCarriageMass = 110.0f;
constexpr int kMinCarriages = 3, kMaxCarriages = 5;
constexpr float kLocomotiveLength = 11.0f;  // metres, buffers included
constexpr float kCarriageLength = 10.0f;
constexpr float kGap = 0.8f;                // metres between two vehicles' buffers
constexpr float kHealth = 20.0f;  // a near hit of a large bomb, with the landing, burns a locomotive
constexpr float kCouplingStrength = 9000.0f;  // N a coupling holds before it breaks

// Metres from the locomotive's middle to the back of the longest train.
constexpr float LongestTrainBehind() {
    return kLocomotiveLength * 0.5f + kMaxCarriages * (kGap + kCarriageLength);
}
constexpr float HeaviestTrain() { return kLocomotiveMass + kMaxCarriages * kCarriageMass; }
// Metres a train of `mass` kg cruising at 10 m/s runs on once its locomotive starts braking
// for a station, until it stands.
float BrakingDistance(float mass);

// Registers the city's train: a copy made without a place stands at `position`, turned by
// `rotation` (the locomotive's middle, facing along the line).
void RegisterTrain(const std::string& name, glm::vec3 position, glm::quat rotation);
void RegisterEffects();
}  // namespace TrainTemplates
