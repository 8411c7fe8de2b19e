/*
 * Turns a flat prop into a solid object with a hidden set of fragments. Slicing asks
 * SpriteExploder for the pieces and keeps them in `pieces` as inactive children; clearing,
 * finalising and the outline rebuild all work from that list. Finalising gives the pieces
 * colliders and health, moves them under "sliced" and ends by destroying this component, so
 * slicing has to come first and nothing can follow on the same instance.
 */
#include "buildings/Explodable.h"

#include "buildings/SpriteExploder.h"
#include "damage/HealthStaticObj.h"
#include "damage/HealthStaticSlicedObj.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "engine/outline/BoxCollider2D.h"
#include "engine/outline/PolygonCollider2D.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"

namespace {
// A new object at `at`'s world position, beside it (under the same parent).
GameObject* CreateBeside(const char* name, const Transform& at) {
    // Gets no rotation and keeps its default scale, so the prop's own turn and size stay on the
    // prop and are not taken over by the holder.
    GameObject* o = GameObject::Create(name, at.parent());
    o->transform()->SetPosition(at.position());
    o->transform()->SetRotation(glm::quat(1, 0, 0, 0));
    return o;
}

// A box collider around what the object draws, as one is fitted when added to a mesh.
void AddFittedBox(GameObject& prop) {
    auto* box = prop.AddComponent<BoxCollider>();
    if (const auto* filter = prop.GetComponent<MeshFilter>(); filter && filter->mesh) {
        box->SetCenter(filter->mesh->bounds().center);
        box->SetSize(filter->mesh->bounds().size());
    }
}
}  // namespace

void Explodable::ButtonSlice() {
    // The old fragments go before the new cut; otherwise they would stay on as children that
    // `pieces` no longer lists.
    if (!pieces.empty()) ButtonClear();
    GameObject& prop = *gameObject();
    // GeneratePieces needs an outline or a mesh with four corners to cut. A sprite with neither
    // collider gets a fitted outline here, or it could yield no fragments.
    if (prop.GetComponent<SpriteRenderer>() && !prop.GetComponent<PolygonCollider2D>() && !prop.GetComponent<BoxCollider2D>())
        PolygonCollider2D::AddFitted(prop);
    pieces.clear();
    std::vector<GameObject*> cut;
    switch (shatterType) {
        case ShatterType::Voronoi:
            cut = SpriteExploder::GeneratePieces(&prop, extraPoints, subshatterSteps, resetScaleForPieces, true);
            break;
        case ShatterType::Triangle:
            cut = SpriteExploder::GeneratePieces(&prop, extraPoints, subshatterSteps, resetScaleForPieces, false);
            break;
        default: Debug::LogError("invalid choice"); break;
    }
    for (GameObject* piece : cut) {
        // GeneratePieces has already put back the prop's scale and rotation, so the fragments are
        // attached to the prop as it finally stands.
        piece->transform()->SetParent(transform(), true);
        piece->SetActive(false);
        pieces.emplace_back(piece);
    }
}

void Explodable::ButtonClear() {
    // Cutting is content work, done before play, so the fragments go at once.
    for (const Ref<GameObject>& piece : pieces)
        if (GameObject* o = piece.get()) DestroyImmediate(o);
    pieces.clear();
    polygons3D.clear();
}

void Explodable::ButtonFinalize() {
    GameObject& prop = *gameObject();
    // A mesh collider gives way to a box. If the prop already has a BoxCollider, its size and
    // centre are left as they are.
    if (auto* mesh = prop.GetComponent<MeshCollider>()) DestroyImmediate(mesh);
    GameObject* keeper = CreateBeside("keeper", *prop.transform());
    GameObject* sliced = CreateBeside("sliced", *prop.transform());
    prop.SetName("solid");
    if (!prop.GetComponent<BoxCollider>()) AddFittedBox(prop);
    prop.AddComponent<HealthStaticSlicedObj>()->slicedObj = sliced;
    for (const Ref<GameObject>& ref : pieces) {
        GameObject* piece = ref.get();
        if (!piece) continue;
        // The outline only served cutting and previews; in play the fragment collides through its
        // own mesh.
        if (auto* outline = piece->GetComponent<PolygonCollider2D>()) DestroyImmediate(outline);
        auto* collider = piece->AddComponent<MeshCollider>();
        if (const auto* filter = piece->GetComponent<MeshFilter>()) collider->SetSharedMesh(filter->mesh);
        piece->AddComponent<HealthStaticObj>();
        piece->SetActive(true);
        // The fragments leave the prop before it moves under the keeper. Left as its children,
        // they would share the solid's fate instead of appearing in its place.
        piece->transform()->SetParent(sliced->transform(), true);
    }
    prop.transform()->SetParent(keeper->transform(), true);
    sliced->transform()->SetParent(keeper->transform(), true);
    // Each fragment is active in itself and hidden through this parent, so switching on one object
    // brings out the whole set.
    sliced->SetActive(false);
    DestroyImmediate(this);  // the last step: nothing of this object is touched after it
}

void Explodable::ButtonUpdateSolidMaterial() {
    auto* renderer = GetComponent<MeshRenderer>();
    if (!renderer || !renderer->sharedMaterial()) return;
    // Works on a copy, because the tiling set below would otherwise show on whatever else shares
    // the material.
    auto custom = std::make_shared<Material>(*renderer->sharedMaterial());
    custom->name = "custom";
    const glm::vec3 scale = transform()->localScale();
    // Tiling follows the local scale, one repeat per 8 units in x: a scale of 8 by 5 gives 1 by
    // 1.2 repeats.
    custom->SetMainTextureScale({scale.x * 0.125f, scale.y * 0.24f});
    custom->SetMainTextureOffset(materialOffset);
    renderer->SetSharedMaterial(std::move(custom));
}

void Explodable::RebuildOutlines() {
    polygons3D.clear();
    const Transform& prop = *transform();
    for (const Ref<GameObject>& ref : pieces) {
        const GameObject* piece = ref.get();
        const auto* outline = piece ? piece->GetComponent<PolygonCollider2D>() : nullptr;
        if (!outline) continue;
        std::vector<glm::vec3>& points = polygons3D.emplace_back();
        // TransformPoint applies the prop's rotation and scale, then the prop's position is
        // exchanged for the fragment's. With the prop at x = 10 and scale 2, a fragment at 11 and
        // an outline point at 0.5, this gives 11 + 11 - 10 = 12.
        for (glm::vec2 p : outline->GetPath(0))
            points.push_back(prop.TransformPoint({p.x, p.y, 0.0f}) + piece->transform()->position() - prop.position());
    }
}
