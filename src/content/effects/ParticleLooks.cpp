/*
 * Hands out shared particle materials and creates child objects whose particle systems are already
 * set to play once or to loop. The materials are built on first use and then kept, so effects that
 * use the same look share one material. The system helpers set only timing, space and removal; the
 * caller fills in bursts, shape and colour on the returned pointer.
 */
#include "content/effects/ParticleLooks.h"

#include "content/art/GameArt.h"
#include "engine/GameObject.h"

namespace {
MaterialPtr Make(const char* shader, const std::shared_ptr<Texture>& texture) {
    MaterialPtr material = Material::Create(shader);
    material->SetMainTexture(texture);
    return material;
}
}  // namespace

namespace ParticleLooks {
MaterialPtr Glow() {
    // Built on the first call and kept for the whole run; a change made through the returned
    // pointer shows in every effect using this material.
    static MaterialPtr m = Make("Particles/Additive", GameArt::GlowTexture());
    return m;
}
MaterialPtr Fire() {
    static MaterialPtr m = Make("Particles/Additive", GameArt::PuffTexture());
    return m;
}
MaterialPtr Spark() {
    static MaterialPtr m = Make("Particles/Additive", GameArt::SparkTexture());
    return m;
}
MaterialPtr Smoke() {
    static MaterialPtr m = Make("Particles/Lit", GameArt::PuffTexture());
    return m;
}

ParticleSystem* AddOneShot(Transform* parent, const std::string& name, float duration) {
    GameObject* object = GameObject::Create(name, parent);
    auto* ps = object->AddComponent<ParticleSystem>();
    ps->main.duration = duration;
    ps->main.loop = false;
    ps->main.simulationSpace = ParticleSystemSimulationSpace::World;
    ps->main.stopAction = ParticleSystemStopAction::Destroy;
    // With no steady rate, nothing appears until the caller adds bursts or sets a rate of its own.
    ps->emission.rateOverTime = 0.0f;
    return ps;
}

ParticleSystem* AddLooping(Transform* parent, const std::string& name, float duration,
                           ParticleSystemSimulationSpace space) {
    auto* ps = GameObject::Create(name, parent)->AddComponent<ParticleSystem>();
    ps->main.loop = true;
    ps->main.duration = duration;
    ps->main.simulationSpace = space;
    return ps;
}

Gradient Fade(glm::vec3 from, glm::vec3 to, std::initializer_list<float> alphas) {
    std::vector<GradientAlphaKey> keys;
    const size_t n = alphas.size();
    size_t i = 0;
    // Four alphas land at times 0, 1/3, 2/3 and 1. A single alpha goes to time 0, which avoids
    // dividing by n - 1 = 0.
    for (float a : alphas) keys.push_back({a, n > 1 ? static_cast<float>(i++) / static_cast<float>(n - 1) : 0.0f});
    return Gradient({{from, 0.0f}, {to, 1.0f}}, keys);
}
}  // namespace ParticleLooks
