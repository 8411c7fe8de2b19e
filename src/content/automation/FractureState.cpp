#include "content/automation/FractureState.h"

#include <nlohmann/json.hpp>

#include "content/fracture/PreCutProp.h"
#include "damage/HealthCtrl.h"
#include "engine/Automation.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/physics/Rigidbody.h"
#include "explosions/ExplosionBase.h"
#include "frame/DebrisBudget.h"

namespace {
bool IsPavement(const PreCutProp& prop) { return prop.kind == "sidewalk" || prop.kind == "kerb"; }

// Counts over the pre-cut props still in the scene (a prop whose whole object went, such as
// a billboard whose posts were worn down, is no longer counted). Props inside buildings that
// still stand behind their far stand-ins are not in the scene yet.
void WriteFracture(nlohmann::json& state) {
    int total = 0, intact = 0, fragments = 0;
    int pavements = 0, pavementsIntact = 0, segments = 0;
    for (const auto& object : World::Current().objects()) {
        const auto* prop = object->GetComponent<PreCutProp>();
        if (!prop || !object->activeInHierarchy()) continue;
        if (IsPavement(*prop)) {
            ++pavements;
            pavementsIntact += prop->intact() ? 1 : 0;
            segments += prop->piecesLeft();
        } else {
            ++total;
            intact += prop->intact() ? 1 : 0;
            fragments += prop->piecesLeft();
        }
    }
    state["props"] = {{"total", total}, {"intact", intact}, {"sliced", total - intact}, {"fragments", fragments}};
    state["sidewalks"] = {{"total", pavements}, {"intact", pavementsIntact}, {"segments", segments}};
    const DebrisBudget* rubble = DebrisBudget::Ins.get();
    state["rubble"] = {{"chunks", rubble ? rubble->pieces() : 0}, {"static", rubble ? rubble->staticPieces() : 0}};
}

// groundZero.standing: damage receivers still fixed in place (no free body, health left)
// within `kGroundZero` metres over the ground of where the latest explosion went off.
constexpr float kGroundZero = 20.0f;

void WriteGroundZero(nlohmann::json& state) {
    if (ExplosionBase::setOffCount == 0) return;
    const glm::vec2 at(ExplosionBase::lastSetOffAt.x, ExplosionBase::lastSetOffAt.z);
    int standing = 0;
    for (const auto& object : World::Current().objects()) {
        if (!object->activeInHierarchy()) continue;
        const auto* receiver = object->GetComponent<HealthCtrl>();
        if (!receiver || receiver->health <= 0.0f) continue;
        if (const auto* body = object->GetComponent<Rigidbody>(); body && !body->isKinematic()) continue;
        const glm::vec3 p = object->transform()->position();
        if (glm::distance(glm::vec2(p.x, p.z), at) <= kGroundZero) ++standing;
    }
    state["groundZero"] = {{"standing", standing}};
}
}  // namespace

void RegisterFractureState() {
    StateKeys::Register("fracture", WriteFracture);
    StateKeys::Register("groundZero", WriteGroundZero);
}
