// Burning things: charring to black while the fire fades, and effects let go to finish on
// their own when their object goes.
#include <gtest/gtest.h>

#include <cmath>

#include "damage/Burnout.h"
#include "engine/GameObject.h"
#include "engine/Mesh.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Primitives.h"
#include "frame/SceneGameCtrl.h"
#include "support/SceneFixture.h"

namespace {
// Builds small coloured bodies and looping fires, hands them to the Burnout functions and steps
// simulated time to watch them change. The steps are 0.02 s long, so 50 make a second. Charring
// and fading take this bare component as their host, while releasing and lengthening work on the
// particle system alone. Effects that should remove themselves are watched through a Ref, which
// reads as empty once its object is gone.
struct Host : Component {};

class BurnoutTest : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        host = GameObject::Create("host")->AddComponent<Host>();
    }
    // The start colour has an alpha of 1, so each tenth taken by a fade can be read straight off
    // it. The 5 s cycle is what the timings in the tests count on.
    ParticleSystem* Fire(Transform* parent = nullptr) {
        GameObject* object = GameObject::Create("fire", parent);
        ParticleSystem* ps = object->AddComponent<ParticleSystem>();
        ps->main.duration = 5.0f;
        ps->main.loop = true;
        ps->main.startColor = MinMaxGradient(glm::vec4(1.0f, 0.5f, 0.1f, 1.0f));
        return ps;
    }
    // Makes one material per colour; `gloss` is read by the same index and so must be at least as
    // long as `colors`.
    MeshRenderer* Body(std::vector<glm::vec4> colors, std::vector<float> gloss) {
        GameObject* object = GameObject::Create("body");
        object->AddComponent<MeshFilter>()->mesh = Primitives::Cube();
        MeshRenderer* renderer = object->AddComponent<MeshRenderer>();
        std::vector<MaterialPtr> materials;
        for (size_t i = 0; i < colors.size(); ++i) {
            materials.push_back(Material::Create("Standard"));
            materials.back()->SetColor(colors[i]);
            materials.back()->SetFloat("_Glossiness", gloss[i]);
        }
        renderer->SetSharedMaterials(materials);
        return renderer;
    }
    Host* host = nullptr;
};
}  // namespace

TEST_F(BurnoutTest, ABodyCharsStepByStepFromItsBrightestColourThenTakesTheBurntMaterial) {
    // White is the brightest (the first of two equally bright); the step is sized by it.
    MeshRenderer* body = Body({{1, 1, 1, 1}, {0, 0, 0, 1}, {1, 1, 1, 1}, {0.2f, 0.4f, 0.2f, 1}}, {0.3f, 0.9f, 0.0f, 0.5f});
    Burnout::MaterialsBurnout(host, body, 6.0f);  // 60 steps of 0.1 s
    std::vector<MaterialPtr> mats = body->materials();
    // White has length √3 as a vector, so a step is about 0.0289 long and takes 1/60 from each of
    // its channels: 1 becomes 0.983 after the first tick.
    const float step = std::sqrt(3.0f) / 60.0f;
    EXPECT_NEAR(mats[0]->color().r, 1.0f - step / std::sqrt(3.0f), 1e-5f);  // the first tick at once
    EXPECT_EQ(mats[1]->color(), glm::vec4(0, 0, 0, 1)) << "black stays black";
    // Gloss fades by a sixtieth of its own starting value, here from 0.9 to 0.885, even where the
    // colour has nothing left to lose.
    EXPECT_NEAR(mats[1]->GetFloat("_Glossiness"), 0.9f - 0.9f / 60.0f, 1e-5f);
    Steps(150);  // 3 s: half way
    mats = body->materials();
    EXPECT_NEAR(mats[0]->color().g, 0.5f, 0.03f);
    // Its length is about 0.49, which steps of 0.0289 use up in some 17 ticks, or 1.7 s.
    EXPECT_EQ(mats[3]->color(), glm::vec4(0, 0, 0, 1)) << "darker ones get there sooner";
    // 310 steps in all, 6.2 s, a little past the end of the burnout.
    Steps(160);
    for (const MaterialPtr& m : body->sharedMaterials()) EXPECT_EQ(m, SceneGameCtrl::Ins()->burnoutMat);
}

