#include "content/fracture/FractureTools.h"

#include <cstdio>

#include "content/buildings/BuildingArt.h"
#include "content/fracture/PreCutProp.h"
#include "content/fracture/PreCutSet.h"
#include "content/fracture/SlabMesh.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"

namespace {
// Sizes are rounded by the format, so props that differ by less than its last decimal can share
// one cut.
std::string Key(const char* format, double a, double b, double c, int d) {
    char key[96];
    std::snprintf(key, sizeof key, format, a, b, c, d);
    return key;
}

// The content tools work on a copy of the part under a root that is never woken, so that
// nothing they make runs or lingers; the bench goes when the cut is kept.
GameObject* Bench() { return World::Current().NewInactiveRoot("cutting bench"); }
}  // namespace

PreCutProp* FractureTools::PreCutFlat(GameObject& solid, const std::string& kind, const FlatCut& cut) {
    // The last number packs two settings: a type of value 1 with 6 extra points gives 1006. Extra
    // points must stay below 1000 or they would run into the type.
    const std::string key = kind + Key("/flat %.2fx%.2fx%.3f/%d", cut.face.x, cut.face.y, cut.thickness,
                                       static_cast<int>(cut.type) * 1000 + cut.extraPoints);
    const PreCutSet& set = PreCut::Cached(key, [&cut] {
        GameObject* bench = Bench();
        GameObject* face = GameObject::Create("face", bench->transform());
        // The unit quad is stretched to the real face, so the cut is made at the part's true
        // proportions.
        face->transform()->SetLocalScale({cut.face.x, cut.face.y, 1.0f});
        face->AddComponent<MeshFilter>(Primitives::Quad());
        face->AddComponent<MeshRenderer>();
        auto* tool = face->AddComponent<Explodable>();
        tool->shatterType = cut.type;
        tool->extraPoints = cut.extraPoints;
        tool->resetScaleForPieces = true;  // fragments in metres, so that they thicken evenly
        tool->ButtonSlice();
        tool->ButtonFinalize();
        const Transform* keeper = bench->transform()->Find("keeper");
        PreCutSet made = PreCut::Record(*keeper, *keeper->Find("sliced"), cut.health);
        // The tool cuts a flat face, so each recorded fragment gets its depth here, before the set
        // is kept.
        for (PreCutPiece& piece : made.pieces) piece.mesh = SlabFromFace(*piece.mesh, cut.thickness);
        // The recorded pieces share ownership of their meshes, so they outlast the bench.
        DestroyImmediate(bench);
        return made;
    });
    return PreCut::Arrange(solid, set, kind);
}

PreCutProp* FractureTools::PreCutLong(GameObject& solid, const std::string& kind, const LongCut& cut) {
    // The scale is read as the size in metres, which holds only for a unit box scaled to its
    // dimensions.
    const glm::vec3 size = solid.transform()->localScale();
    const bool alongZ = cut.direction == SidewalkSlicer::Direction::Z;
    // The last number packs axis and segment length in tenths of a metre: 7 m along z gives 1070,
    // along x 70.
    const std::string key =
        kind + Key("/long %.2fx%.2fx%.2f/%d", size.x, size.y, size.z, (alongZ ? 1000 : 0) + static_cast<int>(cut.segmentLength * 10));
    const PreCutSet& set = PreCut::Cached(key, [&cut, size, alongZ] {
        GameObject* bench = Bench();
        GameObject* prop = GameObject::Create("prop", bench->transform());
        prop->transform()->SetLocalScale(size);
        prop->AddComponent<MeshFilter>(BuildingArt::Box());
        prop->AddComponent<MeshRenderer>();
        prop->AddComponent<BoxCollider>();
        auto* slicer = prop->AddComponent<SidewalkSlicer>();
        slicer->mainDir = cut.direction;
        slicer->segmentLength = cut.segmentLength;
        slicer->mesh = BuildingArt::Box();
        slicer->CustomAction();
        // The slicer's output is looked up by a name that depends on the axis; the keeper made
        // below gets the same name.
        const Transform* parent = bench->transform()->Find(alongZ ? "swZ" : "swX");
        PreCutSet made = PreCut::Record(*parent, *parent->Find("sliced"), cut.health);
        DestroyImmediate(bench);
        return made;
    });
    return PreCut::Arrange(solid, set, kind, std::string("sw") + (alongZ ? "Z" : "X"));
}
