// The game page: the joysticks, the zoom and what it does to the camera, the fire button's
// press and release, and the weapon-shop button's count.
#include <gtest/gtest.h>

#include "content/scenes/ReticleOverlay.h"
#include "engine/render/Camera.h"
#include "engine/render/Shader.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "damage/DamageMain.h"
#include "damage/DamageTurbine.h"
#include "engine/Template.h"
#include "frame/Saves.h"
#include "support/GameUiFixture.h"
#include "weapons/ProjectileCtrl.h"
#include "weapons/UI_Joystick.h"
#include "weapons/UI_Sliders.h"
#include "widgets/ButtonCtrl.h"
#include "widgets/GameNotice.h"

namespace {
using W = Enums::Weapon;

// Plays touches and keys against the game page and checks what they do to the rig, the camera, the
// current weapon and the notices. A gesture starts at a control's centre and keeps one finger id
// from Down through Move to Up. Where an exact height or a single update matters, a test places
// the camera itself and calls a control's act handler directly instead of going through input.
// Tests that fire set the weapon's amount and switch to it first, then read the count back from
// both the weapon data and the button's label.
class GamePageTest : public GameUiFixture {
protected:
    Transform* rig() { return frame.rig; }
    Transform* camera() { return frame.mainCamera->transform(); }
    // Takes the knob's world position through its canvas into screen pixels, the space the touches
    // are given in, so the two can be compared directly.
    glm::vec2 KnobOnScreen(const UI_Joystick* stick) {
        return glm::vec2(Canvas::Of(stick->transform())->WorldToScreenPoint(stick->stick->transform()->position()));
    }
};

TEST_F(GamePageTest, AFingerBeyondTheRimGivesAFullValueAndTheKnobStopsThere) {
    UI_Joystick* stick = page->joystickMove.get();
    const glm::vec2 centre = ControlCentre("joystickMove");
    Touch(1, PointerAction::Down, centre);
    // Checked first because the knob position expected below, 120 pixels from the centre, holds
    // only while canvas units and pixels match.
    EXPECT_FLOAT_EQ(stick->stickRadius, 120.0f) << "one canvas unit per pixel here";
    // 300 pixels is well past the 120 radius: the axis must stop at 1 rather than reach 2.5, and
    // the knob must stay on the rim.
    Touch(1, PointerAction::Move, centre + glm::vec2(300, 0));
    EXPECT_TRUE(stick->enabled());
    EXPECT_NEAR(stick->axisInput.x, 1.0f, 1e-4f);
    EXPECT_NEAR(stick->axisInput.y, 0.0f, 1e-4f);
    const glm::vec2 knob = KnobOnScreen(stick);
    EXPECT_NEAR(knob.x, centre.x + 120.0f, 0.5f);
    EXPECT_NEAR(knob.y, centre.y, 0.5f);
    Touch(1, PointerAction::Up, centre + glm::vec2(300, 0));
    EXPECT_FALSE(stick->enabled());
    EXPECT_EQ(stick->axisInput, glm::vec2(0.0f));
    EXPECT_NEAR(glm::distance(KnobOnScreen(stick), centre), 0.0f, 0.5f) << "back at rest";
}

TEST_F(GamePageTest, TwoFingersDriveTwoSticksAndAThirdLetsGoOfBoth) {
    UI_Joystick* move = page->joystickMove.get();
    UI_Joystick* turn = page->joystickRotate.get();
    const glm::vec2 left = ControlCentre("joystickMove"), right = ControlCentre("joystickRotate");
    Touch(1, PointerAction::Down, left);
    Touch(2, PointerAction::Down, right);
    // Only queued, with no step of its own, so both fingers' moves are handled together in the
    // next call. 60 of 120 pixels gives half deflection on each stick.
    Input::QueueTouch(1, PointerAction::Move, left + glm::vec2(0, 60));
    Touch(2, PointerAction::Move, right + glm::vec2(-60, 0));
    EXPECT_NEAR(move->axisInput.y, 0.5f, 1e-3f);
    EXPECT_NEAR(move->axisInput.x, 0.0f, 1e-3f);
    EXPECT_NEAR(turn->axisInput.x, -0.5f, 1e-3f);
    EXPECT_NEAR(turn->axisInput.y, 0.0f, 1e-3f);

    // Fingers 1 and 2 never send an Up here; the third finger alone has to release both sticks,
    // zero their axes and bring the knobs home.
    Touch(3, PointerAction::Down, glm::vec2(960, 540), 2);
    EXPECT_FALSE(move->enabled());
    EXPECT_FALSE(turn->enabled());
    EXPECT_EQ(move->axisInput, glm::vec2(0.0f));
    EXPECT_NEAR(glm::distance(KnobOnScreen(turn), right), 0.0f, 0.5f);
}

TEST_F(GamePageTest, TheRigStaysInsideTheCityAndSlidesAlongItsEdge) {
    const glm::vec2 centre = ControlCentre("joystickMove");
    Touch(1, PointerAction::Down, centre);
    // 250 steps of 0.02 s make the five seconds, enough to run into a limit from the start
    // position.
    Touch(1, PointerAction::Move, centre + glm::vec2(0, 200), 250);  // five seconds flat out
    glm::vec3 p = rig()->position();
    // The limits themselves count as inside, since a rig pushed against an edge rests exactly on
    // it.
    const auto inside = [&](glm::vec3 q) {
        return q.x >= city.camLim.xMin && q.x <= city.camLim.xMax && q.z >= city.camLim.zMin && q.z <= city.camLim.zMax;
    };
    EXPECT_TRUE(inside(p));
    // Exact float comparison is intended: the rig has to land on the limit value itself, not
    // merely near it.
    const bool atEdge = p.x == city.camLim.xMin || p.x == city.camLim.xMax || p.z == city.camLim.zMin ||
                        p.z == city.camLim.zMax;
    EXPECT_TRUE(atEdge);
    // Pushing sideways along the edge still moves it.
    Touch(1, PointerAction::Move, centre + glm::vec2(200, 200), 10);
    EXPECT_TRUE(inside(rig()->position()));
    // The diagonal push still has a part along the edge. If a blocked move were dropped whole
    // instead of being limited per axis, the rig would stay at p and this would fail.
    EXPECT_NE(rig()->position(), p);
    EXPECT_EQ(rig()->position().y, p.y);
}

TEST_F(GamePageTest, FullDeflectionAtTheTopMovesAtAHundredUnitsASecondOverGround) {
    camera()->SetPosition({camera()->position().x, 60.0f, camera()->position().z});
    // A zero axis moves nothing but makes the handler work out zoomValue from the height just set;
    // at 60 that is 0.
    page->sliderY->act({0.0f, 0.0f});  // the zoom takes note of the height
    EXPECT_FLOAT_EQ(page->zoomValue, 0.0f);
    const glm::vec3 f = camera()->forward();
    const glm::vec3 start = rig()->position();
    page->joystickMove->act({0.0f, 1.0f});  // outside a step: over the last frame's 0.02 s
    const glm::vec2 moved(rig()->position().x - start.x, rig()->position().z - start.z);
    // The camera's forward is flattened but not brought back to length 1, so pitch costs speed.
    // One frame at 100 units a second is 2 units; looking 60 degrees down halves that to 1.
    EXPECT_NEAR(glm::length(moved), glm::length(glm::vec2(f.x, f.z)) * 100.0f * 0.02f, 1e-3f);
    EXPECT_LT(glm::length(glm::vec2(f.x, f.z)), 1.0f) << "looking down slows it";
}

TEST_F(GamePageTest, TheZoomStaysBetweenTenAndSixtyAndTiltsTheCameraWhenLow) {
    Transform* cam = camera();
    // Changes the height alone and keeps x and z.
    const auto at = [&](float y) { cam->SetPosition({cam->position().x, y, cam->position().z}); };
    at(20.0f);
    page->sliderY->act({0.0f, 0.0f});
    EXPECT_NEAR(cam->localEulerAngles().x, 30.0f, 1e-3f);
    // The zoom runs from 0 at height 60 to 1 at height 10: (60 - 20) / 50 = 0.8.
    EXPECT_NEAR(page->zoomValue, 0.8f, 1e-5f);

    // A move that would cross a bound is refused whole, not cut to the bound: the camera stays at
    // 10.1 instead of settling on 10. The same holds at 59.95 below the upper bound of 60.
    at(10.1f);
    Steps(1);
    page->sliderY->act({0.0f, 1.0f});  // closer would go below 10
    EXPECT_FLOAT_EQ(cam->position().y, 10.1f);
    at(59.95f);
    page->sliderY->act({0.0f, -1.0f});
    EXPECT_FLOAT_EQ(cam->position().y, 59.95f);
    // Taken after the last handler call, so a difference at height 45 could come only from the
    // call made there.
    const float pitch = cam->localEulerAngles().x;
    at(45.0f);
    page->sliderY->act({0.0f, 0.0f});
    EXPECT_FLOAT_EQ(cam->localEulerAngles().x, pitch) << "above 30 the pitch is left alone";
}

TEST_F(GamePageTest, TheSliderSpringsBackWhenLetGo) {
    UI_Sliders* zoom = page->sliderY.get();
    const glm::vec2 centre = ControlCentre("sliderY");
    const float before = camera()->position().y;
    Touch(1, PointerAction::Down, centre);
    // Held for 20 steps, so the camera has time to move by a visible amount.
    Touch(1, PointerAction::Move, centre + glm::vec2(0, 150), 20);
    EXPECT_GT(zoom->axisInput.y, 0.5f);
    EXPECT_LT(camera()->position().y, before) << "pushed up: the camera closes in";
    Touch(1, PointerAction::Up, centre + glm::vec2(0, 150));
    // The axis, the slider's value and the enabled state all have to reset; a leftover axis would
    // leave the zoom input standing after the finger has gone.
    EXPECT_EQ(zoom->axisInput, glm::vec2(0.0f));
    EXPECT_FLOAT_EQ(zoom->slider->value(), 0.0f);
    EXPECT_FALSE(zoom->enabled());
}

TEST_F(GamePageTest, FireAimsWhileHeldAndFiresOnlyOnAReleaseOverTheButton) {
    Weapon(W::BombLarge1x).amount = 3;
    WeaponCtrl::Ins->SwitchWeapon(&Weapon(W::BombLarge1x));
    const glm::vec2 fire = ControlCentre("btnFire");
    Touch(1, PointerAction::Down, fire);
    EXPECT_TRUE(WeaponCtrl::Ins->enabled());
    EXPECT_TRUE(WeaponCtrl::Ins->aimSPR->enabled()) << "the reticle shows";
    // The finger slides 400 pixels off the button before lifting. The release must still end
    // aiming and hide the reticle, but spend no bomb.
    Touch(1, PointerAction::Move, fire + glm::vec2(-400, 0));
    Touch(1, PointerAction::Up, fire + glm::vec2(-400, 0));
    EXPECT_FALSE(WeaponCtrl::Ins->aimSPR->enabled());
    EXPECT_EQ(Weapon(W::BombLarge1x).amount, 3) << "slid off: no shot";

    // Press and release both happen on the button, so this one fires: the amount goes from 3 to 2
    // and the label has to follow.
    Tap("btnFire");
    EXPECT_FALSE(WeaponCtrl::Ins->enabled());
    EXPECT_EQ(Weapon(W::BombLarge1x).amount, 2);
    EXPECT_EQ(page->btnWeaponPanel->label->text, "2") << "the shot's new count";
}

// The reticle lies on the ground; its copy is drawn over whatever stands in front of it, and
// shows and hides with it.
TEST_F(GamePageTest, TheReticleShowsThroughWhatStandsInFront) {
    SpriteRenderer* reticle = WeaponCtrl::Ins->aimSPR.get();
    auto* overlay = WeaponCtrl::Ins->aimTRS->gameObject()->GetComponentInChildren<ReticleOverlay>();
    ASSERT_TRUE(reticle && overlay && overlay->overlay);
    SpriteRenderer* copy = overlay->overlay.get();
    // The overlay must be a second renderer. If it were the reticle itself, turning off the depth
    // test would also take away the part that lies properly on the ground.
    ASSERT_NE(copy, reticle);
    ASSERT_TRUE(copy->sharedMaterial);
    // Without a depth test the copy is drawn even where nearer geometry covers the reticle.
    EXPECT_FALSE(copy->sharedMaterial->shader()->zTest());
    EXPECT_FALSE(copy->enabled());
    const glm::vec2 fire = ControlCentre("btnFire");
    Touch(1, PointerAction::Down, fire);
    EXPECT_TRUE(copy->enabled());
    EXPECT_EQ(copy->sprite, reticle->sprite);
    EXPECT_LT(copy->color.a, 1.0f) << "faint: the reticle's own part on the ground stays the clear one";
    Touch(1, PointerAction::Up, fire);
    EXPECT_FALSE(copy->enabled());
}

TEST_F(GamePageTest, TheWeaponButtonReadsInfinityForTheSmallBomb) {
    EXPECT_EQ(WeaponCtrl::currentWeapon, &Weapon(W::BombSmall1x));
    EXPECT_EQ(page->btnWeaponPanel->label->text, "\xE2\x88\x9E");
    EXPECT_EQ(page->btnWeaponPanel->imgIcon->sprite, Weapon(W::BombSmall1x).icon);
    Weapon(W::BombMedium1x).amount = 4;
    // The button shows the weapon passed in, here one that has not been made current through
    // SwitchWeapon.
    page->UpdateWeaponPanelButton(Weapon(W::BombMedium1x));
    EXPECT_EQ(page->btnWeaponPanel->label->text, "4");
    page->UpdateWeaponPanelAmount("");
    EXPECT_EQ(page->btnWeaponPanel->label->text, "");
}

TEST_F(GamePageTest, TheBackKeyPausesAndResumes) {
    Input::QueueKey(KeyCode::Escape, true);
    Input::QueueKey(KeyCode::Escape, false);
    Steps(3);
    BaseScene* ui = BaseScene::Ins.get();
    ASSERT_NE(ui->focusedPanel(), nullptr);
    EXPECT_EQ(ui->focusedPanel()->gameObject()->name(), "PanelPause");
    // Pausing sets the time scale to 0, yet the second press below must still be handled, so
    // reading the key cannot depend on scaled time.
    EXPECT_EQ(Time::timeScale(), 0.0f);
    Input::QueueKey(KeyCode::Escape, true);
    Input::QueueKey(KeyCode::Escape, false);
    Steps(3);
    EXPECT_EQ(ui->focusedPanel(), nullptr);
    EXPECT_EQ(Time::timeScale(), 1.0f);
}

TEST_F(GamePageTest, KeysDriveTheSameHandlersAsTheSticks) {
    const glm::vec3 start = rig()->position();
    const float yaw = rig()->eulerAngles().y;
    Input::QueueKey(KeyCode::W, true);
    Input::QueueKey(KeyCode::Q, true);
    Steps(10);
    Input::QueueKey(KeyCode::W, false);
    Input::QueueKey(KeyCode::Q, false);
    Steps(1);
    const glm::vec3 f = camera()->forward();
    const glm::vec3 moved = rig()->position() - start;
    // The dot product checks direction alone: movement over the ground must agree with where the
    // camera looks, whatever the distance.
    EXPECT_GT(glm::dot(glm::vec2(moved.x, moved.z), glm::vec2(f.x, f.z)), 0.0f) << "W: forward";
    float turned = rig()->eulerAngles().y - yaw;
    // Brings a turn across zero back to a signed angle: from 5 to 355 degrees reads as +350 and
    // becomes -10, a left turn.
    if (turned > 180.0f) turned -= 360.0f;
    EXPECT_LT(turned, 0.0f) << "Q: turned left";

    Weapon(W::BombLarge1x).amount = 1;
    WeaponCtrl::Ins->SwitchWeapon(&Weapon(W::BombLarge1x));
    // Holding Space stands for holding the fire button: the press aims, and the release further
    // down fires the single bomb.
    Input::QueueKey(KeyCode::Space, true);
    Steps(1);
    EXPECT_TRUE(WeaponCtrl::Ins->aimSPR->enabled());
    Input::QueueKey(KeyCode::Space, false);
    Steps(1);
    EXPECT_EQ(Weapon(W::BombLarge1x).amount, 0);
}
}  // namespace

