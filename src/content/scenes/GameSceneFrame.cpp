#include "content/scenes/GameSceneFrame.h"

#include <cmath>

#include "content/art/GameArt.h"
#include "content/effects/SmokeLayer.h"
#include "content/scenes/ReticleOverlay.h"
#include "content/scenes/SceneUi.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/physics/Physics.h"
#include "engine/physics/TerrainCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Terrain.h"
#include "explosions/TerrainDeformer.h"
#include "frame/AudioCtrl.h"
#include "frame/GameData.h"
#include "frame/Layers.h"
#include "frame/SceneGameCtrl.h"
#include "weapons/WeaponCtrl.h"

namespace {

TerrainDataPtr FlatTerrainData(const TerrainSpec& ground) {
    auto data = std::make_shared<TerrainData>(ground.heightResolution, glm::vec3(ground.size, ground.height, ground.size),
                                              ground.alphaResolution, PaintLayer::Count);
    const float level = ground.depthBelow / ground.height;  // y = 0, normalised
    data->SetHeights(0, 0, TerrainData::Grid2(static_cast<size_t>(ground.heightResolution),
                                              std::vector<float>(static_cast<size_t>(ground.heightResolution), level)));
    return data;
}
}  // namespace

float GameSceneFrame::GroundHeight(float x, float z) const { return terrain ? terrain->SampleHeight({x, 0, z}) : 0.0f; }

void ApplyGameLayerMatrix() {
    // Bombs leave the bomb bay without touching the bomber.
    Physics::IgnoreLayerCollision(LayersInt::bombAirToGround, LayersInt::airCraft);
    Physics::IgnoreLayerCollision(LayersInt::bombAirToGround, LayersInt::airTarget);
    // A gun's radar sphere wakes it only for what it can shoot: turbines and falling bombs.
    for (int layer = 0; layer < 32; ++layer)
        if (layer != LayersInt::airTarget && layer != LayersInt::bombAirToGround) Physics::IgnoreLayerCollision(LayersInt::airDefence, layer);
    Physics::IgnoreLayerCollision(LayersInt::UI, LayersInt::UI);
}

