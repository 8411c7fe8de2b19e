/*
 * Registers a scene builder under the name "TestRange"; nothing is built until that lambda runs.
 * It first lays the game scene frame for a fixed city record, then places four static concrete
 * blocks and a 4 by 3 grid of crates with bodies, all made through one shared block helper.
 */
#include "content/scenes/TestRange.h"

#include "content/art/MeshBuilder.h"
#include "content/props/CrateReceiver.h"
#include "content/scenes/GameSceneFrame.h"
#include "engine/GameObject.h"
#include "engine/Scenes.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "frame/CityData.h"

namespace {
// Built on the first call and kept for the life of the program, so the reference stays valid after
// the scene builder returns.
CityData& TestCity() {
    static CityData city = [] {
        CityData c;
        c.name = "TestRange";
        c.camLim = {false, -250.0f, 250.0f, -250.0f, 250.0f};
        return c;
    }();
    return city;
}

MaterialPtr Plain(glm::vec4 color) {
    MaterialPtr m = Material::Create("Standard");
    m->SetColor(color);
    m->SetFloat("_Glossiness", 0.1f);
    return m;
}

// The one size drives both the visible cube and the collider, because it is set as the object's
// scale and the collider keeps its default size.
GameObject* Block(const char* name, glm::vec3 position, glm::vec3 size, const MaterialPtr& material) {
    GameObject* o = GameObject::Create(name);
    o->transform()->SetPosition(position);
    o->transform()->SetLocalScale(size);
    o->AddComponent<MeshFilter>(Shapes::Cube());
    o->AddComponent<MeshRenderer>(material);
    o->AddComponent<BoxCollider>();
    return o;
}
}  // namespace

void RegisterTestRange() {
    Scenes::Register("TestRange", [] {
        BuildGameSceneFrame(TestCity(), TerrainSpec{}, {0.0f, 0.0f, 0.0f}, 45.0f);
        const MaterialPtr concrete = Plain({0.62f, 0.6f, 0.56f, 1.0f});
        const MaterialPtr wood = Plain({0.55f, 0.38f, 0.2f, 1.0f});
        for (int i = 0; i < 4; ++i)
            Block("Block", {-30.0f + 20.0f * static_cast<float>(i), 3.0f, 25.0f}, {6, 6, 6}, concrete);
        for (int x = 0; x < 4; ++x)
            for (int z = 0; z < 3; ++z) {
                // Crate centres fall at x = -6, -2, 2, 6 and z = -4, 0, 4, so 2-unit crates stand
                // 2 units apart. A centre height of 1 is half a crate, which puts the underside at
                // y = 0.
                GameObject* crate = Block("Crate", {-6.0f + 4.0f * static_cast<float>(x), 1.0f, -4.0f + 4.0f * static_cast<float>(z)},
                                          {2, 2, 2}, wood);
                auto* body = crate->AddComponent<Rigidbody>();
                body->SetMass(40.0f);
                crate->AddComponent<CrateReceiver>()->body = body;
            }
    });
}
