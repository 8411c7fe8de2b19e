/*
 * Fades fire, chars materials to black and lets particle effects finish after their owner is done
 * with them. The timed work runs as coroutines on the component passed in: each pass checks that
 * its target still exists, changes it by one small step and waits. The release functions work at
 * once and share Release, whose result tells them whether there is still an effect to wind down.
 * In both cases the particle system's Destroy stop action does the final removal.
 */
#include "damage/Burnout.h"

#include <string_view>
#include <vector>

#include <glm/gtx/norm.hpp>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "frame/SceneGameCtrl.h"

namespace {
// Alpha is 1 and counts in the distances below, so charring also moves a see-through material
// towards opaque.
constexpr glm::vec4 kBlack{0.0f, 0.0f, 0.0f, 1.0f};
constexpr std::string_view kGlossiness = "_Glossiness";

// The material farthest from opaque black (the first on ties; 0 with none).
size_t GetMostBrightMaterialIndex(const std::vector<MaterialPtr>& mats) {
    size_t best = 0;
    // Starting below zero lets the first material win even when it is black itself. Squared
    // lengths rank the same as lengths. Opaque grey at 0.6 scores 3 * 0.36 = 1.08 and so beats
    // pure red, which scores 1.
    float bestDistance = -1.0f;
    for (size_t i = 0; i < mats.size(); ++i) {
        const float distance = glm::length2(mats[i]->color() - kBlack);
        if (distance > bestDistance) {
            bestDistance = distance;
            best = i;
        }
    }
    return best;
}

// The material with the largest value of `property` (the first on ties; 0 with none).
size_t GetMostIntensityFloatIndex(const std::vector<MaterialPtr>& mats, std::string_view property) {
    size_t best = 0;
    for (size_t i = 1; i < mats.size(); ++i)
        if (mats[i]->GetFloat(property) > mats[best]->GetFloat(property)) best = i;
    return best;
}

// Puts the one shared burnout material in every slot and keeps the slot count. With no scene or no
// burnoutMat, the renderer keeps the materials it has.
void SetBlackMaterial(MeshRenderer* meshR) {
    SceneGameCtrl* scene = SceneGameCtrl::Ins();
    if (!scene || !scene->burnoutMat) return;
    meshR->SetSharedMaterials(std::vector<MaterialPtr>(meshR->sharedMaterials().size(), scene->burnoutMat));
}
}  // namespace

// The two effects start independently, so a missing renderer or particle system skips only its own
// part. With `time` 6 the paint changes every 0.1 s and the fire every 0.8 s, over 8 s.
void Burnout::LaunchBurnout(Component* mono, ParticleSystem* ps, MeshRenderer* meshR, float time) {
    MaterialsBurnout(mono, meshR, time);
    if (mono && ps) mono->StartCoroutine(FireFadeRoutine(ps, time + 2.0f, 10));
}

void Burnout::FireFade(Component* mono, ParticleSystem* ps, float time) {
    if (mono && ps) mono->StartCoroutine(FireFadeRoutine(ps, time, 10));
}

void Burnout::MaterialsBurnout(Component* mono, MeshRenderer* meshR, float time) {
    if (mono && meshR) mono->StartCoroutine(MaterialsBurnoutRoutine(meshR, time, 60));
}

Routine Burnout::FireFadeRoutine(ParticleSystem* target, float time, int stepsCount) {
    Ref<ParticleSystem> ps = target;
    ps->gameObject()->SetActive(true);
    ps->main.stopAction = ParticleSystemStopAction::Destroy;
    ps->Play();
    const float step = 1.0f / static_cast<float>(stepsCount);
    while (ps) {
        const glm::vec4 color = ps->main.startColor.color;
        // Alpha is read back from the system on every pass, and <= also catches a last step that
        // lands just below zero.
        if (color.a <= 0.0f) {
            ps->main.loop = false;  // burns out its last cycle, then removes itself
            co_return;
        }
        ps->main.startColor.color = glm::vec4(glm::vec3(color), color.a - step);
        co_await WaitForSeconds(time / static_cast<float>(stepsCount));
    }
}

