// The antimatter bomb: its constant-force sphere and what receivers are told, the timeline's
// ground, low and high variants (winds, crater, line sweep, removal), its growth against the
// damage sphere's clock, and a bomb with no ground under it.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "damage/HealthCtrl.h"
#include "engine/Math.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "explosions/AntimatterBombFX.h"
#include "frame/Layers.h"
#include "support/SceneFixture.h"

namespace {

struct Notice {
    float force, sqrRadius, progress;
};

struct Recorder : HealthCtrl {
    std::vector<Notice> notices;
    void OnOverlapSphereAMB(float curForce, glm::vec3, float sqrCurrentRadius, float progress) override {
        notices.push_back({curForce, sqrCurrentRadius, progress});
    }
};

class AntimatterTest : public SceneFixture {
protected:
    Recorder* Receiver(glm::vec3 at) {
        GameObject* o = GameObject::Create("receiver");
        o->transform()->SetPosition(at);
        o->AddComponent<BoxCollider>();
        return o->AddComponent<Recorder>();
    }
    // The shipped bomb with a shorter life, placed `height` above the flat ground.
    AntimatterBombFX* Bomb(float height, float life = 2.0f, float x = 0.0f) {
        GameObject* bomb = Instantiate(*Templates::Find("BombAntimatter"), {x, height, 0}, Math::identity);
        AntimatterBombFX* fx = bomb->GetComponent<AntimatterBombFX>();
        fx->sphereLifeTime = life;  // read at the first frame
        return fx;
    }
    static bool Playing(const Ref<ParticleSystem>& ps) { return ps && ps->gameObject()->activeInHierarchy() && ps->isPlaying(); }
};

TEST_F(AntimatterTest, EveryReceiverGetsTheFullForceTheCoreAndTheProgress) {
    GameObject* o = GameObject::Create("bomb");
    o->transform()->SetPosition({0, 5, 0});
    auto* bomb = o->AddComponent<AntimatterBombCtrl>();
    bomb->Configure(20.0f, 300.0f, 0.8f);
    bomb->internalSphereRadius = 10.0f;
    Recorder* near = Receiver({2, 5, 0});
    Recorder* far = Receiver({0, 5, 12});
    GameObject* bare = GameObject::Create("no receiver");
    bare->SetLayer(LayersInt::physicsObj);
    bare->transform()->SetPosition({0, 5, 1});
    bare->AddComponent<BoxCollider>();  // swept, and skipped
    Ref<GameObject> alive(o);

    Steps(10);  // a quarter of the life
    ASSERT_FALSE(near->notices.empty());
    EXPECT_NEAR(near->notices.back().progress, 0.25f, 1e-5f);
    EXPECT_TRUE(far->notices.empty()) << "outside the grown sphere";
    Steps(30);
    ASSERT_FALSE(far->notices.empty());
    for (const Recorder* r : {near, far})
        for (const Notice& n : r->notices) {
            EXPECT_FLOAT_EQ(n.force, 300.0f);  // no fall-off
            EXPECT_FLOAT_EQ(n.sqrRadius, 100.0f);
        }

    const size_t nearCalls = near->notices.size(), farCalls = far->notices.size();
    Steps(30);  // past the life
    EXPECT_EQ(near->notices.size(), nearCalls);
    EXPECT_EQ(far->notices.size(), farCalls);
    EXPECT_FALSE(bomb->enabled());
    EXPECT_TRUE(alive) << "the timeline removes the bomb, not the damage sphere";
}

TEST_F(AntimatterTest, CoreGrowsWithTheSpheresClockAndIsWhatReceiversAreToldAbout) {
    AntimatterBombFX* fx = Bomb(0.0f);
    Recorder* r = Receiver({1, 1, 0});
    Steps(50);  // half of the two-second life
    ASSERT_NEAR(fx->timerTime, 1.0f, 1e-4f);
    EXPECT_NEAR(fx->sphereExternal->localScale().x, 30.0f, 0.01f);
    EXPECT_NEAR(fx->sphereInternal->localScale().x, 0.645f, 1e-3f);
    EXPECT_NEAR(fx->internalSphereRadius, 9.675f, 0.01f);
    // The physics step of the frame saw the radius the previous frame left.
    Steps(1);
    ASSERT_FALSE(r->notices.empty());
    EXPECT_NEAR(r->notices.back().sqrRadius, 9.675f * 9.675f, 0.2f);
    EXPECT_FLOAT_EQ(fx->matInsSphereExternal->GetFloat("_DistortionStrength"), 3.0f);
    // The strength was set on a copy: the next bomb starts from the shell's own value.
    AntimatterBombFX* next = Bomb(0.0f, 2.0f, 80.0f);
    EXPECT_FLOAT_EQ(next->meshRenSphereExternal->sharedMaterial()->GetFloat("_DistortionStrength"), 1.0f);
}

TEST_F(AntimatterTest, GroundLowAndHighBurstsPlayTheirOwnWindsCraterAndSweep) {
    struct Case {
        float height;
        float windRadius;
        bool groundWind;
        bool crater;
        float targetPitch;
        int rays;
        float x;  // apart, so that one crater does not lie under the next bomb
    };
    const Case cases[] = {
        {0.0f, 33.0f, true, true, 75.0f, 375, -80.0f},
        {10.0f, 30.931f, false, true, 79.828f, 379, 0.0f},
        {29.0f, 27.0f, false, false, 0.0f, 0, 120.0f},  // a crater needs less than 29
        {40.0f, 27.0f, false, false, 0.0f, 0, 80.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.height);
        const float groundBefore = frame.GroundHeight(c.x, 0);
        AntimatterBombFX* fx = Bomb(c.height, 2.0f, c.x);
        Ref<GameObject> bomb(fx->gameObject());
        Steps(2);
        EXPECT_NEAR(fx->distToGround, c.height, 1e-3f);
        EXPECT_NEAR(fx->psWindSphereUp->shape.radius, c.windRadius, 1e-3f);
        EXPECT_EQ(Playing(fx->psWindGround), c.groundWind);
        EXPECT_EQ(Playing(fx->psWindSphereDown), !c.groundWind);
        EXPECT_TRUE(Playing(fx->psWindSphereUp));

        while (fx->enabled()) Steps(1);  // to the end of the life
        EXPECT_EQ(fx->isCraterMade, c.crater);
        if (c.crater) {
            EXPECT_LT(frame.GroundHeight(c.x, 0), groundBefore - 1.0f);
            // 100 rays a frame, from the first end frame on.
            for (int frames = 1; fx->sweepRays < c.rays && frames < 10; ++frames) {
                EXPECT_EQ(fx->sweepRays, std::min(100 * frames, c.rays));
                Steps(1);
            }
            EXPECT_EQ(fx->sweepRays, c.rays);
            EXPECT_NEAR(fx->rayOriginLine->localEulerAngles().x, c.targetPitch, 0.01f);
            int points = 0;
            for (const Ref<LineRenderer>& line : fx->lines) points += line ? line->positionCount() : 0;
            EXPECT_GT(points, c.rays / 2) << "the rays land in the crater";
            Steps(5 * 50 + 10);  // the fade
            EXPECT_TRUE(bomb);
            Steps(60);
            EXPECT_FALSE(bomb);
        } else {
            EXPECT_FLOAT_EQ(frame.GroundHeight(c.x, 0), groundBefore);
            EXPECT_TRUE(fx->lines.empty());
            Steps(26 + 1 + 45);  // the collapse (about half a second), then most of the second after it
            EXPECT_TRUE(bomb);
            EXPECT_FALSE(fx->sphereExternal);
            Steps(10);
            EXPECT_FALSE(bomb);
        }
    }
}

TEST_F(AntimatterTest, BombWithNoGroundBelowRunsItsSphereAndIsRemovedAfterIt) {
    AntimatterBombFX* fx = Bomb(-50.0f, 1.0f);  // under the terrain: the probe finds nothing
    Ref<GameObject> bomb(fx->gameObject());
    Steps(2);
    EXPECT_FALSE(fx->isGroundFound);
    EXPECT_FALSE(fx->matInsSphereExternal);
    EXPECT_EQ(fx->sphereExternal->localScale(), glm::vec3(0.0f));
    Steps(90);
    EXPECT_TRUE(bomb);
    Steps(15);
    EXPECT_FALSE(bomb);
}

TEST_F(AntimatterTest, Helpers) {
    struct Range {
        float from, to, value, min, max, expected;
    };
    for (const Range& r : {Range{0, 60, 5, 0, 10, 30}, Range{0, 60, 15, 0, 10, 90}, Range{0, 60, -5, 0, 10, -30},
                           Range{1, 0, 2.5f, 0, 5, 0.5f}, Range{0.07f, 1.2f, 0.5f, 1, 1, 0.07f},
                           Range{0.07f, 1.2f, 1, 1, 1, 1.2f}})
        EXPECT_FLOAT_EQ(AntimatterBombFX::NormalizeInRange(r.from, r.to, r.value, r.min, r.max), r.expected)
            << r.value << " in " << r.min << ".." << r.max;

    for (const auto& [height, radius] : {std::pair{0.0f, 33.0f}, {14.5f, 30.0f}, {29.0f, 27.0f}, {40.0f, 27.0f}})
        EXPECT_FLOAT_EQ(AntimatterBombFX::WindRadius(height), radius) << height;

    MaterialPtr m = Material::Create("Standard");
    m->SetColor("_EmissionColor", {3, 0, 4, 0});
    AntimatterBombFX::UpdateHDRIntensity(*m, 1.4169f);  // twice the unit colour
    const glm::vec4 e = m->GetColor("_EmissionColor");
    EXPECT_NEAR(e.x, 1.2f, 1e-4f);
    EXPECT_NEAR(e.z, 1.6f, 1e-4f);
    m->SetColor("_EmissionColor", glm::vec4(0.0f));
    AntimatterBombFX::UpdateHDRIntensity(*m, 8.0f);
    EXPECT_EQ(m->GetColor("_EmissionColor"), glm::vec4(0.0f)) << "no hue to brighten, no NaN";
}

}  // namespace
