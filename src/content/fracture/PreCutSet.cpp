/*
 * Keeps one recorded cut per key and builds any number of props from it. Cached runs the cutting
 * function once under a seed derived from the key. Record, called from inside such a function,
 * turns the tool's output into plain piece data in the keeper's space. Arrange reads that data to
 * put a keeper around a solid, with hidden pieces beside it. The kept sets live until the process
 * ends, and the markers Arrange leaves point into them.
 */
#include "content/fracture/PreCutSet.h"

#include <map>
#include <memory>

#include "content/fracture/PreCutProp.h"
#include "damage/HealthStaticObj.h"
#include "damage/HealthStaticSlicedObj.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

namespace {
// Sets are added and never removed, so references returned by Cached stay valid.
std::map<std::string, std::unique_ptr<PreCutSet>>& Kept() {
    static std::map<std::string, std::unique_ptr<PreCutSet>> sets;
    return sets;
}
int cuts = 0;

uint64_t SeedOf(const std::string& key) {
    uint64_t h = 1469598103934665603ull;  // FNV-1a: the same on every platform
    for (unsigned char c : key) h = (h ^ c) * 1099511628211ull;
    return h;
}
}  // namespace

const PreCutSet& PreCut::Cached(const std::string& key, const std::function<PreCutSet()>& cut) {
    auto& kept = Kept();
    if (auto it = kept.find(key); it != kept.end()) return *it->second;
    // The game's random state is saved before seeding and restored after the cut. Without this,
    // the first use of a prop would shift every later draw in the game.
    const Random::State game = Random::state();
    Random::InitState(SeedOf(key));
    auto set = std::make_unique<PreCutSet>(cut());
    Random::SetState(game);
    ++cuts;
    return *kept.emplace(key, std::move(set)).first->second;
}

int PreCut::cutsMade() { return cuts; }

PreCutSet PreCut::Record(const Transform& keeper, const Transform& sliced, float health) {
    PreCutSet set;
    const glm::quat toKeeper = glm::inverse(keeper.rotation());
    for (const Transform* child : sliced.children()) {
        const GameObject* o = child->gameObject();
        const auto* filter = o->GetComponent<MeshFilter>();
        // Children without a mesh are left out of the set.
        if (!filter || !filter->mesh) continue;
        PreCutPiece piece;
        piece.mesh = filter->mesh;
        piece.position = keeper.InverseTransformPoint(child->position());
        piece.rotation = toKeeper * child->rotation();
        // Position and rotation are converted to the keeper's space, but scale is the child's
        // local one, so this relies on the sliced parent and the keeper being unscaled.
        piece.scale = child->localScale();
        piece.box = o->GetComponent<BoxCollider>() != nullptr;
        // A health of 60 gives pieces between 30 and 90. The draw happens at recording, so every
        // copy arranged from the set has the same values.
        piece.health = health * Random::Range(0.5f, 1.5f);
        set.pieces.push_back(piece);
    }
    return set;
}

PreCutProp* PreCut::Arrange(GameObject& solid, const PreCutSet& set, std::string kind, const std::string& keeperName) {
    Transform* place = solid.transform();
    GameObject* keeper = GameObject::Create(keeperName, place->parent());
    // The keeper takes the solid's position and rotation but not its scale. A solid scaled to 4 x
    // 3 x 0.1 keeps that scale itself, and the pieces, which carry their own size, are not
    // stretched by it.
    keeper->transform()->SetLocalPosition(place->localPosition());
    keeper->transform()->SetLocalRotation(place->localRotation());
    // Keeps the world pose, so the solid stays where it was under its new parent.
    place->SetParent(keeper->transform(), true);
    solid.SetName("solid");

    const auto* look = solid.GetComponent<MeshRenderer>();
    const MaterialPtr material = look ? look->sharedMaterial() : nullptr;
    GameObject* sliced = GameObject::Create("sliced", keeper->transform());
    sliced->SetActive(false);  // the pieces wake when the solid does, not while they are built
    for (const PreCutPiece& p : set.pieces) {
        GameObject* piece = GameObject::Create(p.box ? "slicedObj" : "piece", sliced->transform());
        piece->transform()->SetLocalPosition(p.position);
        piece->transform()->SetLocalRotation(p.rotation);
        piece->transform()->SetLocalScale(p.scale);
        piece->AddComponent<MeshFilter>(p.mesh);
        piece->AddComponent<MeshRenderer>(material);
        if (p.box) {
            piece->AddComponent<BoxCollider>();
        } else {
            // Fragments are convex slabs: their hull is exact, and it may ride on a body (a
            // facade panel's fragments go with the wall they hang on).
            auto* collider = piece->AddComponent<MeshCollider>();
            collider->SetConvex(true);
            collider->SetSharedMesh(p.mesh);
        }
        piece->AddComponent<HealthStaticObj>()->health = p.health;
    }
    solid.AddComponent<HealthStaticSlicedObj>()->slicedObj = sliced;

    auto* marker = keeper->AddComponent<PreCutProp>();
    marker->kind = std::move(kind);
    marker->solid = solid.GetComponent<HealthStaticSlicedObj>();
    marker->sliced = sliced;
    // Only the address is stored, so the set must outlive the marker: pass one returned by Cached,
    // not a temporary.
    marker->set = &set;
    return marker;
}
