// Craters: the reach of the sphere, the edge margin, locked areas and putting the terrain back;
// the finish the cities give them (a broken rim, a blended paint edge).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/render/Terrain.h"
#include "explosions/TerrainDeformer.h"
#include "frame/BaseScene.h"
#include "frame/SceneGameCtrl.h"
#include "support/GameFixture.h"

namespace {

// A 200 × 200 terrain at the origin's corner, heights 0.5 of 100 (50 units), 1 sample per unit.
class DeformerTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        data = std::make_shared<TerrainData>(200, glm::vec3(200, 100, 200), 200, 2);
        data->SetHeights(0, 0, TerrainData::Grid2(200, std::vector<float>(200, 0.5f)));
        GameObject* o = GameObject::Create("Terrain");
        o->SetActive(false);
        o->AddComponent<Terrain>(data);
        deformer = o->AddComponent<TerrainDeformer>();
        o->SetActive(true);
    }
    // World height below the terrain's base level at a world point.
    float Sink(float x, float z) const { return (0.5f - data->heightAt(static_cast<int>(x), static_cast<int>(z))) * 100.0f; }
    TerrainDataPtr data;
    TerrainDeformer* deformer = nullptr;
};

TEST_F(DeformerTest, WorkedExamplesOfTheCraterSphere) {
    struct Case {
        float rayLength;
        float centreSinkMin, centreSinkMax;  // world units
        float radius;                        // of the circle on the ground
    };
    const Case cases[] = {
        {0.0f, 5.0f, 5.5f, 10.0f},  // on the ground
        {6.0f, 2.0f, 2.2f, 8.0f},   // 6 units up
        {10.0f, 0.0f, 0.0f, 0.0f},  // just reaches: nothing sinks
        {10.5f, 0.0f, 0.0f, 0.0f},  // out of reach: dropped
    };
    float x = 40.0f;
    for (const Case& c : cases) {
        deformer->DestroyTerrain({x, 0, 100}, 20.0f, 20.0f, c.rayLength, false);
        EXPECT_GE(Sink(x, 100), c.centreSinkMin) << c.rayLength;
        EXPECT_LE(Sink(x, 100), c.centreSinkMax) << c.rayLength;
        if (c.radius > 1.0f) {
            EXPECT_GT(Sink(x + c.radius - 1.5f, 100), 0.0f) << "inside the rim at " << c.rayLength;
            EXPECT_EQ(Sink(x + c.radius + 1.5f, 100), 0.0f) << "outside the rim at " << c.rayLength;
        }
        x += 40.0f;
    }
}

TEST_F(DeformerTest, SphereThatJustReachesStillPaintsWithALargerPaintSphere) {
    deformer->DestroyTerrain({100, 0, 100}, 20.0f, 30.0f, 10.0f, false);
    EXPECT_EQ(Sink(100, 100), 0.0f);
    EXPECT_EQ(data->alphaAt(100, 100, 1), 1.0f);  // radius sqrt(15² − 10²) ≈ 11.2
    EXPECT_EQ(data->alphaAt(100, 100, 0), 0.0f);
}

TEST_F(DeformerTest, EdgeMarginAcceptsTheLimitAndRefusesAHairCloser) {
    // Diameter 20 on the ground: radius 10, margin 11.
    deformer->DestroyTerrain({11.0f, 0, 100}, 20.0f, 20.0f, 0.0f, false);
    EXPECT_GT(Sink(11, 100), 0.0f);
    deformer->DestroyTerrain({10.99f, 0, 60}, 20.0f, 20.0f, 0.0f, false);
    EXPECT_EQ(Sink(10, 60), 0.0f);
    deformer->DestroyTerrain({100, 0, 189.01f}, 20.0f, 20.0f, 0.0f, false);
    EXPECT_EQ(Sink(100, 189), 0.0f);
}

