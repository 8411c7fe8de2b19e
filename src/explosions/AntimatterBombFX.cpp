/*
 * Plays the bomb's show as coroutines that all read timerTime, which the damage tick advances, so
 * they need no clock of their own. SetUp probes for ground, copies the materials and starts the
 * chains; without ground it only arranges the removal. ChainFullLifeTime calls Grow each frame,
 * which also hands the core's radius to the damage side, then plays the collapse. Below
 * maxRadiusMesh it starts ChainTerrain, and that routine then removes the bomb once its lines have
 * faded; otherwise ChainFullLifeTime removes it.
 */
#include "explosions/AntimatterBombFX.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "explosions/NuclearFxCtrl.h"
#include "explosions/TerrainDeformer.h"
#include "frame/AudioCtrl.h"
#include "frame/Layers.h"

namespace {
// Destroys the whole object that carries the component, after the delay in seconds; null is
// ignored.
void DestroyObjectOf(Component* component, float delay = 0.0f) {
    if (component) Destroy(component->gameObject(), delay);
}
}  // namespace

void AntimatterBombFX::SetUp() {
    // The base set-up comes first: it fixes the centre and layer mask that the damage sweep uses
    // from then on.
    ExplosionBase::SetUp();
    rayOrigin = transform()->position() + glm::vec3(0.0f, 1.0f, 0.0f);
    layerGround = LayersBitshift::ground;
    isGroundFound = Physics::Raycast(rayOrigin, glm::vec3(0, -1, 0), hitToGround, 500.0f, layerGround);
    // Without ground within reach none of the visual chains start. The damage sphere still runs,
    // and the bomb is removed after its life.
    if (!isGroundFound) {
        StartCoroutine(RemoveAfterLife());
        return;
    }

    if (meshRenSphereExternal && meshRenSphereExternal->sharedMaterial()) {
        // A private copy, because writing to the shared material would change everything else
        // drawn with it. Grow rewrites the core's copy below every frame for the same reason.
        matInsSphereExternal = std::make_shared<Material>(*meshRenSphereExternal->sharedMaterial());
        matInsSphereExternal->SetFloat("_DistortionStrength", 3.0f);
        meshRenSphereExternal->SetMaterial(matInsSphereExternal);
    }
    if (meshRenSphereInternal && meshRenSphereInternal->sharedMaterial()) {
        matInsSphereInternal = std::make_shared<Material>(*meshRenSphereInternal->sharedMaterial());
        meshRenSphereInternal->SetMaterial(matInsSphereInternal);
    }
    if (lineMat) matInsLine = std::make_shared<Material>(*lineMat);

    // The probe starts one unit up, so a bomb lying on the ground may read a hair below it;
    // it is on the ground all the same (a negative height would aim the sweep backwards).
    distToGround = std::max(0.0f, transform()->position().y - hitToGround.point.y);
    const float windRadius = WindRadius(distToGround);
    // Above 5 units there is room for a wind from below; at 5 or less the ground wind plays
    // instead, so only one of the two is started.
    if (distToGround > 5.0f) {
        StartCoroutine(ChainWindDownCtrl(windRadius));
    } else {
        StartCoroutine(ChainWindGround());
    }
    StartCoroutine(ChainFullLifeTime());
    StartCoroutine(ChainWindUpCtrl(windRadius));
    AudioCtrl::PlayFX("amb_main", 1.0f);
}

// Interpolates linearly, and the output range may run downwards: (1, 0, 0.645, 0.3, 0.99) is
// halfway through the input and gives 0.5.
float AntimatterBombFX::NormalizeInRange(float rangeMin, float rangeMax, float currentValue, float minValue,
                                         float maxValue) {
    // Equal bounds would divide by zero. With a life of 0, a time of 0 is not below minValue and
    // reads as rangeMax, the finished state.
    if (maxValue == minValue) return currentValue < minValue ? rangeMin : rangeMax;
    return rangeMin + (rangeMax - rangeMin) * ((currentValue - minValue) / (maxValue - minValue));
}

// Falls linearly and meets the constant without a jump: 14.5 units up gives 33 - 3 = 30, and at 29
// both branches agree on 27.
float AntimatterBombFX::WindRadius(float height) {
    return height < maxRadiusMesh ? 33.0f - 6.0f * height / maxRadiusMesh : 27.0f;
}

