// Bomb delivery: the release moment, the corridor height, and the falling bombs.
#include <gtest/gtest.h>

#include <cmath>

#include "damage/DamageBaseSection.h"
#include "engine/Math.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "explosions/ExplosionSimpleCtrl.h"
#include "frame/GameData.h"
#include "support/SceneFixture.h"
#include "weapons/FlyCtrl.h"
#include "weapons/PlaneSpawner.h"
#include "weapons/ProjectileCtrl.h"

namespace {

class BomberTest : public SceneFixture {
protected:
    // Sends the bomber at `target` and returns where each warhead went off, in drop order.
    std::vector<glm::vec3> Drop(WeaponData& weapon, glm::vec3 target, int height) {
        PlaneSpawner spawner;
        spawner.Spawn(*Templates::Find("Bomber"), target, weapon, height);
        lastHeight = spawner.spawnPos.y;
        std::vector<glm::vec3> blasts;
        std::vector<Ref<ExplosionSimpleCtrl>> seen;
        for (int step = 0; step < 600; ++step) {
            Steps(1);
            for (ExplosionSimpleCtrl* e : All<ExplosionSimpleCtrl>()) {
                bool known = false;
                for (const auto& s : seen) known = known || s == e;
                if (known) continue;
                seen.emplace_back(e);
                blasts.push_back(e->transform()->position());
            }
        }
        return blasts;
    }
    float lastHeight = 0.0f;
};

TEST_F(BomberTest, BombsLandOnTheAimPoint) {
    WeaponDataHub& hub = GameData::Ins().weaponDataHub;
    struct Case {
        WeaponData* weapon;
        int height;
        int bombs;
        float ground;  // the aim point's height: a platform stands there when above 0
    };
    // The cities' flight heights, the default one, and aim points on a rise as high as the
    // flight or higher (which must still be cleared and hit).
    const Case cases[] = {{&hub.bombSmall1x, 35, 1, 0.0f},  {&hub.bombMedium3x, 64, 3, 0.0f},
                          {&hub.bombLarge1x, 60, 1, 0.0f},  {&hub.bombSmall3x, 42, 3, 0.0f},
                          {&hub.bombLarge1x, 35, 1, 35.0f}, {&hub.bombSmall1x, 35, 1, 50.0f}};
    // The target is where the camera looks, as when the player fires: the bomber's line
    // passes under the camera and over that point. Each case aims at fresh, uncratered ground.
    Transform* camera = frame.mainCamera->transform();
    float shift = -100.0f;
    for (const Case& c : cases) {
        frame.rig->SetPosition({shift, 0.0f, 0.0f});
        shift += 40.0f;
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast(camera->position(), camera->forward(), hit, Physics::Infinity, 1 << 11));
        if (c.ground > 0.0f) {
            GameObject* rise = GameObject::Create("rise");
            rise->SetLayer(11);
            rise->transform()->SetPosition({hit.point.x, c.ground * 0.5f, hit.point.z});
            rise->AddComponent<BoxCollider>()->SetSize({16.0f, c.ground, 16.0f});
            hit.point.y = c.ground;
        }
        const glm::vec3 target = hit.point;
        const std::vector<glm::vec3> blasts = Drop(*c.weapon, target, c.height);
        ASSERT_EQ(static_cast<int>(blasts.size()), c.bombs) << c.height << " over " << c.ground;
        EXPECT_GE(lastHeight, target.y + 10.0f) << "the flight clears the aim point";
        // The middle (or only) bomb goes off on the target; a triple's others land 20 units
        // either side.
        const glm::vec3 middle = blasts[blasts.size() / 2];
        const float miss = glm::length(glm::vec2(middle.x - target.x, middle.z - target.z));
        EXPECT_LT(miss, 2.0f) << "height " << c.height << " over " << c.ground << " missed by " << miss;
        if (c.bombs == 3) {
            EXPECT_NEAR(glm::length(glm::vec2(blasts[0].x - middle.x, blasts[0].z - middle.z)), 20.0f, 1.0f);
            EXPECT_NEAR(glm::length(glm::vec2(blasts[2].x - middle.x, blasts[2].z - middle.z)), 20.0f, 1.0f);
        }
    }
}

TEST_F(BomberTest, CorridorWithBuildingsRaisesTheFlightBySeven) {
    WeaponData& weapon = GameData::Ins().weaponDataHub.bombSmall1x;
    PlaneSpawner clear;
    clear.Spawn(*Templates::Find("Bomber"), {0, 0, 0}, weapon, 35);
    EXPECT_EQ(clear.spawnPos.y, 35.0f);
    // A tall block on the physics-object layer, 10 units beside the flight line.
    GameObject* tower = GameObject::Create("tower");
    tower->SetLayer(6);
    tower->transform()->SetPosition(clear.spawnPos + clear.direction * 150.0f +
                                    glm::normalize(glm::cross(Math::up, clear.direction)) * 10.0f);
    tower->AddComponent<BoxCollider>()->SetSize({4, 200, 4});
    PlaneSpawner raised;
    raised.Spawn(*Templates::Find("Bomber"), {0, 0, 0}, weapon, 35);
    EXPECT_EQ(raised.spawnPos.y, 42.0f);
}

TEST_F(BomberTest, ReleaseDistanceFollowsTheFallTime) {
    GameObject* o = GameObject::Create("fly");
    auto* fly = o->AddComponent<FlyCtrl>();
    fly->velocity = 40.0f;
    fly->height = 100.0f;
    EXPECT_NEAR(fly->CalcEjectDist(0.0f), 40.0f * std::sqrt(200.0f / 9.81f), 1e-3f);
    EXPECT_GT(fly->CalcEjectDist(0.0f), 180.0f);
}

TEST_F(BomberTest, OneWarheadPerBombWhateverHitsIt) {
    GameObject* bomb = Instantiate(*Templates::Find("BombSmall1x"), {0, 5, 0}, Math::identity);
    auto* projectile = bomb->GetComponent<ProjectileCtrl>();
    Collision contact;
    projectile->OnCollisionEnter(contact);
    projectile->OnCollisionEnter(contact);  // a second contact in the same step
    projectile->ExplodeAsTarget();          // and air defence after the impact
    Steps(1);
    EXPECT_EQ(All<ExplosionSimpleCtrl>().size(), 1u);
    EXPECT_TRUE(All<ProjectileCtrl>().empty());
}

TEST_F(BomberTest, NoseFollowsThePath) {
    GameObject* bomb = Instantiate(*Templates::Find("BombLarge1x"), {0, 60, 0}, Math::identity);
    bomb->GetComponent<Rigidbody>()->SetVelocity({30, 0, 0});
    Steps(80);
    const glm::vec3 nose = bomb->transform()->forward();
    EXPECT_GT(nose.x, 0.3f);
    EXPECT_LT(nose.y, -0.3f);  // tilted down as gravity bends the path
}

TEST_F(BomberTest, BomberIsRemovedOnceItHasLeftTheCity) {
    PlaneSpawner spawner;
    spawner.Spawn(*Templates::Find("Bomber"), {0, 0, 0}, GameData::Ins().weaponDataHub.bombSmall1x, 35);
    EXPECT_EQ(All<FlyCtrl>().size(), 1u);
    Steps(60 * 50);  // a minute: 2,400 units at 40 units a second
    for (const auto& o : world().objects()) EXPECT_NE(o->name(), "Bomber");
    // Its sections, which left the bomber's tree to fly as parts of their own, go with it.
    for (const auto& o : world().objects()) EXPECT_FALSE(o->GetComponent<Plane1::DamageBaseSection>()) << o->name();
}

}  // namespace
