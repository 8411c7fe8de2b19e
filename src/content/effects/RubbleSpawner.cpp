#include "content/effects/RubbleSpawner.h"

#include <algorithm>
#include <string>

#include "buildings/Explodable.h"
#include "content/fracture/PreCutSet.h"
#include "content/fracture/SlabMesh.h"
#include "damage/HealthSegmentCtrl.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "frame/DebrisBudget.h"

namespace {
constexpr int kCutVariants = 4;       // differently cut unit slabs the chunks are taken from
constexpr int kSitesPerCut = 10;      // random cut sites in each: about 14 fragments
constexpr float kDensity = 60.0f;     // kg per m³, as light as the segments they come from
constexpr float kMinMass = 5.0f;      // kg
constexpr float kSpread = 1.5f;       // m/s of scatter on top of the segment's own motion

// A unit square slab (x, y −0.5..0.5, 1 thick) cut into fragments, each made a slab of the
// same thickness: chunks are these, scaled to the segment's face and thickness.
const PreCutSet& UnitCut(int variant) {
    return PreCut::Cached("rubble/unit slab " + std::to_string(variant), [] {
        GameObject* bench = World::Current().NewInactiveRoot("cutting bench");
        GameObject* face = GameObject::Create("face", bench->transform());
        face->AddComponent<MeshFilter>(Primitives::Quad());
        face->AddComponent<MeshRenderer>();
        auto* tool = face->AddComponent<Explodable>();
        tool->extraPoints = kSitesPerCut;
        tool->ButtonSlice();
        tool->ButtonFinalize();
        const Transform* keeper = bench->transform()->Find("keeper");
        PreCutSet cut = PreCut::Record(*keeper, *keeper->Find("sliced"), 1.0f);
        for (PreCutPiece& piece : cut.pieces) piece.mesh = SlabFromFace(*piece.mesh, 1.0f);
        DestroyImmediate(bench);
        return cut;
    });
}

MaterialPtr LookOf(const GameObject& segment) {
    const auto* renderer = segment.GetComponent<MeshRenderer>();
    if (!renderer) renderer = segment.GetComponentInChildren<MeshRenderer>();
    return renderer ? renderer->sharedMaterial() : nullptr;
}

// The rotation that lays the unit slab's face along the segment's two larger sides and its
// thickness along the thinnest (a turn of the axes, so never a mirror).
glm::quat FaceRotation(int thinAxis) {
    switch (thinAxis) {
        case 0: return glm::quat_cast(glm::mat3(glm::vec3(0, 1, 0), glm::vec3(0, 0, 1), glm::vec3(1, 0, 0)));
        case 1: return glm::quat_cast(glm::mat3(glm::vec3(0, 0, 1), glm::vec3(1, 0, 0), glm::vec3(0, 1, 0)));
        default: return glm::quat(1, 0, 0, 0);
    }
}
}  // namespace

void RubbleSpawner::AddToScene() {
    GameObject* rubble = GameObject::Create("Rubble");
    rubble->AddComponent<DebrisBudget>();
    rubble->AddComponent<RubbleSpawner>();
    for (int variant = 0; variant < kCutVariants; ++variant) UnitCut(variant);  // cut now, not in the middle of a blast
}

void RubbleSpawner::Awake() {
    HealthSegmentCtrl::looseSegmentWornOut.Subscribe(this, [this](const HealthSegmentCtrl& segment) { Spawn(segment); });
}

void RubbleSpawner::Spawn(const HealthSegmentCtrl& segment) {
    DebrisBudget* budget = DebrisBudget::Ins.get();
    const GameObject& o = *segment.gameObject();
    const auto* box = o.GetComponent<BoxCollider>();
    if (!budget || !box || !budget->HasRoom()) return;
    if (Time::time() != step_) {
        step_ = Time::time();
        madeThisStep_ = 0;
    }
    if (madeThisStep_ >= kChunksPerStep) return;

    const Transform& t = *o.transform();
    const glm::vec3 size = glm::abs(box->size() * t.lossyScale());
    const int thin = size.x <= size.y && size.x <= size.z ? 0 : (size.y <= size.z ? 1 : 2);
    const glm::quat rotation = t.rotation() * FaceRotation(thin);
    // The unit slab's axes in the segment's: its face spans the two larger sides.
    const glm::vec3 slab(size[(thin + 1) % 3], size[(thin + 2) % 3], size[thin]);
    const glm::vec3 centre = t.TransformPoint(box->center());
    const float volume = size.x * size.y * size.z;
    const int count = std::min(std::clamp(static_cast<int>(volume / 0.8f + 0.5f), kMinChunks, kMaxChunks),
                               kChunksPerStep - madeThisStep_);

    const PreCutSet& cut = UnitCut(Random::Range(0, kCutVariants));
    const MaterialPtr material = LookOf(o);
    const auto* body = segment.rgdBody.get();
    const glm::vec3 velocity = body ? body->velocity() : glm::vec3(0.0f);
    std::vector<size_t> picks(cut.pieces.size());
    for (size_t i = 0; i < picks.size(); ++i) picks[i] = i;
    for (int n = 0; n < count && n < static_cast<int>(picks.size()); ++n) {
        // A different fragment each time: swap a random one of the rest to the front.
        std::swap(picks[static_cast<size_t>(n)], picks[static_cast<size_t>(Random::Range(n, static_cast<int>(picks.size())))]);
        const PreCutPiece& piece = cut.pieces[picks[static_cast<size_t>(n)]];
        GameObject* chunk = GameObject::Create("Rubble");
        chunk->transform()->SetPositionAndRotation(centre + rotation * (piece.position * slab), rotation);
        chunk->transform()->SetLocalScale(slab);
        chunk->AddComponent<MeshFilter>(piece.mesh);
        chunk->AddComponent<MeshRenderer>(material);
        auto* collider = chunk->AddComponent<BoxCollider>();
        const Bounds& bounds = piece.mesh->bounds();
        collider->SetCenter(bounds.center);
        collider->SetSize(bounds.size());
        auto* chunkBody = chunk->AddComponent<Rigidbody>();
        const glm::vec3 extent = bounds.size() * slab;
        chunkBody->SetMass(std::max(kMinMass, extent.x * extent.y * extent.z * kDensity));
        chunkBody->SetVelocity(velocity + glm::vec3(Random::Range(-kSpread, kSpread), Random::Range(0.0f, kSpread),
                                                    Random::Range(-kSpread, kSpread)));
        chunkBody->SetAngularVelocity({Random::Range(-3.0f, 3.0f), Random::Range(-3.0f, 3.0f), Random::Range(-3.0f, 3.0f)});
        budget->Add(*chunk);
        ++madeThisStep_;
    }
}
