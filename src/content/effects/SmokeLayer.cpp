#include "content/effects/SmokeLayer.h"

#include "content/effects/ParticleLooks.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "frame/LingeringSmoke.h"

LingeringSmoke* BuildSmokeLayer() {
    using namespace ParticleLooks;
    GameObject* object = GameObject::Create("LingeringSmoke");
    object->SetActive(false);
    object->transform()->SetRotation(Math::Euler(-90.0f, 0.0f, 0.0f));  // the hemisphere opens upwards
    auto* ps = object->AddComponent<ParticleSystem>();
    ps->main.loop = true;
    ps->main.duration = 10.0f;
    ps->main.simulationSpace = ParticleSystemSimulationSpace::World;
    ps->main.maxParticles = 900;
    ps->main.startRotation = MinMaxCurve::Between(0.0f, 360.0f);
    ps->emission.rateOverTime = 0.0f;  // puffs come only from the clouds raised
    ps->shape.shapeType = ParticleSystemShapeType::Hemisphere;
    ps->shape.radiusThickness = 1.0f;
    // Fade in over the first seconds (while the effect that raised them fades out), hold,
    // then thin out.
    ps->colorOverLifetime.enabled = true;
    ps->colorOverLifetime.color = Gradient({{glm::vec3(1.0f), 0.0f}, {glm::vec3(1.0f), 1.0f}},
                                           {{0.0f, 0.0f}, {1.0f, 0.12f}, {0.75f, 0.45f}, {0.3f, 0.75f}, {0.0f, 1.0f}});
    ps->sizeOverLifetime.enabled = true;
    ps->sizeOverLifetime.size = MinMaxCurve::FromCurve(AnimationCurve::Linear(0.0f, 0.7f, 1.0f, 2.4f));
    ps->rotationOverLifetime.enabled = true;
    ps->rotationOverLifetime.angularVelocity = MinMaxCurve::Between(-6.0f, 6.0f);
    // Warm smoke rises, slower as it cools; a breeze carries it off.
    ps->velocityOverLifetime.enabled = true;
    ps->velocityOverLifetime.x = MinMaxCurve::Between(0.6f, 1.1f);
    ps->velocityOverLifetime.y = MinMaxCurve::FromCurve(AnimationCurve::Linear(0.0f, 0.9f, 1.0f, 0.2f));
    ps->velocityOverLifetime.z = MinMaxCurve::Between(0.2f, 0.5f);
    ps->renderer.material = Smoke();
    ps->renderer.sortMode = ParticleSystemSortMode::Distance;
    auto* layer = object->AddComponent<LingeringSmoke>();
    layer->ps = ps;
    object->SetActive(true);
    return layer;
}
