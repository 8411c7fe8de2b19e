/*
 * Passes aircraft-wide events to the sections and switches their physics. Sections report a touch,
 * a burst turbine or a broken joint here, and the callbacks carry the news back to all
 * subscribers. Each state flag is set before its callbacks run, so a repeated report returns at
 * once.
 */
#include "damage/DamageMain.h"

#include "damage/DamageBaseSection.h"
#include "damage/DamageTurbine.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Rigidbody.h"
#include "frame/AudioCtrl.h"

namespace Plane1 {
void DamageMain::Start() {
    if (behavior == Enums::PlaneMode::Idle)
        UseGravityForAllRgd();
    else
        audioPlaneEngine = AudioCtrl::PlayFX("Plane", 0.5f);
}

void DamageMain::OnPlaneDowned() {
    if (isDowned) return;
    isDowned = true;
    ActPlaneDowned.Invoke();
    UseGravityForAllRgd();
    // Raised last, so listeners find the aircraft marked as downed and its gravity on.
    planeDowned.Invoke(*this);
}

bool DamageMain::AnyTurbineBurst() const {
    for (const Ref<DamageBaseSection>& section : allSections)
        if (const auto* turbine = dynamic_cast<const DamageTurbine*>(section.get()); turbine && turbine->IsTurbineExploded)
            return true;
    return false;
}

void DamageMain::OnPlaneBreaked() {
    if (isBreaked) return;
    isBreaked = true;
    ActPlaneBreaked.Invoke();
    if (audioPlaneEngine) Destroy(audioPlaneEngine.get());
    AudioCtrl::PlayFX("bang_0", 1.0f);
    // The sections detached themselves in their Awake, so they are not destroyed with this object.
    Destroy(gameObject());
}

void DamageMain::AddDownedRotation(int planeSide) {
    for (const Ref<DamageBaseSection>& section : allSections)
        if (section && section->rgd && (section->isLeft ? 1 : 0) == planeSide)
            section->rgd->AddForce({0.0f, -3.0f, 0.0f}, ForceMode::Impulse);
}

// Has to run while the sections are still children; once their Awake has detached them, the search
// no longer finds them.
void DamageMain::CustomAction() {
    allSections.clear();
    for (DamageBaseSection* section : gameObject()->GetComponentsInChildren<DamageBaseSection>(true))
        allSections.emplace_back(section);
}

void DamageMain::UseGravityForAllRgd() {
    for (const Ref<DamageBaseSection>& section : allSections)
        if (section && section->rgd) section->rgd->SetUseGravity(true);
}
}  // namespace Plane1
