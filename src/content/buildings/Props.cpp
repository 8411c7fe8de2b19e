#include "content/buildings/Props.h"

#include "content/buildings/BuildingArt.h"
#include "content/buildings/BuildingGenerator.h"
#include "content/fracture/FractureTools.h"
#include "damage/HealthStaticObj.h"
#include "engine/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

namespace {
// One piece of a prop: a scaled shared mesh; when `solid`, a box collider around it on the
// prop's body, where blasts find the prop's receiver.
GameObject* Piece(GameObject& body, glm::vec3 center, glm::vec3 size, const MaterialPtr& material, bool solid = true,
                  const MeshPtr& mesh = BuildingArt::Box()) {
    GameObject* o = GameObject::Create("Piece", body.transform());
    o->transform()->SetLocalPosition(center);
    o->transform()->SetLocalScale(size);
    o->AddComponent<MeshFilter>(mesh);
    o->AddComponent<MeshRenderer>(material);
    if (solid) {
        auto* box = body.AddComponent<BoxCollider>();
        box->SetCenter(center);
        box->SetSize(size);
    }
    return o;
}

// A flat part that shatters on the first blast that reaches it: it keeps its own collider,
// the pre-cut prop's solid. It hangs beside the prop's body rather than on it, so that a
// blast that wears the body away leaves the part to shatter.
void PreCutPiece(GameObject& body, const char* kind, glm::vec3 center, glm::vec3 size, const MaterialPtr& material,
                 FlatCut cut) {
    GameObject* part = GameObject::Create("Piece", body.transform()->parent());
    part->transform()->SetLocalPosition(center);
    part->transform()->SetLocalScale(size);
    part->AddComponent<MeshFilter>(BuildingArt::Box());
    part->AddComponent<MeshRenderer>(material);
    part->AddComponent<BoxCollider>();
    cut.face = {size.x, size.y};
    cut.thickness = size.z;
    FractureTools::PreCutFlat(*part, kind, cut);
}

glm::vec4 Rgb(float r, float g, float b) { return {r, g, b, 1.0f}; }

// Glass breaks into shards: triangles between scattered points.
FlatCut Pane(int extraPoints) { return {.type = Explodable::ShatterType::Triangle, .extraPoints = extraPoints, .health = 30.0f}; }
}  // namespace

void BuildProp(GameObject& prop, const std::string& kind, uint32_t seed) {
    using namespace BuildingArt;
    // The body is the receiver blasts wear down; pre-cut parts stand beside it.
    GameObject& body = *GameObject::Create("Body", prop.transform());
    if (kind == "kiosk") {
        Piece(body, {0, 1.1f, 0}, {2.8f, 2.2f, 2.4f}, Plaster(Rgb(0.2f, 0.45f, 0.35f)));
        Piece(body, {0, 2.32f, 0}, {3.0f, 0.2f, 2.6f}, Metal(Rgb(0.85f, 0.85f, 0.8f)));
        PreCutPiece(body, "glass", {0, 1.3f, -1.23f}, {2.2f, 0.9f, 0.04f}, Glass(), Pane(5));
    } else if (kind == "billboard") {
        Piece(body, {-2.0f, 2.5f, 0}, {0.3f, 5.0f, 0.3f}, Metal(Rgb(0.4f, 0.4f, 0.42f)));
        Piece(body, {2.0f, 2.5f, 0}, {0.3f, 5.0f, 0.3f}, Metal(Rgb(0.4f, 0.4f, 0.42f)));
        PreCutPiece(body, "billboard", {0, 5.5f, 0}, {6.0f, 3.0f, 0.3f}, Plaster(Rgb(0.95f, 0.75f, 0.2f)),
                    {.type = Explodable::ShatterType::Voronoi, .extraPoints = 10, .health = 50.0f});
    } else if (kind == "bench") {
        Piece(body, {0, 0.45f, 0}, {2.0f, 0.1f, 0.6f}, Metal(Rgb(0.45f, 0.3f, 0.18f)));
        Piece(body, {0, 0.2f, 0}, {1.6f, 0.4f, 0.3f}, Metal(Rgb(0.3f, 0.3f, 0.3f)));
    } else if (kind == "lamp") {
        Piece(body, {0, 3.0f, 0}, {0.18f, 6.0f, 0.18f}, Metal(Rgb(0.3f, 0.32f, 0.34f)));
        Piece(body, {0, 5.9f, 0.5f}, {0.4f, 0.2f, 1.2f}, Metal(Rgb(0.9f, 0.9f, 0.8f)), false);
    } else if (kind == "busstop") {
        Piece(body, {0, 2.4f, 0}, {4.0f, 0.12f, 1.6f}, Metal(Rgb(0.3f, 0.4f, 0.5f)));
        PreCutPiece(body, "glass", {0, 1.2f, 0.75f}, {4.0f, 2.3f, 0.06f}, Glass(), Pane(8));
        Piece(body, {0, 0.45f, 0.4f}, {3.0f, 0.1f, 0.5f}, Metal(Rgb(0.35f, 0.35f, 0.35f)), false);
    } else if (kind == "container") {
        static const glm::vec4 colors[] = {Rgb(0.72f, 0.22f, 0.15f), Rgb(0.15f, 0.35f, 0.6f), Rgb(0.2f, 0.5f, 0.3f),
                                           Rgb(0.85f, 0.6f, 0.15f)};
        Piece(body, {0, 1.3f, 0}, {6.0f, 2.6f, 2.4f}, Cladding(colors[seed % 4]));
    } else if (kind == "crane") {
        const MaterialPtr yellow = Metal(Rgb(0.95f, 0.7f, 0.1f));
        for (float x : {-3.5f, 3.5f})
            for (float z : {-3.5f, 3.5f}) Piece(body, {x, 6.0f, z}, {0.6f, 12.0f, 0.6f}, yellow);
        Piece(body, {0, 12.5f, 0}, {8.0f, 1.0f, 8.0f}, yellow);
        Piece(body, {0, 15.0f, 0}, {1.2f, 4.0f, 1.2f}, yellow);
        Piece(body, {0, 17.5f, 6.0f}, {1.0f, 1.0f, 28.0f}, yellow);
        Piece(body, {0, 16.5f, -7.0f}, {3.0f, 2.0f, 2.0f}, Concrete(Rgb(0.5f, 0.5f, 0.5f)));
    }
    // Fixed for good: no body, so the colliders are static and cost nothing while the city stands.
    body.AddComponent<HealthStaticObj>()->health = SegmentHealth::prop;
}
