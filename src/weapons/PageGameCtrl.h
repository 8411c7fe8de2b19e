// PageGameCtrl: the page shown during play. Its two joysticks move and turn the camera rig,
// its slider zooms the camera towards the rig's pivot (tilting it when low), and it wires the
// pause, restart and fire buttons, the weapon-shop button with the current weapon's icon and
// charges, the out-of-charges warning, and the frame-rate readout the player can switch on.
// Its notice tells the player what happened out of sight: a bomb shot down, the bomber downed.
#pragma once

#include <string>

#include "engine/Ref.h"
#include "frame/BasePage.h"
#include "frame/TemplateLists.h"

class ButtonCtrl;
class GameNotice;
class UI_Joystick;
class UI_Sliders;
struct CityData;
struct WeaponData;

namespace SpaceGame {

class PageGameCtrl : public BasePage {
public:
    static inline Ref<PageGameCtrl> Ins;

    Ref<ButtonCtrl> btnWeaponPanel;  // opens the weapon shop (wired by the shop)
    Ref<GameObject> imgWarning;      // shown when the current weapon has no charges
    Ref<GameObject> txtWarning;
    Prefabs* prefabsLocal = nullptr;
    Ref<UI_Joystick> joystickMove;
    Ref<UI_Joystick> joystickRotate;
    Ref<ButtonCtrl> btnPause;
    Ref<ButtonCtrl> btnReset;
    Ref<ButtonCtrl> btnFire;
    Ref<UI_Sliders> sliderY;
    Ref<GameObject> fpsMonitor;  // the frame-rate readout, hidden unless the player asked for it
    Ref<GameNotice> notice;      // short messages over the game
    CityData* ac = nullptr;
    float zoomValue = 0.0f;  // 0 with the camera at its highest, 1 at its lowest

    // Camera handling.
    static constexpr float moveSpeedMax = 100.0f;     // units/s at full deflection, camera highest
    static constexpr float rotateSpeed = 50.0f;       // degrees/s at full deflection
    static constexpr float moveSpeed = 30.0f;         // zoom, units/s at full deflection
    static constexpr float posYMin = 10.0f;           // lowest camera height
    static constexpr float posYMax = 60.0f;           // highest camera height
    static constexpr float posYdelta = 50.0f;         // the height range zoomValue spans
    static constexpr float rotateEnableHeight = 30.0f;  // below it the pitch follows the height
    static constexpr float rotationXMin = 20.0f;      // degrees of pitch at the lowest height

    // 0 at the top of the zoom band, 1 at its bottom, for a camera at world height `y`.
    static float ZoomValueAt(float y) { return 1.0f - (y - posYMin) / posYdelta; }

    void Awake() override;
    void Start() override;
    void OnBack() override;

    // The weapon-shop button shows the weapon's icon and its charges ("∞" for the free weapon).
    void UpdateWeaponPanelButton(const WeaponData& data);
    // Writes a charge count (or any text; empty shows nothing) into the weapon-shop button.
    void UpdateWeaponPanelAmount(const std::string& value);
    void UpdateWeaponPanelAmount(int value) { UpdateWeaponPanelAmount(std::to_string(value)); }

    // Shows or hides the frame-rate readout and saves the choice for the next games.
    void SetFpsMonitorShown(bool shown);
    bool fpsMonitorShown() const;

private:
    void SetJoysticks(Transform* cam, Transform* camAxis);
    void SetZoom(Transform* cam, Transform* camAxis);
    void ListenForNotices();
};

}  // namespace SpaceGame
