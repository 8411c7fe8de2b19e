// Trees, wind turbines and debris catchers of a city: trees stand kinematic on a joint until a
// blast cuts them loose; turbines turn their rotors on motor hinges until a blade is torn off;
// catchers under the sea and beneath the map remove what falls into them.
#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/Component.h"
#include "engine/Ref.h"

class DamageTree;
class GameObject;
class WindGenerator;

// The trees and turbines of the city on screen, for the state dump ("trees", "windGenerators").
class Greenery : public Component {
public:
    static inline Ref<Greenery> Ins;
    std::vector<Ref<DamageTree>> trees;
    std::vector<Ref<WindGenerator>> turbines;

    void Awake() override { Ins = this; }
};
void RegisterGreeneryState();

// A tree with its foot at `foot`; `seed` picks its size and shade.
GameObject* BuildTree(glm::vec3 foot, uint32_t seed);
// A wind turbine whose tower stands on `foot`; it turns itself to the common wind direction.
GameObject* BuildWindGenerator(glm::vec3 foot);
// A trigger box between `min` and `max` that removes whatever enters it.
GameObject* BuildDebrisCatcher(glm::vec3 min, glm::vec3 max);