TEST_F(DeformerTest, LockedAreasBlockOnlyStrictlyInsideAndOnlyWhileLocked) {
    CityData city;
    city.lockedAreas = {{true, 50, 80, 50, 80}, {false, 120, 160, 120, 160}};
    GameObject* field = GameObject::Create("GameField");
    field->SetTag("GameField");
    field->SetActive(false);
    field->AddComponent<SceneGameCtrl>()->activeCity = &city;
    field->SetActive(true);  // re-locks every area, the open one too
    city.lockedAreas[1].isLocked = false;
    struct Case {
        float x, z;
        bool cut;
    };
    for (const Case& c : {Case{65, 65, false}, Case{50, 65, true}, Case{140, 140, true}}) {
        deformer->DestroyTerrain({c.x, 0, c.z}, 6.0f, 6.0f, 0.0f, false);
        EXPECT_EQ(Sink(c.x, c.z) > 0.0f, c.cut) << c.x << ", " << c.z;
    }
}

TEST_F(DeformerTest, RepeatedCratersAddUpAndRestoreBringsTheTerrainBack) {
    deformer->DestroyTerrain({100, 0, 100}, 20.0f, 24.0f, 0.0f, false);
    const float once = Sink(100, 100);
    deformer->DestroyTerrain({100, 0, 100}, 20.0f, 24.0f, 0.0f, false);
    EXPECT_GT(Sink(100, 100), once + 4.9f);
    BaseScene::onSceneQuit.Invoke();  // what loading another scene does first
    EXPECT_EQ(Sink(100, 100), 0.0f);
    EXPECT_EQ(data->alphaAt(100, 100, 1), 0.0f);
    EXPECT_EQ(data->alphaAt(100, 100, 0), 1.0f);
}

TEST_F(DeformerTest, FinishedCraterHasABrokenRimAndAPaintEdgeBlendedOverSeveralCells) {
    deformer->rimHeight = 0.3f;
    deformer->paintFeather = 0.25f;
    deformer->DestroyTerrain({100, 0, 100}, 40.0f, 48.0f, 0.0f, false);  // bowl radius 20, 10 deep; paint radius 24
    EXPECT_GE(Sink(100, 100), 10.0f) << "the bowl is as deep as ever";
    EXPECT_LE(Sink(100, 100), 11.0f);

    // Round the edge of the bowl the ground is thrown up, higher in some directions than others.
    int raised = 0;
    float lowest = 1e9f, highest = 0.0f;
    for (int a = 0; a < 36; ++a) {
        const float angle = static_cast<float>(a) * 0.1745f;
        const float crest = -Sink(100 + 21.0f * std::cos(angle), 100 + 21.0f * std::sin(angle));
        raised += crest > 0.5f ? 1 : 0;
        lowest = std::min(lowest, crest);
        highest = std::max(highest, crest);
        EXPECT_EQ(Sink(100 + 29.0f * std::cos(angle), 100 + 29.0f * std::sin(angle)), 0.0f) << "beyond the rim";
    }
    EXPECT_GE(raised, 24);
    EXPECT_LE(highest, 3.0f * 1.2f + 1e-3f) << "at most 0.3 of the depth, and a little for the clods";
    EXPECT_GT(highest - lowest, 1.0f) << "broken, not a ring of one height";

    // The paint: solid inside the disc, fading over a band outside it, weights summing to 1.
    int partial = 0;
    for (int x = 100; x < 140; ++x) {
        const float d = static_cast<float>(x) + 0.5f - 100.0f;
        const float crater = data->alphaAt(x, 100, 1), grass = data->alphaAt(x, 100, 0);
        EXPECT_NEAR(crater + grass, 1.0f, 1e-4f) << x;
        if (d < 23.5f) EXPECT_EQ(crater, 1.0f) << x;
        if (d > 24.0f + 6.0f + 0.1f) EXPECT_EQ(crater, 0.0f) << x;
        partial += crater > 0.0f && crater < 1.0f ? 1 : 0;
    }
    EXPECT_GE(partial, 2);
}

}  // namespace