// Dividing by the current length first keeps the brightness from piling up, since Grow calls this
// on the colour it wrote a frame earlier. Intensity 3 gives a length of about 6, intensity 8 about
// 192. The length includes alpha, so alpha is scaled too.
void AntimatterBombFX::UpdateHDRIntensity(Material& mat, float intensityLikeInUI) {
    const glm::vec4 color = mat.GetColor("_EmissionColor");
    const float length = glm::length(color);
    if (length == 0.0f) return;  // no hue to brighten
    mat.SetColor("_EmissionColor", color / length * std::exp2(intensityLikeInUI - 0.4169f));
}

// Changes the height alone and keeps x and z. The ground wind is recognised by its pointer, so
// callers pass plain heights and the shift is applied in this one place.
void AntimatterBombFX::UpdateLocalPosY(Transform* psTfm, float value) {
    if (!psTfm) return;
    if (psTfm == psWindGroundTfm.get()) value -= windGroundShiftY;
    glm::vec3 p = psTfm->localPosition();
    p.y = value;
    psTfm->SetLocalPosition(p);
}

// Null is ignored here and in the setters below, so the chains can pass a reference's pointer
// unchecked.
void AntimatterBombFX::UpdateStartLifetime(ParticleSystem* ps, float value) {
    if (ps) ps->main.startLifetime.SetConstant(value);
}
void AntimatterBombFX::UpdateStartSpeed(ParticleSystem* ps, float value) {
    if (ps) ps->main.startSpeed.SetConstant(value);
}
void AntimatterBombFX::UpdateStartSize(ParticleSystem* ps, float value) {
    if (ps) ps->main.startSize.SetConstant(value);
}
void AntimatterBombFX::UpdateGravity(ParticleSystem* ps, float value) {
    if (ps) ps->main.gravityModifier.SetConstant(value);
}
void AntimatterBombFX::UpdateLength(ParticleSystem* ps, float value) {
    if (ps) ps->renderer.lengthScale = value;
}
void AntimatterBombFX::UpdateRadius(ParticleSystem* ps, float value) {
    if (ps) ps->shape.radius = value;
}

// Falls back to a bare object when there is no prefab, and adds a LineRenderer if the object lacks
// one. The lines share matInsLine, and ChainTerrain fades and destroys them through the list
// filled here.
LineRenderer* AntimatterBombFX::CreateLine() {
    const Template* prefab = linePrefab.get();
    GameObject* object = prefab ? Instantiate(*prefab) : GameObject::Create();
    object->SetName("line");
    LineRenderer* line = object->GetComponent<LineRenderer>();
    if (!line) line = object->AddComponent<LineRenderer>();
    line->material = matInsLine;
    lines.push_back(line);
    return line;
}

// One frame of growth, all of it derived from timerTime. Halfway through the life s is 0.645, p is
// 0.5 and the outer scale is 30.
void AntimatterBombFX::Grow() {
    const float s = NormalizeInRange(0.3f, 0.99f, timerTime, 0.0f, sphereLifeTime);
    const float p = NormalizeInRange(0.0f, 1.0f, timerTime, 0.0f, sphereLifeTime);
    if (matInsSphereInternal) UpdateHDRIntensity(*matInsSphereInternal, NormalizeInRange(3.0f, 8.0f, timerTime, 0.0f, sphereLifeTime));
    float external = 0.0f;
    if (sphereExternal) {
        external = NormalizeInRange(0.0f, fxSphereDiameter, timerTime, 0.0f, sphereLifeTime);
        sphereExternal->SetLocalScale(glm::vec3(external));
    }
    if (sphereInternal) sphereInternal->SetLocalScale(glm::vec3(s));
    for (const Ref<Transform>& wind : {psWindSphereUpTfm, psWindSphereDownTfm, psWindGroundTfm})
        if (wind) wind->SetLocalScale(glm::vec3(p));
    // The sparks are driven by s over its own range, so they follow the same progress: halfway,
    // lifetime is 0.5, size 1.5, speed 25 and length 10.
    if (ParticleSystem* sparks = psSparksStart.get()) {
        sparks->transform()->SetLocalScale(glm::vec3(p * s));
        UpdateStartLifetime(sparks, NormalizeInRange(1.0f, 0.0f, s, 0.3f, 0.99f));
        UpdateStartSize(sparks, NormalizeInRange(2.0f, 1.0f, s, 0.3f, 0.99f));
        UpdateStartSpeed(sparks, NormalizeInRange(50.0f, 0.0f, s, 0.3f, 0.99f));
        UpdateLength(sparks, NormalizeInRange(20.0f, 0.0f, s, 0.3f, 0.99f));
    }
    // The core's scale is relative to the outer sphere, so its radius is half the product: 0.645 *
    // 30 / 2 = 9.675 halfway, 29.7 at the end. Without an outer sphere it stays 0.
    internalSphereRadius = s * external * 0.5f;
}

