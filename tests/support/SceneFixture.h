// A game-scene frame (flat terrain at y = 0, camera rig, weapon controller) with the whole
// content registered, for tests that fire weapons.
#pragma once

#include "content/scenes/GameSceneFrame.h"
#include "support/ContentFixture.h"

class SceneFixture : public ContentFixture {
protected:
    void SetUp() override {
        ContentFixture::SetUp();
        city.name = "Test";
        city.camLim = {false, -150, 150, -150, 150};
        TerrainSpec ground;
        ground.size = 300;
        ground.heightResolution = 97;
        ground.alphaResolution = 96;
        frame = BuildGameSceneFrame(city, ground, {0, 0, 0}, 45.0f);
        Steps(1);
    }
    CityData city;
    GameSceneFrame frame;
};
