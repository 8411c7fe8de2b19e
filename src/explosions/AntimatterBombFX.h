// AntimatterBombFX: the antimatter bomb as the player sees it, on the same object as its
// damage sphere. A distorting outer sphere swells to full size while the glowing core inside
// it brightens and sparks stream in; winds are drawn into it from above and from below (or
// along the ground when the bomb lies on it). When the life is over the sphere collapses, the
// end sparks burst and, close to the ground, a crater is cut and a spiral of burnt lines is
// traced over it and fades. The timeline keeps the core's radius for the damage sphere and
// removes the bomb when everything has played. All progress is read from the damage sphere's
// own clock (timerTime), so the picture and the damage stay in step.
#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/Ref.h"
#include "engine/Template.h"
#include "engine/physics/Physics.h"
#include "engine/render/Material.h"
#include "explosions/AntimatterBombCtrl.h"

class LineRenderer;
class MeshRenderer;
class ParticleSystem;

class AntimatterBombFX : public AntimatterBombCtrl {
public:
    static constexpr float fxSphereDiameter = 60.0f;  // the outer sphere's final scale
    static constexpr float maxDiameterMesh = 58.0f;   // crater cut
    static constexpr float maxDiameterAlpha = 64.0f;  // crater paint
    static constexpr float maxRadiusMesh = 29.0f;     // no crater from this height up

    TemplateRef linePrefab;  // one burnt line (an object with a LineRenderer)
    Ref<Transform> sphereExternal;  // unit diameter at scale 1
    Ref<Transform> sphereInternal;  // child of sphereExternal: its scale is relative to it
    Ref<Transform> psWindSphereUpTfm, psWindSphereDownTfm, psWindGroundTfm;
    Ref<Transform> rayOriginLine;  // origin and direction of the line sweep's rays
    Ref<MeshRenderer> meshRenSphereExternal, meshRenSphereInternal;
    Ref<ParticleSystem> psWindSphereUp, psWindSphereDown, psWindGround;
    Ref<ParticleSystem> psSparksStart, psSparksEnd;  // psSparksEnd's object starts hidden
    MaterialPtr lineMat;
    MaterialPtr matInsSphereExternal, matInsSphereInternal, matInsLine;  // private copies
    int layerGround = 0;
    glm::vec3 rayOrigin{0.0f};
    float windGroundStartPosY = 0.25f;
    float windGroundTrgPosY = 0.0f;
    float windGroundShiftY = 0.0f;  // taken off every height given to the ground wind
    float distToGround = 0.0f;
    RaycastHit hitToGround;

    // What the timeline has done, for those who watch it.
    bool isGroundFound = false;
    bool isCraterMade = false;
    int sweepRays = 0;  // rays cast by the line sweep so far
    std::vector<Ref<LineRenderer>> lines;

    void SetUp() override;

    // rangeMin + (rangeMax - rangeMin) * (currentValue - minValue) / (maxValue - minValue),
    // not clamped. An empty input range reads as a step at minValue.
    static float NormalizeInRange(float rangeMin, float rangeMax, float currentValue, float minValue, float maxValue);
    // The wind radius for a bomb this high above the ground: 33 on it, 27 from 29 units up.
    static float WindRadius(float distToGround);
    // Sets "_EmissionColor" to its own direction times 2^(intensityLikeInUI - 0.4169).
    static void UpdateHDRIntensity(Material& mat, float intensityLikeInUI);
    void UpdateLocalPosY(Transform* psTfm, float value);
    static void UpdateStartLifetime(ParticleSystem* ps, float value);
    static void UpdateStartSpeed(ParticleSystem* ps, float value);
    static void UpdateStartSize(ParticleSystem* ps, float value);
    static void UpdateGravity(ParticleSystem* ps, float value);
    static void UpdateLength(ParticleSystem* ps, float value);
    static void UpdateRadius(ParticleSystem* ps, float value);
    LineRenderer* CreateLine();

private:
    Routine ChainFullLifeTime();
    Routine ChainWindUpCtrl(float windRadius);
    Routine ChainWindDownCtrl(float windRadius);
    Routine ChainWindGround();
    Routine ChainTerrain();
    // With no ground to play over, the bomb is removed once its sphere has run its life.
    Routine RemoveAfterLife();
    void Grow();
};
