// Street paint over a crater goes with the ground; paint beside it stays.
#include <gtest/gtest.h>

#include "content/props/GroundDecals.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/render/Terrain.h"

// Lays two pieces of paint on flat ground, sinks the ground under one of them and expects one
// world step to switch off that piece alone. The terrain and the test share the height data, so
// the hole is made by writing to it directly.
TEST(GroundDecals, PiecesOverSunkenGroundGo) {
    World world;
    auto data = std::make_shared<TerrainData>(101, glm::vec3(100, 50, 100), 64, 2);
    // Heights are fractions of the terrain's 50 units: 0.5 puts the ground at 25, where both
    // pieces lie.
    data->SetHeights(0, 0, TerrainData::Grid2(101, std::vector<float>(101, 0.5f)));
    auto* terrain = GameObject::Create("Terrain")->AddComponent<Terrain>(data);
    GameObject* markings = GameObject::Create("Markings");
    markings->AddComponent<GroundDecals>()->terrain = terrain;
    GameObject* over = GameObject::Create("over", markings->transform());
    over->transform()->SetPosition({50, 25, 50});
    GameObject* beside = GameObject::Create("beside", markings->transform());
    beside->transform()->SetPosition({80, 25, 50});
    world.Step(0.02);

    // With 101 samples across 100 units, a sample is one unit: samples 45 to 55 surround `over` at
    // 50 and end well short of `beside` at 80.
    TerrainData::Grid2 hole = data->GetHeights(45, 45, 11, 11);
    for (auto& row : hole)
        for (float& h : row) h -= 0.1f;  // five units down
    data->SetHeights(45, 45, hole);
    world.Step(0.02);
    EXPECT_FALSE(over->activeSelf());
    EXPECT_TRUE(beside->activeSelf());
}
