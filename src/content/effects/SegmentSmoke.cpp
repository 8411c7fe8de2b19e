#include "content/effects/SegmentSmoke.h"

#include "content/effects/ParticleLooks.h"
#include "engine/GameObject.h"
#include "engine/Template.h"

void RegisterSegmentSmoke() {
    Templates::Register("SegmentSmoke", [](GameObject& root) {
        // Few, large, slow puffs: thousands of copies wait hidden, and many play at once when
        // a building comes down, so each must stay cheap (at most 6 particles for 3 s).
        auto* ps = root.AddComponent<ParticleSystem>();
        ps->main.duration = 0.4f;
        ps->main.loop = false;
        ps->main.simulationSpace = ParticleSystemSimulationSpace::World;
        ps->main.stopAction = ParticleSystemStopAction::Destroy;
        ps->main.maxParticles = 6;
        ps->main.startLifetime = MinMaxCurve::Between(1.8f, 3.0f);  // seconds
        ps->main.startSpeed = MinMaxCurve::Between(0.4f, 1.4f);     // m/s
        ps->main.startSize = MinMaxCurve::Between(2.0f, 3.5f);      // metres
        ps->main.startRotation = MinMaxCurve::Between(0.0f, 360.0f);
        ps->main.startColor = glm::vec4(0.62f, 0.58f, 0.52f, 1.0f);  // concrete dust
        ps->main.gravityModifier = -0.02f;
        ps->emission.rateOverTime = 0.0f;
        ps->emission.bursts = {{0.0f, 5}};
        ps->shape.shapeType = ParticleSystemShapeType::Sphere;
        ps->shape.radius = 0.8f;
        ps->colorOverLifetime.enabled = true;
        ps->colorOverLifetime.color = ParticleLooks::Fade({1, 1, 1}, {1, 1, 1}, {0.0f, 0.7f, 0.45f, 0.0f});
        ps->sizeOverLifetime.enabled = true;
        ps->sizeOverLifetime.size = MinMaxCurve::FromCurve(AnimationCurve::Linear(0, 0.7f, 1, 1.8f));
        ps->renderer.material = ParticleLooks::Smoke();
        ps->renderer.sortingOrder = 1;
    });
}
