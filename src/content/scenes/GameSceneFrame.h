// GameSceneFrame: what every city scene stands on: the "GameField" root with the scene
// controller, the camera rig with the main camera, the UI camera, the sun, the terrain with
// its collider and crater deformer, the weapon controller with its reticle, and the audio
// controller, and the scene's UI (canvas, fade, game page). A city builder adds streets and
// buildings on top.
#pragma once

#include <functional>

#include <glm/glm.hpp>

#include "engine/TerrainData.h"

class AudioCtrl;
class BaseScene;
class Camera;
struct CityData;
class GameObject;
class Light;
class SceneGameCtrl;
class Terrain;
class Transform;
class WeaponCtrl;

struct TerrainSpec {
    float size = 600.0f;        // world units on x and z, centred on the origin
    float height = 100.0f;      // world units the normalised heights span
    float depthBelow = 40.0f;   // how far below y = 0 the terrain's base lies (room for craters)
    int heightResolution = 257; // samples per side
    int alphaResolution = 512;
    float horizonLevel = 0.0f;  // world height the ground settles to far beyond the terrain
    // Shapes the heights and paint (hills, shores, streets) before the crater deformer takes
    // its backup of the terrain; empty leaves it flat at y = 0 and grassy.
    std::function<void(TerrainData&)> shape;
};

// The terrain's paint layers.
namespace PaintLayer {
constexpr int Grass = 0;
constexpr int Crater = 1;  // what explosions paint
constexpr int Asphalt = 2;
constexpr int Sand = 3;
constexpr int Count = 4;
}  // namespace PaintLayer

struct GameSceneFrame {
    GameObject* root = nullptr;
    SceneGameCtrl* scene = nullptr;
    Transform* rig = nullptr;
    Camera* mainCamera = nullptr;
    Camera* uiCamera = nullptr;
    Light* sun = nullptr;
    Terrain* terrain = nullptr;
    TerrainDataPtr terrainData;
    WeaponCtrl* weapons = nullptr;
    AudioCtrl* audio = nullptr;
    BaseScene* ui = nullptr;  // the page/panel framework on the canvas

    // Terrain height (world y) under a point, and the grid cell of a world x or z.
    float GroundHeight(float x, float z) const;
};

// Builds the frame for `city` with a flat terrain at y = 0; the rig starts at `rigStart`
// (on the ground) with the camera `cameraHeight` above it, looking down at the rig's pivot
// from `cameraPitch` degrees below the horizontal.
GameSceneFrame BuildGameSceneFrame(CityData& city, const TerrainSpec& ground, glm::vec3 rigStart, float cameraHeight,
                                   float cameraPitch = 48.0f);

// The layer collision matrix of game scenes.
void ApplyGameLayerMatrix();
