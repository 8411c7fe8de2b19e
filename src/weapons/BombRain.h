// BombRain: a scene-level bombardment that the content may place in a city. Every half second
// it drops a bomb from 50 units up over a random whole-numbered point of the 500 by 500 square
// around the world origin, until it has dropped bombLimit of them. No weapon creates it.
#pragma once

#include "engine/Component.h"
#include "engine/Template.h"

class BombRain : public Component {
public:
    TemplateRef bomb;      // a falling projectile carrying a rigid body
    int bombLimit = 500;   // bombs in total
    int bombLaunched = 0;

    void Start() override;

private:
    Routine Rain();
};
