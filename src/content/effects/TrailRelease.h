// TrailRelease: lets a flying object's trails outlive it. On the object's first contact the
// trail systems leave it, stop emitting and remove themselves once their last particle has
// died, so the smoke behind a meteor does not vanish the moment it strikes.
#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"

class ParticleSystem;

class TrailRelease : public Component {
public:
    std::vector<Ref<ParticleSystem>> trails;

    void OnCollisionEnter(const Collision& collision) override;
};
