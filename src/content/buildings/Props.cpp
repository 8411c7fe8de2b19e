#include "content/buildings/Props.h"

#include "content/buildings/BuildingArt.h"
#include "content/buildings/BuildingGenerator.h"
#include "damage/HealthStaticObj.h"
#include "engine/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

namespace {
// One piece of a prop: a scaled shared mesh and, when `solid`, its box collider.
void Piece(GameObject& root, glm::vec3 center, glm::vec3 size, const MaterialPtr& material, bool solid = true,
           const MeshPtr& mesh = BuildingArt::Box()) {
    GameObject* o = GameObject::Create("Piece", root.transform());
    o->transform()->SetLocalPosition(center);
    o->transform()->SetLocalScale(size);
    o->AddComponent<MeshFilter>(mesh);
    o->AddComponent<MeshRenderer>(material);
    if (solid) o->AddComponent<BoxCollider>();
}

glm::vec4 Rgb(float r, float g, float b) { return {r, g, b, 1.0f}; }
}  // namespace

void BuildProp(GameObject& root, const std::string& kind, uint32_t seed) {
    using namespace BuildingArt;
    if (kind == "kiosk") {
        Piece(root, {0, 1.1f, 0}, {2.8f, 2.2f, 2.4f}, Plaster(Rgb(0.2f, 0.45f, 0.35f)));
        Piece(root, {0, 2.32f, 0}, {3.0f, 0.2f, 2.6f}, Metal(Rgb(0.85f, 0.85f, 0.8f)));
        Piece(root, {0, 1.3f, -1.21f}, {2.2f, 0.9f, 0.02f}, Glass(), false);
    } else if (kind == "billboard") {
        Piece(root, {-2.0f, 2.5f, 0}, {0.3f, 5.0f, 0.3f}, Metal(Rgb(0.4f, 0.4f, 0.42f)));
        Piece(root, {2.0f, 2.5f, 0}, {0.3f, 5.0f, 0.3f}, Metal(Rgb(0.4f, 0.4f, 0.42f)));
        Piece(root, {0, 5.5f, 0}, {6.0f, 3.0f, 0.3f}, Plaster(Rgb(0.95f, 0.75f, 0.2f)));
    } else if (kind == "bench") {
        Piece(root, {0, 0.45f, 0}, {2.0f, 0.1f, 0.6f}, Metal(Rgb(0.45f, 0.3f, 0.18f)));
        Piece(root, {0, 0.2f, 0}, {1.6f, 0.4f, 0.3f}, Metal(Rgb(0.3f, 0.3f, 0.3f)));
    } else if (kind == "lamp") {
        Piece(root, {0, 3.0f, 0}, {0.18f, 6.0f, 0.18f}, Metal(Rgb(0.3f, 0.32f, 0.34f)));
        Piece(root, {0, 5.9f, 0.5f}, {0.4f, 0.2f, 1.2f}, Metal(Rgb(0.9f, 0.9f, 0.8f)), false);
    } else if (kind == "busstop") {
        Piece(root, {0, 2.4f, 0}, {4.0f, 0.12f, 1.6f}, Metal(Rgb(0.3f, 0.4f, 0.5f)));
        Piece(root, {0, 1.2f, 0.75f}, {4.0f, 2.3f, 0.06f}, Glass());
        Piece(root, {0, 0.45f, 0.4f}, {3.0f, 0.1f, 0.5f}, Metal(Rgb(0.35f, 0.35f, 0.35f)), false);
    } else if (kind == "container") {
        static const glm::vec4 colors[] = {Rgb(0.72f, 0.22f, 0.15f), Rgb(0.15f, 0.35f, 0.6f), Rgb(0.2f, 0.5f, 0.3f),
                                           Rgb(0.85f, 0.6f, 0.15f)};
        Piece(root, {0, 1.3f, 0}, {6.0f, 2.6f, 2.4f}, Cladding(colors[seed % 4]));
    } else if (kind == "crane") {
        const MaterialPtr yellow = Metal(Rgb(0.95f, 0.7f, 0.1f));
        for (float x : {-3.5f, 3.5f})
            for (float z : {-3.5f, 3.5f}) Piece(root, {x, 6.0f, z}, {0.6f, 12.0f, 0.6f}, yellow);
        Piece(root, {0, 12.5f, 0}, {8.0f, 1.0f, 8.0f}, yellow);
        Piece(root, {0, 15.0f, 0}, {1.2f, 4.0f, 1.2f}, yellow);
        Piece(root, {0, 17.5f, 6.0f}, {1.0f, 1.0f, 28.0f}, yellow);
        Piece(root, {0, 16.5f, -7.0f}, {3.0f, 2.0f, 2.0f}, Concrete(Rgb(0.5f, 0.5f, 0.5f)));
    }
    auto* body = root.AddComponent<Rigidbody>();
    body->SetIsKinematic(true);
    body->SetMass(500.0f);
    auto* prop = root.AddComponent<HealthStaticObj>();
    prop->health = SegmentHealth::prop;
    prop->rgdBody = body;
}