GameSceneFrame BuildGameSceneFrame(CityData& city, const TerrainSpec& ground, glm::vec3 rigStart, float cameraHeight,
                                   float cameraPitch) {
    ApplyGameLayerMatrix();
    GameSceneFrame f;
    GameData& data = GameData::Ins();

    // The sun and the sky.
    GameObject* sunObject = GameObject::Create("Directional Light");
    f.sun = sunObject->AddComponent<Light>();
    f.sun->type = LightType::Directional;
    f.sun->color = glm::vec4(1.0f, 0.96f, 0.88f, 1.0f);
    f.sun->intensity = 1.15f;
    f.sun->shadows = LightShadows::Soft;
    RenderSettings::sun = f.sun;
    // A hazy summer sky over a city in smoke: the far ground fades into the horizon's haze.
    RenderSettings::skyTopColor = {0.30f, 0.48f, 0.74f, 1.0f};
    RenderSettings::skyHorizonColor = {0.72f, 0.77f, 0.82f, 1.0f};
    RenderSettings::skyBottomColor = {0.42f, 0.42f, 0.40f, 1.0f};
    RenderSettings::fog = true;
    RenderSettings::fogMode = FogMode::ExponentialSquared;
    RenderSettings::fogColor = RenderSettings::skyHorizonColor;
    RenderSettings::fogDensity = 0.0024f;

    // The camera rig moves over the ground and turns; the main camera zooms along it.
    GameObject* rigObject = GameObject::Create("CameraAxis");
    f.rig = rigObject->transform();
    f.rig->SetPosition(rigStart);
    GameObject* cameraObject = GameObject::Create("Main Camera", f.rig);
    cameraObject->SetTag("MainCamera");
    f.mainCamera = cameraObject->AddComponent<Camera>();
    f.mainCamera->fieldOfView = 60.0f;
    f.mainCamera->nearClipPlane = 0.5f;
    f.mainCamera->farClipPlane = 1500.0f;
    f.mainCamera->cullingMask = ~(1 << LayersInt::UI);
    const float back = cameraHeight / std::tan(glm::radians(cameraPitch));
    cameraObject->transform()->SetLocalPosition({0.0f, cameraHeight, -back});
    cameraObject->transform()->SetLocalRotation(Math::Euler(cameraPitch, 0.0f, 0.0f));

    GameObject* uiCameraObject = GameObject::Create("UI Camera");
    f.uiCamera = uiCameraObject->AddComponent<Camera>();
    f.uiCamera->depth = 1.0f;
    f.uiCamera->clearFlags = CameraClearFlags::Depth;
    f.uiCamera->cullingMask = 1 << LayersInt::UI;
    f.uiCamera->transform()->SetPosition({0.0f, -1000.0f, 0.0f});  // out of the city's way

    // The terrain: its base lies depthBelow under y = 0 so that craters have room to sink.
    GameObject* terrainObject = GameObject::Create("Terrain");
    terrainObject->SetLayer(LayersInt::ground);
    terrainObject->transform()->SetPosition({-ground.size * 0.5f, -ground.depthBelow, -ground.size * 0.5f});
    f.terrainData = FlatTerrainData(ground);
    if (ground.shape) ground.shape(*f.terrainData);
    f.terrain = terrainObject->AddComponent<Terrain>(f.terrainData);
    f.terrain->layers = {
        {GameArt::GrassTexture(), glm::vec4(1.0f), {12.0f, 12.0f}},
        {GameArt::ScorchTexture(), glm::vec4(0.17f, 0.14f, 0.11f, 1.0f), {6.0f, 6.0f}, true},
        {GameArt::AsphaltTexture(), glm::vec4(1.0f), {8.0f, 8.0f}},
        {GameArt::SandTexture(), glm::vec4(1.0f), {10.0f, 10.0f}},
    };
    // The ground goes on past the terrain to beyond the camera's far plane, lost in the haze.
    f.terrain->apronReach = f.mainCamera->farClipPlane + ground.size * 0.5f;
    f.terrain->apronLevel = ground.horizonLevel;
    terrainObject->AddComponent<TerrainCollider>()->terrainData = f.terrainData;
    auto* deformer = terrainObject->AddComponent<TerrainDeformer>();
    deformer->trnDeformationTextureNum = PaintLayer::Crater;
    // Craters with a thrown-up, broken rim and a ragged scorched edge.
    deformer->rimHeight = 0.3f;
    deformer->rimWidth = 0.35f;
    deformer->paintFeather = 0.25f;

    // The smoke and dust that linger over the city after the blasts.
    BuildSmokeLayer();

    // The hub, tagged for lazy lookup.
    f.root = GameObject::Create("GameField");
    f.root->SetTag("GameField");
    f.root->SetActive(false);  // wake with its references filled in
    f.scene = f.root->AddComponent<SceneGameCtrl>();
    f.scene->activeCity = &city;
    f.scene->cityDataHub = &data.cityDataHub;
    f.scene->materialsVehicle = &data.materialsVehicle;
    f.scene->psSmokePrefab = TemplateRef("SegmentSmoke");
    f.scene->psCarFirePrefab = TemplateRef("CarFire");
    // What burnt bodies end up painted with: soot, without a shine.
    f.scene->burnoutMat = Material::Create("Standard");
    f.scene->burnoutMat->SetColor({0.05f, 0.045f, 0.04f, 1.0f});
    f.scene->burnoutMat->SetFloat("_Glossiness", 0.0f);
    f.scene->cameraMain = f.mainCamera;
    f.scene->cameraUI = f.uiCamera;
    f.scene->dirLightTfm = sunObject->transform();
    f.audio = f.root->AddComponent<AudioCtrl>();
    f.root->SetActive(true);

    // The weapon controller and its ground reticle (a sprite lying flat, facing up).
    GameObject* weaponObject = GameObject::Create("WeaponCtrl");
    weaponObject->SetActive(false);
    GameObject* aimObject = GameObject::Create("Aim", weaponObject->transform());
    aimObject->transform()->SetRotation(Math::Euler(90.0f, 0.0f, 0.0f));
    auto* aimRenderer = aimObject->AddComponent<SpriteRenderer>();
    aimRenderer->SetEnabled(false);
    // Its see-through copy, so that a building in front hides nothing of where the shot lands.
    GameObject* overlayObject = GameObject::Create("AimOverlay", aimObject->transform());
    auto* overlayRenderer = overlayObject->AddComponent<SpriteRenderer>();
    overlayRenderer->SetEnabled(false);
    overlayRenderer->color = glm::vec4(1.0f, 1.0f, 1.0f, 0.45f);
    static const MaterialPtr overlayMaterial = Material::Create("Sprites/Overlay");
    overlayRenderer->sharedMaterial = overlayMaterial;
    auto* overlay = overlayObject->AddComponent<ReticleOverlay>();
    overlay->reticle = aimRenderer;
    overlay->overlay = overlayRenderer;
    f.weapons = weaponObject->AddComponent<WeaponCtrl>();
    f.weapons->weaponDataHub = &data.weaponDataHub;
    f.weapons->aimSPR = aimRenderer;
    f.weapons->aimTRS = aimObject->transform();
    f.weapons->planeAsset = TemplateRef("Bomber");
    f.weapons->planeHeight = 35;
    weaponObject->SetActive(true);

    // The canvas on the UI camera, with the game's scene object: it opens the game page.
    f.ui = BuildSceneUi(SceneKind::Game, f.uiCamera);
    return f;
}