Routine AntimatterBombFX::ChainFullLifeTime() {
    // The damage sphere stops its clock in the step that reaches the life; a clock stopped
    // exactly on it would otherwise keep the timeline growing for ever.
    while (timerTime <= sphereLifeTime && enabled()) {
        Grow();
        co_await NextFrame();
    }

    DestroyObjectOf(psSparksStart.get(), 0.1f);
    if (psSparksEnd) psSparksEnd->gameObject()->SetActive(true);
    if (distToGround < maxRadiusMesh) {
        // Set before the routine starts, because the end of this one reads it to leave the removal
        // to ChainTerrain.
        isCraterMade = true;
        StartCoroutine(ChainTerrain());
    }
    AudioCtrl::PlayFX("amb_end", 0.2f);

    while (sphereExternal && sphereExternal->localScale().x > 0.0f) {
        sphereExternal->SetLocalScale(Math::MoveTowards(sphereExternal->localScale(), glm::vec3(0.0f), 200.0f * Time::deltaTime()));
        co_await NextFrame();
    }
    if (sphereExternal) Destroy(sphereExternal->gameObject());
    // With a crater, DestroyObj here would remove the bomb after one second, while ChainTerrain
    // still fades its lines for five.
    if (!isCraterMade) DestroyObj();
}

// Lifts the upper wind slightly during the first second, then strengthens its pull until the life
// ends. With a life of 5 s, gravity at 3 s is halfway from 0.07 to 1.2, which is 0.635.
Routine AntimatterBombFX::ChainWindUpCtrl(float windRadius) {
    ParticleSystem* ps = psWindSphereUp.get();
    UpdateStartSize(ps, 10.0f);
    UpdateGravity(ps, 0.07f);
    UpdateRadius(ps, windRadius);
    while (timerTime < 1.0f) {
        UpdateLocalPosY(psWindSphereUpTfm.get(), NormalizeInRange(0.0f, 0.25f, timerTime, 0.0f, 1.0f));
        co_await NextFrame();
    }
    while (timerTime < sphereLifeTime) {
        // The reference is read again after each suspension, since the system may have been
        // destroyed meanwhile and the pointer taken at the top would then dangle.
        UpdateGravity(psWindSphereUp.get(), NormalizeInRange(0.07f, 1.2f, timerTime, 1.0f, sphereLifeTime));
        co_await NextFrame();
    }
    if (psWindSphereUpTfm) Destroy(psWindSphereUpTfm->gameObject());
}

Routine AntimatterBombFX::ChainWindDownCtrl(float windRadius) {
    ParticleSystem* ps = psWindSphereDown.get();
    if (ps) ps->gameObject()->SetActive(true);
    UpdateStartSize(ps, 10.0f);
    UpdateGravity(ps, -0.07f);
    UpdateRadius(ps, windRadius);
    while (timerTime < sphereLifeTime) {
        UpdateGravity(psWindSphereDown.get(), NormalizeInRange(-0.07f, -1.2f, timerTime, 1.0f, sphereLifeTime));
        co_await NextFrame();
    }
    if (psWindSphereDownTfm) Destroy(psWindSphereDownTfm->gameObject());
}

