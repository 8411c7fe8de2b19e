// The damage-receiver protocol shared by every receiver.
#include <gtest/gtest.h>

#include "damage/HealthCtrl.h"
#include "explosions/ExplosionNuclearCtrl.h"
#include "frame/Layers.h"
#include "support/GameFixture.h"

namespace {

// Drives the shared damage logic through a minimal receiver that counts its destructions and
// passes the nuclear flag on. The tests create it with a chosen health, then take health away or
// send blast notifications, and read back health, layer and count.
struct Receiver : HealthCtrl {
    int destroyed = 0;
    void OnOverlapSphere(float, glm::vec3, float, float, bool nuclear) override { CountNuclear(nuclear); }
    void DestroySection111() override { ++destroyed; }
};

class HealthTest : public GameFixture {
protected:
    // The object is inactive while the component is added, so health is set before it wakes.
    // Waking then turns 0 into the default 100 and leaves 30 alone.
    Receiver* Make(float health) {
        GameObject* o = GameObject::Create("r");
        o->SetActive(false);
        auto* r = o->AddComponent<Receiver>();
        r->health = health;
        o->SetActive(true);
        return r;
    }
};

TEST_F(HealthTest, CreationSetsTheLayerAndTheDefaultHealth) {
    EXPECT_EQ(Make(0.0f)->health, 100.0f);
    Receiver* r = Make(30.0f);
    EXPECT_EQ(r->health, 30.0f);
    EXPECT_EQ(r->gameObject()->layer(), LayersInt::physicsObj);
    EXPECT_EQ(r->defaultLayer, LayersInt::physicsObj);
}

TEST_F(HealthTest, HealthDecreaseDestroysAtZeroAndEveryTimeAfter) {
    Receiver* r = Make(30.0f);
    r->HealthDecrease(29.5f);
    EXPECT_EQ(r->destroyed, 0);
    r->HealthDecrease(0.5f);  // exactly the rest: the test is strictly greater than 0
    EXPECT_EQ(r->health, 0.0f);
    EXPECT_EQ(r->destroyed, 1);
    // Health stays at 0 rather than going to -5, yet the destroy call comes again, so an override
    // has to bear repeated calls.
    r->HealthDecrease(5.0f);
    EXPECT_EQ(r->health, 0.0f);
    EXPECT_EQ(r->destroyed, 2);
}

TEST_F(HealthTest, EleventhNuclearNotificationHidesTheReceiverUntilTheBlastEnds) {
    // A static shared by the whole program, so it is put back to 0 at the end. One second is 50
    // steps: after 45 the receiver is still hidden, after 55 it is back with its count cleared.
    ExplosionNuclearCtrl::timeToDestroy = 1.0f;
    Receiver* r = Make(100.0f);
    for (int i = 0; i < 10; ++i) r->OnOverlapSphere(1, {}, 1, 1, true);
    EXPECT_EQ(r->gameObject()->layer(), LayersInt::physicsObj);
    r->OnOverlapSphere(1, {}, 1, 1, false);  // simple explosions do not count
    EXPECT_EQ(r->count, 10);
    r->OnOverlapSphere(1, {}, 1, 1, true);
    EXPECT_EQ(r->gameObject()->layer(), 0);
    Steps(45);
    EXPECT_EQ(r->gameObject()->layer(), 0);
    Steps(10);
    EXPECT_EQ(r->gameObject()->layer(), LayersInt::physicsObj);
    EXPECT_EQ(r->count, 0);
    ExplosionNuclearCtrl::timeToDestroy = 0.0f;
}

}  // namespace
