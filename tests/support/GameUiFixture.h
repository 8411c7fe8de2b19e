// A game scene with its page open, on a 1920 × 1080 screen (one canvas unit per pixel), with
// the weapons' run-time state of earlier tests in this process cleared.
#pragma once

#include "engine/Time.h"
#include "engine/platform/Display.h"
#include "explosions/ExplosionNuclearCtrl.h"
#include "frame/BaseScene.h"
#include "support/SceneFixture.h"
#include "support/UiDriver.h"
#include "weapons/PageGameCtrl.h"
#include "weapons/WeaponCtrl.h"

class GameUiFixture : public SceneFixture {
protected:
    void SetUp() override {
        Display::Resized(1920, 1080);
        WeaponCtrl::currentWeapon = nullptr;
        ExplosionNuclearCtrl::isAlive = false;
        for (Enums::Weapon type : Enums::AllWeapons()) {
            WeaponData& w = GameData::Ins().weaponDataHub.Get(type);
            w.amount = 0;
            w.minedStars = 0;
        }
        SceneFixture::SetUp();
        Steps(1);  // the page's own first frame
        page = SpaceGame::PageGameCtrl::Ins.get();
        ASSERT_NE(page, nullptr);
    }
    void TearDown() override {
        Time::SetTimeScale(1.0f);
        Display::Resized(1280, 720);
        SceneFixture::TearDown();
    }
    WeaponData& Weapon(Enums::Weapon type) { return GameData::Ins().weaponDataHub.Get(type); }
    // A tap on a named control, both of its frames.
    void Tap(const std::string& name) {
        QueueTap(name);
        Steps(2);
    }
    void Touch(int64_t finger, PointerAction action, glm::vec2 at, int frames = 1) {
        Input::QueueTouch(finger, action, at);
        Steps(frames);
    }

    SpaceGame::PageGameCtrl* page = nullptr;
};
