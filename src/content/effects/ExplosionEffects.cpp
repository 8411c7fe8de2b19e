/*
 * Assembles the look of one explosion under a given root: flash, fireball, smoke and sparks as
 * one-shot particle systems, plus a lingering cloud. Sizes, speeds and emitter shapes grow with
 * the blast radius, while particle lifetimes, gravity and burst counts stay fixed, so a bigger
 * blast looks larger but lasts as long. Sorting orders run from smoke through fireball and flash
 * up to sparks.
 */
#include "content/effects/ExplosionEffects.h"

#include "content/effects/LeavesSmoke.h"
#include "content/effects/ParticleLooks.h"
#include "engine/GameObject.h"
#include "engine/Math.h"

namespace ExplosionEffects {

// Returns the four particle systems in the order they are added. The lingering cloud is not among
// them; it belongs to the LeavesSmoke component on root itself.
std::vector<Ref<ParticleSystem>> Build(GameObject& root, float radius) {
    using namespace ParticleLooks;
    const float s = radius;  // effects scale with the blast
    std::vector<Ref<ParticleSystem>> systems;

    ParticleSystem* flash = AddOneShot(root.transform(), "flash", 0.3f);
    flash->transform()->SetLocalPosition({0.0f, 0.4f * s, 0.0f});  // above the ground it would cut into
    flash->main.startLifetime = 0.3f;
    // With no speed and no emitter shape, both flash particles stay on one spot and only grow and
    // fade. At radius 5 their start size is 12, which the size curve takes from 7.2 to 15.6.
    flash->main.startSpeed = 0.0f;
    flash->main.startSize = 2.4f * s;
    flash->main.startColor = glm::vec4(1.0f, 0.93f, 0.75f, 1.0f);
    flash->emission.bursts = {{0.0f, 2}};
    flash->shape.enabled = false;
    flash->colorOverLifetime.enabled = true;
    flash->colorOverLifetime.color = Fade({1, 1, 1}, {1, 0.7f, 0.4f}, {1.0f, 0.5f, 0.0f});
    flash->sizeOverLifetime.enabled = true;
    flash->sizeOverLifetime.size = MinMaxCurve::FromCurve(AnimationCurve::Linear(0, 0.6f, 1, 1.3f));
    flash->renderer.material = Glow();
    flash->renderer.sortingOrder = 3;
    systems.emplace_back(flash);

    ParticleSystem* fire = AddOneShot(root.transform(), "fireball", 0.4f);
    fire->main.startLifetime = MinMaxCurve::Between(0.6f, 1.2f);
    fire->main.startSpeed = MinMaxCurve::Between(0.3f * s, 1.1f * s);
    fire->main.startSize = MinMaxCurve::Between(0.8f * s, 1.3f * s);
    fire->main.startRotation = MinMaxCurve::Between(0.0f, 360.0f);
    // Negative gravity makes the fire drift upwards, as it does for the smoke below; the sparks
    // take full gravity and fall back.
    fire->main.gravityModifier = -0.05f;
    // The second burst comes a tenth of a second later, so the 34 puffs differ in age and do not
    // all fade together.
    fire->emission.bursts = {{0.0f, 24}, {0.1f, 10}};
    fire->transform()->SetLocalRotation(Math::Euler(-90.0f, 0.0f, 0.0f));  // a dome rising off the ground
    fire->shape.shapeType = ParticleSystemShapeType::Hemisphere;
    fire->shape.radius = 0.3f * s;
    fire->colorOverLifetime.enabled = true;
    fire->colorOverLifetime.color =
        Gradient({{{1.0f, 0.62f, 0.28f}, 0.0f}, {{0.95f, 0.35f, 0.06f}, 0.3f}, {{0.3f, 0.07f, 0.02f}, 1.0f}},
                 {{0.45f, 0.0f}, {0.35f, 0.4f}, {0.0f, 1.0f}});
    fire->sizeOverLifetime.enabled = true;
    fire->sizeOverLifetime.size = MinMaxCurve::FromCurve(AnimationCurve::Linear(0, 0.5f, 1, 1.5f));
    fire->rotationOverLifetime.enabled = true;
    fire->rotationOverLifetime.angularVelocity = MinMaxCurve::Between(-60.0f, 60.0f);
    fire->renderer.material = Fire();
    fire->renderer.sortingOrder = 2;
    systems.emplace_back(fire);

    ParticleSystem* smoke = AddOneShot(root.transform(), "smoke", 1.2f);
    smoke->transform()->SetLocalRotation(Math::Euler(-90.0f, 0.0f, 0.0f));  // the shape emits along +Z: up
    smoke->main.startLifetime = MinMaxCurve::Between(5.0f, 8.0f);
    smoke->main.startSpeed = MinMaxCurve::Between(0.15f * s, 0.5f * s);
    smoke->main.startSize = MinMaxCurve::Between(1.0f * s, 1.6f * s);
    smoke->main.startRotation = MinMaxCurve::Between(0.0f, 360.0f);
    smoke->main.startColor = glm::vec4(0.26f, 0.24f, 0.22f, 1.0f);
    smoke->main.gravityModifier = -0.03f;
    // The steady rate adds puffs behind the opening burst, which itself waits 0.05 s and so
    // follows the first flames.
    smoke->emission.rateOverTime = 20.0f;
    smoke->emission.bursts = {{0.05f, 16}};
    smoke->shape.shapeType = ParticleSystemShapeType::Cone;
    smoke->shape.angle = 35.0f;
    smoke->shape.radius = 0.4f * s;
    smoke->colorOverLifetime.enabled = true;
    // Alpha starts and ends at zero, so a puff neither pops into view over the fireball nor
    // vanishes abruptly after its 5 to 8 seconds.
    smoke->colorOverLifetime.color = Fade({0.9f, 0.85f, 0.8f}, {1, 1, 1}, {0.0f, 0.95f, 0.75f, 0.0f});
    smoke->sizeOverLifetime.enabled = true;
    smoke->sizeOverLifetime.size = MinMaxCurve::FromCurve(AnimationCurve::Linear(0, 0.6f, 1, 2.2f));
    smoke->rotationOverLifetime.enabled = true;
    smoke->rotationOverLifetime.angularVelocity = MinMaxCurve::Between(-15.0f, 15.0f);
    smoke->renderer.material = Smoke();
    smoke->renderer.sortingOrder = 1;
    systems.emplace_back(smoke);

    ParticleSystem* sparks = AddOneShot(root.transform(), "sparks", 0.2f);
    sparks->main.startLifetime = MinMaxCurve::Between(0.5f, 1.3f);
    sparks->main.startSpeed = MinMaxCurve::Between(1.2f * s, 3.0f * s);
    sparks->main.startSize = MinMaxCurve::Between(0.05f * s, 0.1f * s);
    sparks->main.startColor = glm::vec4(1.0f, 0.8f, 0.4f, 1.0f);
    sparks->main.gravityModifier = 1.0f;
    sparks->emission.bursts = {{0.0f, 40}};
    sparks->shape.shapeType = ParticleSystemShapeType::Hemisphere;
    // The same turn as for the fireball: unturned, the hemisphere would open sideways and throw
    // part of the sparks into the ground.
    sparks->transform()->SetLocalRotation(Math::Euler(-90.0f, 0.0f, 0.0f));
    sparks->shape.radius = 0.2f * s;
    sparks->colorOverLifetime.enabled = true;
    sparks->colorOverLifetime.color = Fade({1, 1, 0.8f}, {1, 0.4f, 0.1f}, {1.0f, 1.0f, 0.0f});
    sparks->renderer.material = Spark();
    // Stretch draws each spark out along its velocity, so fast ones show as streaks that shorten
    // as they slow.
    sparks->renderer.renderMode = ParticleSystemRenderMode::Stretch;
    sparks->renderer.lengthScale = 1.0f;
    sparks->renderer.velocityScale = 0.06f;
    sparks->renderer.sortingOrder = 4;
    systems.emplace_back(sparks);

    // The pall that stays over the crater once the burst's own smoke has gone.
    LingeringSmoke::Cloud& pall = root.AddComponent<LeavesSmoke>()->cloud;
    // The reference writes straight into the component's own cloud, so nothing needs copying back.
    // At radius 5 the centre is 1.5 up and the radius 2.5.
    pall.center = {0.0f, 0.3f * s, 0.0f};
    pall.radius = 0.5f * s;
    // The cast drops the fraction: radius 5 gives 7.5 and so 7 puffs. The fixed part keeps at
    // least 4 for even the smallest blast.
    pall.puffs = static_cast<int>(4.0f + 0.7f * s);
    pall.size = 0.8f * s;
    pall.lifetime = 40.0f;
    pall.speed = 0.04f * s;
    pall.color = glm::vec4(0.24f, 0.23f, 0.22f, 0.65f);
    return systems;
}

}  // namespace ExplosionEffects
