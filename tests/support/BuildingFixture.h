// A small game scene (the scene frame on a little flat terrain) with the shipped content
// registered, for tests of building segments and controllers built by the generator.
#pragma once

#include <vector>

#include "buildings/BuildLevelCtrl.h"
#include "buildings/BuildSlicedCtrl.h"
#include "content/buildings/BuildingGenerator.h"
#include "content/scenes/GameSceneFrame.h"
#include "damage/HealthFloorCtrl.h"
#include "damage/HealthGlassCtrl.h"
#include "damage/HealthWallCtrl.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/physics/Rigidbody.h"
#include "frame/CityData.h"
#include "support/ContentFixture.h"

class BuildingFixture : public ContentFixture {
protected:
    void SetUp() override {
        ContentFixture::SetUp();
        city.name = "Test";
        city.camLim = {false, -100, 100, -100, 100};
        TerrainSpec plan;
        plan.size = 200;
        plan.heightResolution = 65;
        plan.alphaResolution = 64;
        frame = BuildGameSceneFrame(city, plan, {0, 0, 0}, 45.0f);
    }

    // A generated building standing at `at`, awake (its segments have their smoke copies).
    BuildSlicedCtrl* Building(const BuildingSpec& plan, glm::vec3 at = {0, 0, 0}) {
        GameObject* root = world().NewInactiveRoot("Building");
        BuildSlicedCtrl* building = BuildBuilding(*root, plan);
        root->transform()->SetPosition(at);
        root->SetActive(true);
        return building;
    }
    static BuildingSpec Office(int storeys) {
        BuildingSpec plan;
        plan.kind = BuildingKind::Office;
        plan.width = 12;
        plan.depth = 10;
        plan.storeys = storeys;
        return plan;
    }
    static BuildLevelCtrl* Level(BuildSlicedCtrl* building, int index) {
        for (BuildLevelCtrl* level : building->gameObject()->GetComponentsInChildren<BuildLevelCtrl>(true))
            if (level->levelIndex == index) return level;
        return nullptr;
    }
    static std::vector<Rigidbody*> Bodies(const GameObject& root) { return root.GetComponentsInChildren<Rigidbody>(true); }
    static bool AllKinematic(const GameObject& root) {
        for (Rigidbody* body : Bodies(root))
            if (!body->isKinematic()) return false;
        return true;
    }
    // Glass panes keep their bodies fixed until they are timed out; segments are what falls.
    static bool AnyKinematic(const GameObject& root) {
        for (HealthSegmentCtrl* segment : root.GetComponentsInChildren<HealthSegmentCtrl>(true))
            if (segment->rgdBody && segment->rgdBody->isKinematic()) return true;
        return false;
    }
    static void Loosen(HealthWallCtrl* wall) { wall->rgdBody->SetIsKinematic(false); }

    CityData city;
    GameSceneFrame frame;
};
