// The pop-in and pop-out animator: its timing on scaled time, its completion action, and what
// it does while the game is paused.
#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/ui/RectTransform.h"
#include "widgets/AnimUI.h"

namespace {
class AnimTest : public ::testing::Test {
protected:
    AnimUI* Make(bool appear = false, float delay = 0.0f) {
        GameObject* o = GameObject::Create("panel");
        o->SetActive(false);
        rect = o->AddComponent<RectTransform>();
        anim = o->AddComponent<AnimUI>();
        anim->appear = appear;
        anim->startDelay = delay;
        o->SetActive(true);
        return anim;
    }
    glm::vec3 Scale() const { return rect->transform()->localScale(); }
    // Frames of 0.02 s until the animator switches itself off; -1 when it never does.
    int FramesUntilDone(int limit = 200) {
        for (int i = 1; i <= limit; ++i) {
            world.Step(0.02);
            if (!anim->enabled()) return i;
        }
        return -1;
    }
    void TearDown() override { Time::SetTimeScale(1.0f); }

    World world;
    RectTransform* rect = nullptr;
    AnimUI* anim = nullptr;
};

TEST_F(AnimTest, AppearGrowsFromNothingAlongTheDiagonalAndStops) {
    Make()->Appear(1.2f, 0.0f, 10.0f);
    EXPECT_EQ(Scale(), glm::vec3(0.0f));
    world.Step(0.02);
    EXPECT_NEAR(Scale().x, 10.0f * 0.02f / std::sqrt(2.0f), 1e-4f);
    EXPECT_EQ(Scale().x, Scale().y);
    EXPECT_EQ(Scale().z, 0.0f);
    // sqrt(2) / 10 ≈ 0.14 s of growing, then one more frame to see it has arrived.
    const int frames = 1 + FramesUntilDone();
    EXPECT_GE(frames, 7);
    EXPECT_LE(frames, 9);
    EXPECT_NEAR(Scale().x, 1.0f, 0.01f);
    EXPECT_FLOAT_EQ(anim->maxScale, 1.2f);
}

TEST_F(AnimTest, DisappearShrinksThenRunsItsActionOnce) {
    Make();
    int calls = 0;
    anim->Disappear(0.0f, 7.0f, [&] { ++calls; });
    const int frames = FramesUntilDone();
    EXPECT_GE(frames, 10);  // sqrt(2) / 7 ≈ 0.2 s
    EXPECT_LE(frames, 12);
    EXPECT_EQ(calls, 1);
    for (int i = 0; i < 20; ++i) world.Step(0.02);
    EXPECT_EQ(calls, 1);
    EXPECT_LT(Scale().x, 0.01f);
}

TEST_F(AnimTest, AStartDelayKeepsTheElementInvisibleFirst) {
    Make(true, 0.5f);
    for (int i = 0; i < 24; ++i) world.Step(0.02);  // 0.48 s
    EXPECT_EQ(Scale(), glm::vec3(0.0f));
    for (int i = 0; i < 5; ++i) world.Step(0.02);
    EXPECT_GT(Scale().x, 0.0f);
}

TEST_F(AnimTest, AScalingThatEndsCloseToItsTargetStaysThere) {
    Make();
    rect->transform()->SetLocalScale({0.008f, 0.0f, 1.0f});
    int calls = 0;
    anim->Disappear(0.0f, 7.0f, [&] { ++calls; });
    world.Step(0.02);
    EXPECT_EQ(calls, 1);
    EXPECT_FLOAT_EQ(Scale().x, 0.008f) << "ended where it was, not snapped to the target";
}

// A paused game would leave a scaled animation standing: half open, or never closed.
TEST_F(AnimTest, WhilePausedAnimationsCompleteAtOnce) {
    Make();
    Time::SetTimeScale(0.0f);
    anim->Appear(1.2f, 0.5f, 10.0f);
    EXPECT_EQ(glm::vec2(Scale()), glm::vec2(1.0f));
    EXPECT_FALSE(anim->enabled());
    int calls = 0;
    anim->Disappear(0.0f, 7.0f, [&] { ++calls; });
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(glm::vec2(Scale()), glm::vec2(0.0f));

    // Started while running, then the game pauses: it completes on the next frame.
    Time::SetTimeScale(1.0f);
    anim->Appear(1.2f, 0.0f, 10.0f);
    world.Step(0.02);
    Time::SetTimeScale(0.0f);
    world.Step(0.02);
    EXPECT_FALSE(anim->enabled());
    EXPECT_EQ(glm::vec2(Scale()), glm::vec2(1.0f));
}
}  // namespace
