// The explosion sphere: its step sequence, what receivers are told, and bad configurations.
#include <gtest/gtest.h>

#include <vector>

#include "damage/HealthCtrl.h"
#include "engine/Log.h"
#include "engine/physics/BoxCollider.h"
#include "explosions/ExplosionSimpleCtrl.h"
#include "support/GameFixture.h"

namespace {

// Runs explosion spheres against receivers that record each notification, then checks the number
// of calls and the force, radius and power in them. The expected values follow a linear law: the
// radius grows from 0 to its full size over the life, while power is 1 minus the fraction of the
// radius reached and force is the starting force times power. Explosions are configured through
// their fields after creation and before the first step.
struct Call {
    float force, radius, power;
    bool nuclear;
};

// Stands in for a damageable object; the sphere's position is the one argument it drops.
struct RecordingReceiver : HealthCtrl {
    std::vector<Call> calls;
    void OnOverlapSphere(float curForce, glm::vec3, float radius, float power, bool nuclear) override {
        calls.push_back({curForce, radius, power, nuclear});
    }
};

class ExplosionTest : public GameFixture {
protected:
    RecordingReceiver* Receiver(glm::vec3 at, int colliders = 1) {
        GameObject* o = GameObject::Create("receiver");
        o->transform()->SetPosition(at);
        // Colliders sit 0.2 apart on a single object with a single receiver, so extra calls can be
        // traced to extra colliders.
        for (int i = 0; i < colliders; ++i) o->AddComponent<BoxCollider>()->SetCenter({0.2f * static_cast<float>(i), 0, 0});
        return o->AddComponent<RecordingReceiver>();
    }
    ExplosionSimpleCtrl* Explosion(float radius, float force, float life) {
        GameObject* o = GameObject::Create("explosion");
        auto* e = o->AddComponent<ExplosionSimpleCtrl>();
        e->radius = radius;
        e->startForce = force;
        e->sphereLifeTime = life;
        return e;
    }
};

TEST_F(ExplosionTest, HalfSecondLifeNotifiesIn24StepsAndEndsInThe25th) {
    RecordingReceiver* receiver = Receiver({0, 0, 0});
    ExplosionSimpleCtrl* explosion = Explosion(10.0f, 100.0f, 0.5f);
    // Turns false once the explosion's object is destroyed. The loop tests it before touching the
    // raw pointer, which would dangle by then.
    Ref<GameObject> object(explosion->gameObject());
    std::vector<float> timers;
    for (int step = 0; step < 30 && object; ++step) {
        world().Step(0.02);
        if (object && explosion->enabled()) timers.push_back(explosion->timerTime);
    }
    EXPECT_FALSE(object);
    // Steps of 0.02 put the timer at 0.48 in the 24th; the 25th reaches 0.5, the whole life, and
    // ends the explosion without a call.
    ASSERT_EQ(receiver->calls.size(), 24u);
    // The first call comes one step in: the radius is never 0 and the power just below 1.
    EXPECT_NEAR(receiver->calls.front().radius, 10.0f / 0.5f * 0.02f, 1e-5f);
    EXPECT_LT(receiver->calls.front().power, 1.0f);
    EXPECT_NEAR(receiver->calls.back().radius, 10.0f / 0.5f * 0.48f, 1e-4f);
    // At half life: half radius, half force, power 0.5.
    const Call& half = receiver->calls[11];  // timerTime 0.24
    // At 0.24 of 0.5 seconds the radius is 4.8 and the power 0.52, so the sum is 0.48 + 0.52 and
    // the force 52.
    EXPECT_NEAR(half.radius / 10.0f + half.power, 1.0f, 1e-4f);
    EXPECT_NEAR(half.force, 100.0f * half.power, 1e-3f);
    EXPECT_FALSE(half.nuclear);
}

TEST_F(ExplosionTest, EachColliderInTheSphereGetsItsOwnCall) {
    RecordingReceiver* two = Receiver({1, 0, 0}, 2);
    // Beyond the full radius of 8, so it must hear nothing however far the sphere has grown.
    RecordingReceiver* far = Receiver({50, 0, 0});
    Explosion(8.0f, 50.0f, 0.2f);
    Steps(3);
    ASSERT_FALSE(two->calls.empty());
    EXPECT_EQ(two->calls.size() % 2, 0u);
    EXPECT_EQ(two->calls[0].radius, two->calls[1].radius);  // same step, once per collider
    EXPECT_TRUE(far->calls.empty());
}

TEST_F(ExplosionTest, ZeroValuesAreReportedAndReachNobody) {
    struct Case {
        float radius, force, life;
    };
    // Each case zeroes one value and keeps the other two valid, so every field has to be caught on
    // its own.
    for (const Case& c : {Case{0.0f, 100.0f, 0.5f}, Case{10.0f, 0.0f, 0.5f}, Case{10.0f, 100.0f, 0.0f}}) {
        RecordingReceiver* receiver = Receiver({0, 0, 0});
        // Capturing starts before the explosion exists, so the error is caught whether it is
        // logged at creation or in a later step.
        LogCapture log;
        Explosion(c.radius, c.force, c.life);
        Steps(30);
        EXPECT_TRUE(log.HasError("Detected zero-values! radius=")) << c.radius << " " << c.force << " " << c.life;
        EXPECT_TRUE(receiver->calls.empty());
        // Takes this case's receiver away, with a step to follow, before the next case puts its
        // own at the same point.
        Destroy(receiver->gameObject());
        Steps(1);
    }
}

TEST_F(ExplosionTest, FieldsSetRightAfterCreationTakeEffectAndNoEffectsIsFine) {
    RecordingReceiver* receiver = Receiver({0, 0, 0});
    GameObject* o = GameObject::Create("by code");
    // The fields are filled in only after AddComponent returns, so checking them for zeros during
    // that call would log an error here.
    auto* e = o->AddComponent<ExplosionSimpleCtrl>();
    e->radius = 15.0f;
    e->startForce = 20.0f;
    e->sphereLifeTime = 0.5f;
    LogCapture log;
    Steps(2);
    EXPECT_TRUE(log.Errors().empty());
    ASSERT_FALSE(receiver->calls.empty());
    // Ties the force to the radius reported in the same call, whatever the step length: at a
    // radius of 0.6 it would be 20 × 0.96 = 19.2.
    EXPECT_NEAR(receiver->calls[0].force, 20.0f * (1.0f - receiver->calls[0].radius / 15.0f), 1e-4f);
}

}  // namespace