Routine AntimatterBombFX::ChainWindGround() {
    // Heights are local to the bomb, so this target lies 2.5 units above the ground: a bomb 2
    // units up gets 0.5, one 4 units up gets -1.5.
    windGroundTrgPosY = 2.5f - distToGround;
    if (distToGround > 0.25f) windGroundStartPosY = 0.0f;
    if (ParticleSystem* ps = psWindGround.get()) {
        ps->gameObject()->SetActive(true);
        // Running the system five seconds ahead lets the wind appear already full instead of
        // building up from nothing.
        ps->Simulate(5.0f);
        ps->Play();
    }
    while (timerTime < 1.0f) {
        UpdateLocalPosY(psWindGroundTfm.get(), NormalizeInRange(0.0f, windGroundStartPosY, timerTime, 0.0f, 1.0f));
        co_await NextFrame();
    }
    while (timerTime < sphereLifeTime) {
        UpdateLocalPosY(psWindGroundTfm.get(),
                        NormalizeInRange(windGroundStartPosY, windGroundTrgPosY, timerTime, 1.0f, sphereLifeTime));
        co_await NextFrame();
    }
    // Fades the wind by 1 alpha per second and removes it when the first key reaches 0. Having no
    // keys also ends the loop, as there is nothing to fade.
    while (ParticleSystem* ps = psWindGround.get()) {
        const std::vector<GradientAlphaKey>& keys = ps->colorOverLifetime.color.gradient.alphaKeys;
        if (keys.empty() || keys.front().alpha == 0.0f) {
            Destroy(ps->gameObject());
            break;
        }
        NuclearFxCtrl::ChangeGradient(ps, 1.0f);
        co_await NextFrame();
    }
}

Routine AntimatterBombFX::ChainTerrain() {
    if (distToGround > maxRadiusMesh) co_return;
    if (TerrainDeformer* deformer = TerrainDeformer::Ins.get())
        deformer->DestroyTerrain(hitToGround.point, maxDiameterMesh, maxDiameterAlpha, distToGround, true);

    if (rayOriginLine) {
        // A higher bomb sweeps to a steeper angle in finer steps: 14.5 units up gives a target of
        // 82 degrees and a step of 0.14.
        const float targetPitch = NormalizeInRange(75.0f, 89.0f, distToGround, 0.0f, maxRadiusMesh);
        const float pitchStep = NormalizeInRange(0.2f, 0.08f, distToGround, 0.0f, maxRadiusMesh);
        constexpr float rayLength = 30.0f;
        glm::vec3 angles = rayOriginLine->localEulerAngles();
        const float startPitch = glm::degrees(distToGround / maxRadiusMesh);
        angles.x = startPitch;
        rayOriginLine->SetLocalEulerAngles(angles);

        LineRenderer* line = CreateLine();
        // The pitch is counted from the start rather than summed, so that the sweep ends on
        // the target after a whole number of steps.
        for (int k = 1; angles.x < targetPitch; ++k) {
            angles.x = std::min(startPitch + static_cast<float>(k) * pitchStep, targetPitch);
            // Turning 12 degrees per ray while the pitch climbs draws the spiral. From ground
            // level, 0 to 75 degrees in steps of 0.2 takes about 375 rays, or 12.5 turns.
            angles.y += 12.0f;
            rayOriginLine->SetLocalEulerAngles(angles);
            RaycastHit hit;
            if (Physics::Raycast(rayOriginLine->position(), rayOriginLine->forward(), hit, rayLength, layerGround)) {
                line->SetPositionCount(line->positionCount() + 1);
                line->SetPosition(line->positionCount() - 1, hit.point);
            } else if (line->positionCount() > 0) {
                // A miss closes the current line so that the next hit is not joined across the
                // gap. Further misses reuse the line that is still empty.
                line = CreateLine();
            }
            // Spreads the sweep over frames, 100 rays at a time.
            if (++sweepRays % 100 == 0) co_await NextFrame();
        }

        for (float elapsed = 0.0f; elapsed < 5.0f; elapsed += Time::deltaTime()) {
            for (const Ref<LineRenderer>& l : lines)
                if (l) l->widthMultiplier = NormalizeInRange(1.0f, 0.0f, elapsed, 0.0f, 5.0f);
            co_await NextFrame();
        }
        for (const Ref<LineRenderer>& l : lines)
            if (l) Destroy(l->gameObject());
    }
    DestroyObj();
}

Routine AntimatterBombFX::RemoveAfterLife() {
    co_await WaitUntil([this] { return timerTime >= sphereLifeTime; });
    DestroyObj();
}
