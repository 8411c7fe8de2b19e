// GroundDecals: paint that lies on the ground (street centre lines). When a crater sinks the
// ground under a piece of it, that piece goes, rather than hang in the air over the hole.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"

class Terrain;

class GroundDecals : public Component {
public:
    Ref<Terrain> terrain;
    float tolerance = 0.15f;  // world units the ground may sink before a piece goes

    void Start() override;
    void Update() override;

private:
    struct Piece {
        Ref<GameObject> object;
        float groundY;
    };
    std::vector<Piece> pieces_;
    uint64_t heightsSeen_ = 0;
};