TEST_F(BurnoutTest, AFireFadesByATenthPerStepThenStopsLoopingAndRemovesItself) {
    ParticleSystem* fire = Fire();
    // Switched off first, so the checks show that FireFade itself turns the object on and starts
    // it.
    fire->gameObject()->SetActive(false);
    fire->emission.rateOverTime = 10.0f;
    fire->main.startLifetime = 1.0f;
    Burnout::FireFade(host, fire, 10.0f);  // a step a second
    EXPECT_TRUE(fire->gameObject()->activeSelf());
    EXPECT_TRUE(fire->isPlaying());
    EXPECT_NEAR(fire->main.startColor.color.a, 0.9f, 1e-5f);
    // The odd step carries time just past the tick at 5 s. Ticks at 0, 1, 2, 3, 4 and 5 s have
    // then taken six tenths, leaving 0.4.
    Steps(251);  // 5 s
    EXPECT_NEAR(fire->main.startColor.color.a, 0.4f, 1e-4f);
    EXPECT_TRUE(fire->main.loop);
    Steps(250);  // 10 s: the alpha has run out
    ASSERT_TRUE(Ref<ParticleSystem>(fire));
    EXPECT_FALSE(fire->main.loop);
    Ref<ParticleSystem> gone = fire;
    Steps(200);  // its last particles
    EXPECT_FALSE(gone) << "removed itself once stopped";
}

TEST_F(BurnoutTest, ReleasedEffectsFinishOnTheirOwnOrGoAtOnceWhenNotPlaying) {
    GameObject* car = GameObject::Create("car");
    // A scale other than 1 makes the reset on release visible.
    car->transform()->SetLocalScale(glm::vec3(3.0f));
    ParticleSystem* fire = Fire(car->transform());
    fire->Play();
    Steps(10);
    Burnout::ReleaseLocalParticles(fire, true, 0.0f);
    EXPECT_EQ(fire->transform()->parent(), nullptr);
    EXPECT_EQ(fire->transform()->localScale(), glm::vec3(1.0f));
    EXPECT_FALSE(fire->main.loop);
    EXPECT_FLOAT_EQ(fire->main.duration, 5.0f) << "no lengthening asked";
    EXPECT_EQ(fire->main.stopAction, ParticleSystemStopAction::Destroy);
    // Must follow the release: a fire still parented to the car would be destroyed with it.
    Destroy(car);
    Ref<ParticleSystem> released = fire;
    Steps(5);
    EXPECT_TRUE(released) << "outlives its old parent";
    Steps(600);  // the rest of its 5 s cycle, then its particles' 5 s lives
    EXPECT_FALSE(released);

    ParticleSystem* idle = Fire();
    // Stopped and cleared to put it in the state under test, whether or not it started by itself.
    idle->Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);
    ASSERT_FALSE(idle->isPlaying());
    Ref<ParticleSystem> idleRef = idle;
    Burnout::ReleaseWorldParticles(idle, false);
    Steps(1);
    EXPECT_FALSE(idleRef) << "not playing: destroyed at once";
}

TEST_F(BurnoutTest, ExpandingLengthensOnlyACycleTooShortAndKeepsThePlaybackTime) {
    struct Case {
        float at, burnoutTime, duration;
    };
    // The cycle must last until the present time plus the burnout time: 3 + 1.1 = 4.1 fits into 5
    // s and changes nothing, while 4.5 + 1.1 = 5.6 does not and becomes the new duration.
    for (const Case& c : {Case{3.0f, 1.1f, 5.0f}, Case{4.5f, 1.1f, 5.6f}}) {
        ParticleSystem* ps = Fire();
        ps->Simulate(c.at);
        ps->Play();
        Burnout::ExpandDuration(ps, c.burnoutTime);
        EXPECT_NEAR(ps->main.duration, c.duration, 1e-4f) << c.at;
        EXPECT_NEAR(ps->time(), c.at, 1e-4f) << c.at;
        EXPECT_TRUE(ps->isPlaying()) << c.at;
    }
}
