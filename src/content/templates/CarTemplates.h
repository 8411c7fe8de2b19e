// The city's cars: "Car", a small car in traffic (kinematic body, front trigger, driving and
// damage components), "CarFire", the fire a hit car burns with, and the car body colours.
#pragma once

#include <glm/glm.hpp>

class GameObject;

void RegisterCarTemplates();
// Puts a vehicle's fire on `root`: flames over a box of `area` (metres, width, height and
// length) with smoke rising over them, looping until the burnout lets it go.
void BuildVehicleFire(GameObject& root, glm::vec3 area);
// Gives the game data its car body colours, unless it has some.
void FillCarColours();
