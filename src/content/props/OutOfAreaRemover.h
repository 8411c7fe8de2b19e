// OutOfAreaRemover: removes an object tree (a bomber after its pass) once every body of it has
// left the city's camera area by more than `margin` world units, so that aircraft do not pile
// up beyond the map for the rest of the game.
#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"

class Rigidbody;

class OutOfAreaRemover : public Component {
public:
    std::vector<Ref<Rigidbody>> bodies;
    float margin = 300.0f;

    void Start() override { StartCoroutine(Watch()); }

private:
    Routine Watch();
    bool AllOutside() const;
};
