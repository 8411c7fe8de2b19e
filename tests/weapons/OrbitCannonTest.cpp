// The orbital laser's strike: beams arming at random, fitted to what lies below them, the
// spiral in that ends on the first beam, the impulse driven down, and the end of the strike.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Random.h"
#include "engine/Template.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "explosions/ExplosionBase.h"
#include "frame/Layers.h"
#include "support/SceneFixture.h"
#include "weapons/OrbitCannon.h"

namespace {

class OrbitCannonTest : public GameFixture {
protected:
    // A cannon at `center` with inactive beams at these offsets; with an impulse body of 2 kg
    // 60 units up when asked.
    OrbitCannon* Cannon(glm::vec3 center, const std::vector<glm::vec3>& beams, bool impulse = false) {
        GameObject* root = GameObject::Create("cannon");
        root->transform()->SetPosition(center);
        auto* cannon = root->AddComponent<OrbitCannon>();
        for (glm::vec3 offset : beams) {
            GameObject* beam = GameObject::Create("ray", root->transform());
            beam->transform()->SetLocalPosition(offset);
            beam->SetActive(false);
            cannon->rays.emplace_back(beam->transform());
        }
        if (impulse) {
            GameObject* body = GameObject::Create("impulse", root->transform());
            body->transform()->SetLocalPosition({0, 60, 0});
            auto* rigidbody = body->AddComponent<Rigidbody>();
            rigidbody->SetMass(2.0f);
            rigidbody->SetDrag(0.0f);
            body->AddComponent<BoxCollider>()->SetIsTrigger(true);
            body->SetActive(false);
            cannon->impulseObj = rigidbody;
        }
        return cannon;
    }
    // A static box whose top face is at `top`, `size` wide, centred on (x, z).
    GameObject* Block(float x, float z, float top, float size, bool trigger = false) {
        GameObject* o = GameObject::Create("block");
        o->SetLayer(LayersInt::ground);
        o->transform()->SetPosition({x, top - 1.0f, z});
        auto* box = o->AddComponent<BoxCollider>();
        box->SetSize({size, 2.0f, size});
        box->SetIsTrigger(trigger);
        return o;
    }
    static float SqrDistance(const Transform* t, glm::vec2 center) {
        const glm::vec2 d = glm::vec2(t->position().x, t->position().z) - center;
        return glm::dot(d, d);
    }
};

TEST_F(OrbitCannonTest, FourBeamsArmWithinTwoSecondsEachSwitchedOnOnce) {
    for (uint64_t seed : {1u, 2u, 3u, 7u, 42u, 1234u}) {
        Random::InitState(seed);
        OrbitCannon* cannon = Cannon({0, 0, 0}, {{8, 0, 0}, {0, 0, 8}, {-8, 0, 0}, {0, 0, -8}});
        Ref<GameObject> root(cannon->gameObject());
        std::vector<int> switchedOn(4, 0);
        std::vector<bool> was(4, false);
        float lastOn = -1.0f;
        bool convergedEarly = false;
        for (int frame = 1; frame <= 150; ++frame) {
            Steps(1);
            if (!root) break;
            for (size_t i = 0; i < 4; ++i) {
                const bool on = cannon->rays[i]->gameObject()->activeSelf();
                if (on && !was[i]) ++switchedOn[i], lastOn = 0.02f * static_cast<float>(frame);
                was[i] = on;
            }
            if (cannon->act && !cannon->raysList.empty()) convergedEarly = true;
        }
        EXPECT_EQ(switchedOn, std::vector<int>(4, 1)) << "seed " << seed;
        // Four waits of at most 0.5 s, each ending on the frame after it is over.
        EXPECT_LE(lastOn, 2.0f + 4 * 0.02f + 1e-4f) << "seed " << seed;
        EXPECT_FALSE(convergedEarly) << "seed " << seed;
        if (root) Destroy(root.get());
        Steps(1);
    }
}

TEST_F(OrbitCannonTest, BeamsStandOnWhatIsBelowThemAndKeepTheirHeightOverOpenSpace) {
    struct Case {
        const char* what;
        std::vector<std::pair<float, bool>> blocks;  // top and trigger flag, under the beam
        float y, scaleY;
    };
    // The beam starts at height 7 with scale (1.5, 3, 1.5); the top is at 100.
    const Case cases[] = {
        {"ground at 5", {{5.0f, false}}, 52.5f, 47.5f},
        {"a roof at 20 under a trigger volume at 60", {{20.0f, false}, {60.0f, true}}, 60.0f, 40.0f},
        {"nothing within 1000 units", {}, 7.0f, 3.0f},
    };
    for (const Case& c : cases) {
        std::vector<GameObject*> made;
        for (auto [top, trigger] : c.blocks) made.push_back(Block(30, 0, top, 6, trigger));
        OrbitCannon* cannon = Cannon({20, 0, 0}, {{10, 7, 0}});
        Transform* beam = cannon->rays[0].get();
        beam->SetLocalScale({1.5f, 3.0f, 1.5f});
        Steps(1);  // the first frame fits the beams
        EXPECT_NEAR(beam->position().y, c.y, 1e-3f) << c.what;
        EXPECT_NEAR(beam->localScale().y, c.scaleY, 1e-3f) << c.what;
        EXPECT_EQ(beam->localScale().x, 1.5f) << c.what;
        EXPECT_EQ(beam->localScale().z, 1.5f) << c.what;
        made.push_back(cannon->gameObject());
        for (GameObject* o : made) Destroy(o);
        Steps(1);
    }
}

TEST_F(OrbitCannonTest, ConvergenceEndsOnTheFirstBeamThenTheImpulseIsDrivenDown) {
    Block(0, 0, 0, 200);
    OrbitCannon* cannon = Cannon({0, 0, 0}, {{3, 0, 0}, {0, 0, -20}}, true);
    Ref<GameObject> root(cannon->gameObject());
    int frames = 0;
    while (!cannon->act && frames < 100) Steps(1), ++frames;  // arming: at most 1 s
    ASSERT_TRUE(cannon->act);
    EXPECT_TRUE(cannon->enabled());
    EXPECT_FLOAT_EQ(cannon->maxSqrRadius, 9.0f);
    while (cannon->act && frames < 2000) Steps(1), ++frames;
    ASSERT_FALSE(cannon->act);
    EXPECT_FALSE(cannon->enabled());
    EXPECT_LE(cannon->GetSqrRadius(), 1.0f);
    EXPECT_GT(SqrDistance(cannon->rays[1].get(), cannon->center2D), 15.0f * 15.0f);  // still far out
    EXPECT_GT(cannon->speed, 0.0f);
    // The beams swung round the centre as they closed in.
    const glm::vec3 first = cannon->rays[0]->position();
    EXPECT_GT(std::abs(first.z), 0.05f);
    EXPECT_NEAR(cannon->rays[1]->position().y, 50.0f, 1e-3f);  // refitted to the ground at 0

    Rigidbody* impulse = cannon->impulseObj.get();
    ASSERT_NE(impulse, nullptr);
    EXPECT_TRUE(impulse->gameObject()->activeSelf());
    Steps(1);
    EXPECT_NEAR(impulse->velocity().y, -150.0f / 2.0f, 0.5f);  // 150 N·s on 2 kg, and a step of gravity

    cannon->impulseDone = true;
    Steps(8);
    EXPECT_TRUE(root);
    Steps(4);  // 0.2 s after the impulse is done
    EXPECT_FALSE(root);
}

TEST_F(OrbitCannonTest, AStrikeThatCannotReachTheGroundStillEnds) {
    struct Case {
        const char* what;
        bool impulse;
        std::vector<glm::vec3> beams;
        int aliveAfter, goneAfter;  // frames
    };
    const Case cases[] = {
        {"the impulse falls into nothing and is removed after 5 s", true, {{0.5f, 0, 0}}, 250, 300},
        {"no impulse body at all", false, {{0.5f, 0, 0}}, 0, 50},
        {"neither beams nor an impulse body", false, {}, 0, 50},
    };
    for (const Case& c : cases) {
        OrbitCannon* cannon = Cannon({0, 0, 0}, c.beams, c.impulse);
        Ref<GameObject> root(cannon->gameObject());
        Steps(c.aliveAfter);
        EXPECT_TRUE(root) << c.what;
        Steps(c.goneAfter - c.aliveAfter);
        EXPECT_FALSE(root) << c.what;
    }
}

// The shipped strike on flat ground: it ends in the impulse's blast below the aim point.
class OrbitCannonContentTest : public SceneFixture {};

TEST_F(OrbitCannonContentTest, TheStrikeBlastsTheAimPointAndRemovesItself) {
    const Template* asset = GameData::Ins().weaponDataHub.orbitCannon.asset.get();
    ASSERT_NE(asset, nullptr);
    GameObject* root = Instantiate(*asset, {20, 0, -10}, Math::identity);
    auto* cannon = root->GetComponent<OrbitCannon>();
    Ref<GameObject> alive(root);
    Steps(1);
    ASSERT_FALSE(cannon->rays.empty());
    for (const Ref<Transform>& beam : cannon->rays) {
        EXPECT_FALSE(beam->gameObject()->activeSelf());
        EXPECT_NEAR(beam->position().y, 50.0f, 0.05f);  // from the ground at 0 up to 100
        EXPECT_NEAR(beam->localScale().y, 50.0f, 0.05f);
    }
    std::set<const GameObject*> seen;  // the blast lives under a second: no address is reused meanwhile
    std::vector<glm::vec3> blasts;
    for (int frame = 0; frame < 1500 && alive; ++frame) {
        Steps(1);
        for (const auto& o : world().objects())
            if (o->name() == "ExplosionImpulse" && o->GetComponent<ExplosionBase>() && seen.insert(o.get()).second)
                blasts.push_back(o->transform()->position());
    }
    EXPECT_FALSE(alive);
    ASSERT_EQ(blasts.size(), 1u);
    EXPECT_NEAR(blasts[0].x, 20.0f, 1e-3f);
    EXPECT_NEAR(blasts[0].z, -10.0f, 1e-3f);
    EXPECT_NEAR(blasts[0].y, 0.0f, 0.05f);
}

}  // namespace