Routine Burnout::MaterialsBurnoutRoutine(MeshRenderer* target, float time, int stepsCount) {
    Ref<MeshRenderer> meshR = target;
    std::vector<MaterialPtr> mats = meshR->materials();
    // Guards the lookups below, since both index helpers return 0 for an empty list.
    if (mats.empty()) co_return;
    const size_t brighterMatIndex = GetMostBrightMaterialIndex(mats);
    // Every material moves by the same step, sized so that the brightest is black at the end.
    const float vColor = glm::length(kBlack - mats[brighterMatIndex]->color()) / static_cast<float>(stepsCount);
    // Gloss is sized the same way from the glossiest material: 0.6 over 60 steps drops 0.01 at a
    // time, so a material at 0.3 is matt after 30.
    const float vGloss = mats[GetMostIntensityFloatIndex(mats, kGlossiness)]->GetFloat(kGlossiness) / static_cast<float>(stepsCount);
    while (meshR) {
        // The list is read again because it may have changed during the wait. The index still
        // comes from the first list, so if it no longer fits, the charring ends at once with the
        // black material.
        mats = meshR->materials();
        if (brighterMatIndex >= mats.size() || mats[brighterMatIndex]->color() == kBlack) {
            SetBlackMaterial(meshR.get());
            co_return;
        }
        for (const MaterialPtr& m : mats) {
            // The exact comparison with kBlack above relies on MoveTowards ending on the target
            // itself, not just near it. From opaque white the step is 1.732 / 60, about 0.029, so
            // an opaque grey at 0.3 is black after about 18 steps and then stays there.
            m->SetColor(Math::MoveTowards(m->color(), kBlack, vColor));
            m->SetFloat(kGlossiness, Math::MoveTowards(m->GetFloat(kGlossiness), 0.0f, vGloss));
        }
        meshR->SetMaterials(mats);
        co_await WaitForSeconds(time / static_cast<float>(stepsCount));
    }
}

// True means the effect is still playing and will destroy itself once it stops. False means it was
// null or has just been sent to Destroy, so callers must leave `ps` alone. Looping is not ended
// here; both callers do that afterwards.
bool Burnout::Release(ParticleSystem* ps, bool unparent) {
    if (!ps) return false;
    if (!ps->isPlaying()) {
        Destroy(ps->gameObject());
        return false;
    }
    if (unparent) {
        ps->transform()->SetParent(nullptr, true);
        // Set after detaching, so it replaces whatever local scale the change of parent leaves.
        ps->transform()->SetLocalScale(glm::vec3(1.0f));
    }
    ps->main.stopAction = ParticleSystemStopAction::Destroy;
    return true;
}

void Burnout::ReleaseLocalParticles(ParticleSystem* ps, bool unparent, float burnoutTime) {
    if (!Release(ps, unparent)) return;
    if (burnoutTime != 0.0f) ExpandDuration(ps, burnoutTime);
    ps->main.loop = false;
}

void Burnout::ReleaseWorldParticles(ParticleSystem* ps, bool unparent) {
    if (!Release(ps, unparent)) return;
    ps->main.loop = false;
}

// At time 3 of a 5-second cycle, a burnoutTime of 4 asks for 7 and the duration becomes 7; a
// burnoutTime of 1 asks for 4, which the cycle already covers, so nothing is touched.
void Burnout::ExpandDuration(ParticleSystem* ps, float burnoutTime) {
    if (!ps) return;
    const float t = ps->time();
    const float wanted = t + burnoutTime;
    if (wanted <= ps->main.duration) return;
    ps->Stop(false, ParticleSystemStopBehavior::StopEmittingAndClear);
    ps->main.duration = wanted;
    // The stop above cleared the particles, so the effect is simulated from its start back up to
    // `t` before it plays on.
    ps->Simulate(t, false, true);
    ps->Play(false);
}
