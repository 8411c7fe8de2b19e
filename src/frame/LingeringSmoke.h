// LingeringSmoke: the smoke and dust that hang over the city after the blasts. Whatever ends
// a fire or a collapse (a nuclear cloud's timeline, a bomb's burst, a storey coming down)
// raises a cloud here; its puffs fade in as the effect that raised them fades out, then rise,
// spread, drift with the wind and thin out over tens of seconds. One particle system in the
// world holds every cloud of the scene, so that all of them are one draw, and its particle
// limit and the quality level's particle budget bound them as they bound every effect.
//
// The content builds the scene's layer (the system's look: material, growth, drift, fading);
// game code calls Raise, which does nothing in a scene without a layer.
#pragma once

#include <glm/glm.hpp>

#include "engine/Component.h"
#include "engine/Ref.h"

class ParticleSystem;

class LingeringSmoke : public Component {
public:
    struct Cloud {
        glm::vec3 center{0.0f};  // world; the puffs start within `radius` of it, above it
        float radius = 5.0f;     // world units
        int puffs = 10;
        float size = 6.0f;       // world units a puff is across when it appears
        float lifetime = 30.0f;  // seconds a puff lasts, give or take a fifth
        float speed = 0.8f;      // world units per second it sets off outwards and up at
        glm::vec4 color{0.25f, 0.24f, 0.23f, 0.8f};  // soot; dust is paler and thinner
    };

    static inline Ref<LingeringSmoke> Ins;  // the scene's layer, if it has one

    Ref<ParticleSystem> ps;  // configuration: the system the clouds are emitted into

    // Raises a cloud in the scene's layer; nothing when there is none.
    static void Raise(const Cloud& cloud);

    void Awake() override;
    void Emit(const Cloud& cloud);
};
