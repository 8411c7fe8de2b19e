// A running world with the shipped content data loaded and a private preferences store, for
// tests of game components.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/GameObject.h"
#include "engine/Preferences.h"
#include "content/sounds/SoundBank.h"
#include "engine/World.h"
#include "frame/GameData.h"
#include "support/TempPath.h"

// Gives each test a new World over loaded game data and a preferences folder named after the
// suite, the test and the process, so saved values do not pass from one test to the next. Derived
// fixtures call this SetUp first and this TearDown last.
class GameFixture : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = TempPath("rubble-game-" + std::string(::testing::UnitTest::GetInstance()->current_test_suite()->name()) + "-" +
                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir_);
        Preferences::Open(dir_.string());
        std::string error;
        ASSERT_TRUE(GameData::Load(RUBBLE_DATA_DIR, error)) << error;
        SoundBank::Register();
        world_ = std::make_unique<World>();
    }
    void TearDown() override {
        // The world goes first, so anything its objects save while being destroyed still finds the
        // store open.
        world_.reset();
        Preferences::Close();
        std::filesystem::remove_all(dir_);
    }
    void Steps(int count, double dt = 0.02) {
        for (int i = 0; i < count; ++i) world_->Step(dt);
    }
    World& world() { return *world_; }

private:
    std::filesystem::path dir_;
    std::unique_ptr<World> world_;
};