namespace {
// The notice tells the player what air defence did out of sight; a parked aircraft going
// down is no news.
TEST_F(GamePageTest, TheNoticeTellsOfABombShotDownAndOfTheBomberDowned) {
    // The plane is created under an inactive holder so that its mode is set before it becomes
    // active; activating the holder then starts it in that mode.
    auto bomber = [](Enums::PlaneMode mode, float x) {
        GameObject* holder = GameObject::Create("Holder");
        holder->SetActive(false);
        GameObject* plane = Instantiate(*Templates::Find("Bomber"), holder->transform());
        plane->transform()->SetPosition({x, 60, 0});
        auto* main = plane->GetComponent<Plane1::DamageMain>();
        main->behavior = mode;
        holder->SetActive(true);
        return main;
    };
    GameNotice* notice = page->notice.get();
    ASSERT_NE(notice, nullptr);
    ProjectileCtrl* bomb = GameObject::Create("bomb")->AddComponent<ProjectileCtrl>();
    bomb->ExplodeAsTarget();
    bomb->ExplodeAsTarget();  // once is news enough
    EXPECT_EQ(notice->current(), "Bomb shot down by air defence!");
    EXPECT_EQ(notice->waiting(), 0u);

    Plane1::DamageMain* parked = bomber(Enums::PlaneMode::Idle, -100);
    Steps(1);
    // The same call on a flying bomber raises a notice further down; for an idle one nothing may
    // join the queue.
    parked->OnPlaneDowned();
    EXPECT_EQ(notice->waiting(), 0u);

    Plane1::DamageMain* flying = bomber(Enums::PlaneMode::Fly, 0);
    Steps(1);
    // Blowing up one turbine as a target is enough to down the bomber and credit air defence. The
    // loop stops there, so the section list is not walked on after the explosion.
    for (const Ref<Plane1::DamageBaseSection>& section : flying->allSections)
        if (auto* turbine = dynamic_cast<Plane1::DamageTurbine*>(section.get())) {
            turbine->ExplodeAsTarget();
            break;
        }
    ASSERT_TRUE(flying->isDowned);
    // Notices are shown in turn, so the earlier one has to run out first. At 0.02 s a step, three
    // seconds would take 150 steps; the two extra cover rounding and the changeover.
    Steps(static_cast<int>(notice->showSeconds / 0.02f) + 2);
    EXPECT_EQ(notice->current(), "Bomber shot down by air defence!");

    Plane1::DamageMain* crashed = bomber(Enums::PlaneMode::Fly, 100);
    Steps(1);
    // Downed directly, with no section shot as a target, so the text must not credit air defence.
    crashed->OnPlaneDowned();
    Steps(static_cast<int>(notice->showSeconds / 0.02f) + 2);
    EXPECT_EQ(notice->current(), "Bomber down!");
}
}  // namespace
