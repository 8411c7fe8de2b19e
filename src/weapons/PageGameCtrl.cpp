/*
 * Connects the page's controls to the camera rig, the scene and the weapons by storing handlers in
 * them. Start looks up the city and the camera first, since the handlers it installs capture or
 * read them. Panning, turning and zooming act on two transforms, the camera and its parent, the
 * rig's axis. They are linked by zoomValue, which the zoom handler writes and the pan handler
 * reads for its speed. DesktopControls calls the same stored handlers, so changes to them reach
 * the keyboard and wheel too.
 */
#include "weapons/PageGameCtrl.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Time.h"
#include "engine/render/Camera.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "frame/BaseScene.h"
#include "frame/BlurCtrl.h"
#include "frame/CityData.h"
#include "frame/PrefabMake.h"
#include "frame/Saves.h"
#include "frame/SceneGameCtrl.h"
#include "frame/WeaponData.h"
#include "damage/DamageMain.h"
#include "weapons/ProjectileCtrl.h"
#include "weapons/UI_Joystick.h"
#include "weapons/UI_Sliders.h"
#include "weapons/WeaponCtrl.h"
#include "widgets/ButtonCtrl.h"
#include "widgets/GameNotice.h"

namespace SpaceGame {

void PageGameCtrl::Awake() {
    BasePage::Awake();
    Ins = this;
}

void PageGameCtrl::Start() {
    if (BaseScene* scene = BaseScene::Ins.get(); scene && scene->prefabsShared)
        PrefabMake::LoadInUI(scene->prefabsShared->blur, transform(), std::nullopt, true);
    useStaticBackground = true;
    if (imgWarning) imgWarning->SetActive(false);
    if (txtWarning) txtWarning->SetActive(false);
    if (fpsMonitor) fpsMonitor->SetActive(Saves::ReadFpsMonitor() == 1);
    ListenForNotices();

    SceneGameCtrl* scene = SceneGameCtrl::Ins();
    // May stay null; the pan handler and the restart button then do nothing.
    ac = scene ? scene->activeCity : nullptr;
    Transform* cam = scene && scene->cameraMain ? scene->cameraMain->transform() : nullptr;
    Transform* camAxis = cam ? cam->parent() : nullptr;
    if (cam && camAxis) {
        // The camera starts wherever the city puts it: the pan speed follows that height from
        // the first touch, not from the first zoom.
        zoomValue = ZoomValueAt(cam->position().y);
        // Without a camera that has a parent, neither call is made and the sticks and slider get
        // no handler from this page.
        SetJoysticks(cam, camAxis);
        SetZoom(cam, camAxis);
    }

    if (btnPause)
        btnPause->Click = [this](ButtonCtrl*) {
            if (BaseScene* s = BaseScene::Ins.get(); s && prefabsLocal) s->LoadPanel(prefabsLocal->panelPause);
        };
    if (btnReset)
        btnReset->Click = [this](ButtonCtrl*) {
            if (BaseScene* s = BaseScene::Ins.get(); s && ac) s->LoadScene(ac->name);
        };
    if (btnFire) {
        // Held as a Ref and resolved at each click, so the handler does not keep a raw pointer to
        // the camera.
        Ref<Transform> camRef = cam;
        btnFire->Click = [camRef](ButtonCtrl*) {
            if (WeaponCtrl* weapons = WeaponCtrl::Ins.get()) weapons->Fire(camRef.get());
        };
        // The reticle shows while the button is held; the release hides it just before the shot.
        btnFire->ActDown = [](ButtonCtrl*) {
            if (WeaponCtrl* weapons = WeaponCtrl::Ins.get()) weapons->SetEnabled(true);
        };
        btnFire->ActUp = [](ButtonCtrl*) {
            if (WeaponCtrl* weapons = WeaponCtrl::Ins.get()) weapons->SetEnabled(false);
        };
    }
}

void PageGameCtrl::ListenForNotices() {
    ProjectileCtrl::shotDown.Subscribe(this, [this] {
        if (notice) notice->Show("Bomb shot down by air defence!");
    });
    Plane1::DamageMain::planeDowned.Subscribe(this, [this](const Plane1::DamageMain& plane) {
        // Parked aircraft on the airfield go down too; only the bomber is the player's.
        if (!notice || plane.behavior != Enums::PlaneMode::Fly) return;
        notice->Show(plane.AnyTurbineBurst() ? "Bomber shot down by air defence!" : "Bomber down!");
    });
}

void PageGameCtrl::OnBack() {
    // Back goes through the pause button, so both open the pause panel by the same route.
    if (btnPause) btnPause->Tap();
}

void PageGameCtrl::SetJoysticks(Transform* cam, Transform* camAxis) {
    Ref<Transform> camRef = cam, axisRef = camAxis;
    if (joystickMove)
        joystickMove->act = [this, camRef, axisRef](glm::vec2 input) {
            Transform* c = camRef.get();
            Transform* axis = axisRef.get();
            if (!c || !axis || !ac) return;
            // Only the ground-plane parts, not renormalised: the rig slows as the camera looks
            // more steeply down.
            const glm::vec3 f = c->forward(), r = c->right();
            // Pans slower the closer the camera is: 100 units per second at height 60, 60 at
            // height 35 (zoomValue 0.5) and 20 at height 10. zoomValue is not clamped, so a camera
            // that starts above 60 pans faster than 100.
            const float speed = moveSpeedMax - 80.0f * zoomValue;
            const float dt = Time::deltaTime();
            glm::vec3 p = axis->position();
            // x and z are clamped separately, so a rig pushed diagonally against one border still
            // slides along it. The limits apply to the rig's axis, not to the camera.
            p.x = std::clamp(p.x + (f.x * input.y + r.x * input.x) * speed * dt, ac->camLim.xMin, ac->camLim.xMax);
            p.z = std::clamp(p.z + (f.z * input.y + r.z * input.x) * speed * dt, ac->camLim.zMin, ac->camLim.zMax);
            axis->SetPosition(p);
        };
    if (joystickRotate)
        joystickRotate->act = [axisRef](glm::vec2 input) {
            if (Transform* axis = axisRef.get()) axis->Rotate(glm::vec3(0.0f, -(rotateSpeed * input.x * Time::deltaTime()), 0.0f));
        };
}

void PageGameCtrl::SetZoom(Transform* cam, Transform* camAxis) {
    if (!sliderY) return;
    Ref<Transform> camRef = cam, axisRef = camAxis;
    sliderY->act = [this, camRef, axisRef](glm::vec2 input) {
        Transform* c = camRef.get();
        Transform* axis = axisRef.get();
        if (!c || !axis) return;
        // Positive input moves the camera towards the pivot and negative input away from it, along
        // the line that joins them.
        const glm::vec3 towardsPivot = glm::normalize(axis->position() - c->position());
        const glm::vec3 candidate = c->position() + towardsPivot * moveSpeed * input.y * Time::deltaTime();
        // A step that would leave the height band is dropped whole, not shortened. At height 10.3
        // a step that lowers the camera by 0.4 would reach 9.9, so the camera stays at 10.3.
        if (candidate.y >= posYMin && candidate.y <= posYMax) c->SetPosition(candidate);
        const float y = c->position().y;
        if (y < rotateEnableHeight) {
            glm::vec3 angles = c->localEulerAngles();
            // Pitch rises evenly with height, from 20 degrees at height 10 through 30 at height 20
            // to 40 just below height 30. From 30 up nothing is written, so the camera keeps its
            // last pitch.
            angles.x = rotationXMin + (y - posYMin) / (rotateEnableHeight - posYMin) * 20.0f;
            c->SetLocalEulerAngles(angles);
        }
        // Taken from the height actually reached, so a dropped step leaves the pan speed as it
        // was.
        zoomValue = ZoomValueAt(y);
    };
}

void PageGameCtrl::SetFpsMonitorShown(bool shown) {
    if (fpsMonitor) fpsMonitor->SetActive(shown);
    // Saved as 1 or 0, the form Start compares with, and saved even when the page has no readout
    // object.
    Saves::WriteFpsMonitor(shown ? 1 : 0);
}

// Reports what is on the page, not the saved choice: without a readout object it is false.
bool PageGameCtrl::fpsMonitorShown() const { return fpsMonitor && fpsMonitor->activeSelf(); }

void PageGameCtrl::UpdateWeaponPanelButton(const WeaponData& data) {
    if (!btnWeaponPanel) return;
    // The icon and the label are checked separately, so a button that lacks one still gets the
    // other.
    if (btnWeaponPanel->imgIcon) btnWeaponPanel->imgIcon->sprite = data.icon;
    UpdateWeaponPanelAmount(data.isFree() ? std::string("∞") : std::to_string(data.amount));
}

void PageGameCtrl::UpdateWeaponPanelAmount(const std::string& value) {
    if (btnWeaponPanel && btnWeaponPanel->label) btnWeaponPanel->label->text = value;
}

}  // namespace SpaceGame
