#include "weapons/DesktopControls.h"

#include <cmath>

#include "engine/Time.h"
#include "engine/input/Input.h"
#include "frame/BaseScene.h"
#include "weapons/PageGameCtrl.h"
#include "weapons/UI_Joystick.h"
#include "weapons/UI_Sliders.h"
#include "widgets/ButtonCtrl.h"

bool DesktopControls::PanelOpen() const {
    BaseScene* scene = BaseScene::Ins.get();
    return scene && scene->focusedPanel();
}

void DesktopControls::Update() {
    SpaceGame::PageGameCtrl* p = page.get();
    if (!p) return;
    if (PanelOpen()) {
        // A panel opened while Space was held: let go of the button without a shot.
        if (firing_ && p->btnFire) p->btnFire->Release(false);
        firing_ = false;
        zoomLeft_ = 0.0f;
        return;
    }
    if (p->btnFire) {
        if (Input::GetKeyDown(KeyCode::Space) && !firing_) {
            firing_ = true;
            p->btnFire->Press();
        } else if (firing_ && !Input::GetKey(KeyCode::Space)) {
            firing_ = false;
            p->btnFire->Release(true);
        }
    }
    zoomLeft_ += Input::mouseScrollDelta().y * zoomSecondsPerNotch;
    UI_Sliders* zoom = p->sliderY.get();
    if (zoomLeft_ != 0.0f && zoom && zoom->act && !zoom->enabled()) {
        const float step = std::min(std::abs(zoomLeft_), Time::unscaledDeltaTime());
        zoom->act({0.0f, zoomLeft_ > 0.0f ? 1.0f : -1.0f});
        zoomLeft_ -= zoomLeft_ > 0.0f ? step : -step;
    }
}

void DesktopControls::FixedUpdate() {
    SpaceGame::PageGameCtrl* p = page.get();
    if (!p || PanelOpen()) return;
    auto axis = [](KeyCode negative, KeyCode positive) {
        return (Input::GetKey(positive) ? 1.0f : 0.0f) - (Input::GetKey(negative) ? 1.0f : 0.0f);
    };
    glm::vec2 move(axis(KeyCode::A, KeyCode::D), axis(KeyCode::S, KeyCode::W));
    if (glm::length(move) > 1.0f) move = glm::normalize(move);
    // A stick held by a finger has the say; the keys add nothing to it.
    if (move != glm::vec2(0.0f) && p->joystickMove && !p->joystickMove->enabled() && p->joystickMove->act)
        p->joystickMove->act(move);
    // The rig turns by minus the stick's x: Q (turn left) is the stick pushed right.
    const float turn = axis(KeyCode::E, KeyCode::Q);
    if (turn != 0.0f && p->joystickRotate && !p->joystickRotate->enabled() && p->joystickRotate->act)
        p->joystickRotate->act({turn, 0.0f});
}
