#include "buildings/SidewalkSlicer.h"

#include "damage/HealthStaticObj.h"
#include "damage/HealthStaticSlicedObj.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

void SidewalkSlicer::CustomAction() {
    if (!mesh) {
        Debug::LogError("mesh == null");
        return;
    }
    GameObject& prop = *gameObject();
    Transform* propTransform = prop.transform();
    // The arrangement takes the prop's place in the tree.
    GameObject* parent = GameObject::Create(prefix + (mainDir == Direction::Z ? "Z" : "X"), propTransform->parent());
    parent->transform()->SetPosition(propTransform->position());
    GameObject* sliced = GameObject::Create("sliced");
    sliced->transform()->SetPosition(propTransform->position());
    propTransform->SetParent(parent->transform(), true);
    sliced->transform()->SetParent(parent->transform(), true);
    sliced->SetActive(false);
    const auto* renderer = prop.GetComponent<MeshRenderer>();
    InitSegments(sliced->transform(), renderer ? renderer->sharedMaterial() : nullptr);

    DropScripts(prop, nullptr);  // this tool goes too: nothing of it is touched below
    prop.SetName("solid");
    prop.AddComponent<HealthStaticSlicedObj>()->slicedObj = sliced;
    if (sliced->transform()->childCount() == 0) Debug::LogError("slicedObj childCount == 0, maybe wrong direction");
}

void SidewalkSlicer::InitSegments(Transform* parent, const MaterialPtr& mat) {
    const glm::vec3 s = transform()->localScale(), p = transform()->position();
    if (segmentsXcount == 0) segmentsXcount = 1;
    if (segmentsZcount == 0) segmentsZcount = 1;
    const bool alongZ = mainDir == Direction::Z;
    const float length = alongZ ? s.z : s.x;
    const int n = static_cast<int>(length / segmentLength);  // truncated: segments at least as long as asked
    // Shorter than one segment: no segments, and the wanted length stays as it was (a
    // division by the zero count would leave it infinite).
    if (n == 0) return;
    float w = s.x, d = s.z;
    if (alongZ) {
        d = s.z / static_cast<float>(n);
        segmentLength = d;
        segmentsZcount = n;
    } else {
        w = s.x / static_cast<float>(n);
        segmentLength = w;
        segmentsXcount = n;
    }
    for (int j = 0; j < segmentsZcount; ++j)
        for (int i = 0; i < segmentsXcount; ++i) {
            const glm::vec3 centre(p.x - s.x * 0.5f + w * 0.5f + w * static_cast<float>(i), p.y,
                                   p.z - s.z * 0.5f + d * 0.5f + d * static_cast<float>(j));
            CreateSegment(0, w, s.y, d, centre, parent, mat);
        }
}

GameObject* SidewalkSlicer::CreateSegment(int, float scaleX, float scaleY, float scaleZ, glm::vec3 pos, Transform* parent,
                                          const MaterialPtr& mat) {
    GameObject* segment = GameObject::Create("slicedObj");
    // Held inactive until it sits under the hidden "sliced", so that it wakes at play, not now.
    segment->SetActive(false);
    segment->AddComponent<MeshFilter>(mesh);
    segment->AddComponent<MeshRenderer>(mat);
    segment->AddComponent<BoxCollider>();
    segment->transform()->SetLocalScale({scaleX, scaleY, scaleZ});
    segment->transform()->SetPosition(pos);
    segment->AddComponent<HealthStaticObj>();
    segment->transform()->SetParent(parent, true);
    segment->SetActive(true);
    return segment;
}

void SidewalkSlicer::DropScripts(GameObject& obj, const Component* exeptScript) {
    std::vector<Component*> scripts;
    for (const auto& c : obj.components())
        if (c->IsScript() && c.get() != exeptScript) scripts.push_back(c.get());
    for (Component* c : scripts) DestroyImmediate(c);
}
