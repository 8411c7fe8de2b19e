// SceneGameCtrl: the hub of a game scene, on the root object tagged "GameField". It holds the
// coin balance (saved on every change), the active city and the scene's shared resources,
// turns the sun and the camera rig to the process-wide random heading, re-locks the city's
// locked areas, and decides when to ask for a rating.
#pragma once

#include <memory>

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Ref.h"
#include "engine/Template.h"
#include "frame/CityData.h"
#include "frame/TemplateLists.h"

class Camera;
class Material;

class SceneGameCtrl : public Component {
public:
    CityData* activeCity = nullptr;
    CityDataHub* cityDataHub = nullptr;
    MaterialsVehicle* materialsVehicle = nullptr;
    TemplateRef psSmokePrefab;
    TemplateRef psCarFirePrefab;
    std::shared_ptr<Material> explosionSphereMat;
    std::shared_ptr<Material> burnoutMat;
    Ref<Camera> cameraMain;  // a child of the camera rig
    Ref<Camera> cameraUI;
    bool needBenchmark = false;
    bool isRateUsDialogShowed = false;
    Ref<Transform> dirLightTfm;

    // The heading shared by every game scene of the process, in degrees.
    static inline bool isRandomRtnSetted = false;
    static inline float CameraAxisRandomRtnY = 0.0f;

    // The current controller, found through the "GameField" tag when not known yet.
    static SceneGameCtrl* Ins();

    int32_t balance() const { return _balance; }
    // Sets and saves the balance, then tells onBalanceChanged's listeners.
    void SetBalance(int32_t value);
    // The balance changed (to the value given): spent in the shop, won, granted, paid. The game
    // page's balance panel listens and shows it.
    Event<int32_t> onBalanceChanged;

    // What destruction pays: `coins` (0 when it pays none, already added to the balance) and
    // `stars`. The game page's balance panel listens: it shows the coins and credits the stars
    // to the weapon being mined.
    Event<int, int> onRewardPaid;
    // Adds `coins` to the balance (saving it), then tells onRewardPaid's listeners.
    void PayReward(int coins, int stars);

    // Called by the nuclear effect with the frame rate it measured.
    void RateUsHandle(float averageFpsDuringExplosion);

    void Awake() override;

private:
    static inline Ref<SceneGameCtrl> _locIns;
    int32_t _balance = 0;
};
