// The nuclear blast and its mushroom timeline: crater timing, the layer swap of receivers, the
// ground and air variants, the rate-us measurement, and a blast cut short by a scene change.
#include <gtest/gtest.h>

#include "damage/HealthCtrl.h"
#include "engine/Math.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/ParticleSystem.h"
#include "explosions/ExplosionNuclearCtrl.h"
#include "explosions/NuclearFxCtrl.h"
#include "explosions/TerrainDeformer.h"
#include "frame/LingeringSmoke.h"
#include "frame/Saves.h"
#include "frame/SceneGameCtrl.h"
#include "support/SceneFixture.h"

namespace {

struct Counter : HealthCtrl {
    int calls = 0;
    void OnOverlapSphere(float, glm::vec3, float, float, bool nuclear) override {
        ++calls;
        CountNuclear(nuclear);
    }
};

class NuclearTest : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        ExplosionNuclearCtrl::isAlive = false;
        NuclearFxCtrl::explosionsCount = 0;
    }
    ExplosionNuclearCtrl* Blast(glm::vec3 at, float life) {
        GameObject* o = GameObject::Create("blast");
        o->transform()->SetPosition(at);
        o->SetActive(false);
        auto* b = o->AddComponent<ExplosionNuclearCtrl>();
        b->radius = 30.0f;
        b->startForce = 100.0f;
        b->sphereLifeTime = life;
        b->craterSize = 20.0f;
        b->carterAlphaSize = 24.0f;
        o->SetActive(true);
        return b;
    }
    float GroundAt(float x, float z) { return frame.GroundHeight(x, z); }
};

TEST_F(NuclearTest, CraterIsCutInTheFirstStepBelowPowerPointSeven) {
    ExplosionNuclearCtrl* blast = Blast({10, 0, 10}, 1.0f);
    Steps(1);  // set-up
    EXPECT_TRUE(ExplosionNuclearCtrl::isAlive);
    for (int step = 0; step < 49 && !blast->isHoleCreated; ++step) {
        const float before = GroundAt(10, 10);
        Steps(1);
        if (blast->isHoleCreated) {
            EXPECT_LT(blast->curPower, 0.7f);
            EXPECT_GE(blast->curPower, 0.7f - 0.02f - 1e-4f);  // the very first step below
            EXPECT_LT(GroundAt(10, 10), before);
        }
    }
    EXPECT_TRUE(blast->isHoleCreated);
    EXPECT_NEAR(ExplosionNuclearCtrl::timeToDestroy, 1.0f - blast->timerTime, 1e-5f);
    Steps(40);
    EXPECT_FALSE(ExplosionNuclearCtrl::isAlive);
}

TEST_F(NuclearTest, ReceiversLeaveTheSweptLayerAfterElevenNotifications) {
    GameObject* o = GameObject::Create("segment");
    o->transform()->SetPosition({0, 1, 0});
    o->AddComponent<BoxCollider>();
    Counter* receiver = o->AddComponent<Counter>();
    Blast({0, 1, 0}, 2.0f);
    Steps(13);  // set-up, then eleven notifications and one step that finds nothing
    EXPECT_EQ(receiver->calls, 11);
    EXPECT_EQ(o->layer(), 0);
    Steps(120);  // the rest of the blast
    EXPECT_EQ(o->layer(), 6);
    EXPECT_EQ(receiver->count, 0);
    EXPECT_EQ(receiver->calls, 11);
}

TEST_F(NuclearTest, GroundAndAirBurstsShowDifferentParts) {
    struct Case {
        float height;
        bool showAll;
    };
    for (const Case& c : {Case{10.0f, true}, Case{20.0f, false}}) {
        GameObject* bomb = Instantiate(*Templates::Find("BombNuclear"), {0, c.height, 0}, Math::identity);
        NuclearFxCtrl* fx = bomb->GetComponentInChildren<NuclearFxCtrl>();
        Ref<NuclearFxCtrl> alive(fx);
        Steps(100);  // past the flash: the mushroom is up
        ASSERT_TRUE(alive);
        EXPECT_EQ(fx->transform()->position().y < 1.0f, c.showAll) << c.height;
        EXPECT_EQ(fx->psGroundFire->gameObject()->activeInHierarchy(), c.showAll) << c.height;
        EXPECT_EQ(fx->psSmoke[0]->gameObject()->activeInHierarchy(), c.showAll) << c.height;
        Steps(250);  // the cap is well past 18 units by now
        ASSERT_TRUE(alive);
        EXPECT_EQ(fx->psFire[1]->gameObject()->activeSelf(), c.showAll) << c.height;
        const glm::vec3 cap = fx->cloud->position();
        Steps(600);  // the end of the rise, the fire and smoke fades
        EXPECT_FALSE(alive) << "the effect removes itself";
        // The lingering smoke has taken over, high up where the cap hung.
        ParticleSystem* pall = LingeringSmoke::Ins->ps.get();
        EXPECT_GT(pall->particleCount(), 10) << c.height;
        EXPECT_GT(pall->bounds().max().y, cap.y) << c.height;
        pall->Clear();
    }
}

TEST_F(NuclearTest, TheThirdEffectMeasuresTheFrameRateForTheRatingQuestion) {
    for (int i = 1; i <= 3; ++i) {
        Instantiate(*Templates::Find("BombNuclear"), {40.0f * static_cast<float>(i) - 80.0f, 0, 0}, Math::identity);
        Steps(2);
        EXPECT_EQ(NuclearFxCtrl::explosionsCount, i);
    }
    Steps(60 * 50);  // all three effects end; the third hands over 50 frames a second
    EXPECT_EQ(Saves::ReadRateUs(), 1);
    EXPECT_TRUE(SceneGameCtrl::Ins()->isRateUsDialogShowed);
    Instantiate(*Templates::Find("BombNuclear"), {0, 0, 60}, Math::identity);
    Steps(2);
    EXPECT_EQ(NuclearFxCtrl::explosionsCount, 3);  // no longer counted once asked
}

TEST_F(NuclearTest, BlastCutShortByASceneChangeDoesNotBlockTheNextGame) {
    Blast({0, 0, 0}, 10.0f);
    Steps(10);
    EXPECT_TRUE(ExplosionNuclearCtrl::isAlive);
    EXPECT_GT(ExplosionNuclearCtrl::timeToDestroy, 9.0f);
    for (GameObject* root : world().RootObjects()) Destroy(root);
    Steps(1);
    EXPECT_FALSE(ExplosionNuclearCtrl::isAlive);
    EXPECT_EQ(ExplosionNuclearCtrl::timeToDestroy, 0.0f);
}

}  // namespace
