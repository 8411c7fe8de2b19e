// The meteor shower: firing it from the shop's weapon, the strike and the trail it leaves, the
// launch sequence and its sounds, the flight of the meteors, and the asset removing itself.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <vector>

#include "engine/Math.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "explosions/ExplosionSimpleCtrl.h"
#include "frame/AudioCtrl.h"
#include "frame/GameData.h"
#include "frame/Saves.h"
#include "support/SceneFixture.h"
#include "weapons/MeteorShowerCtrl.h"
#include "weapons/ProjectileCtrl.h"
#include "weapons/WeaponCtrl.h"

namespace {

// Where a meteor was created, before anything moved it.
struct SpawnPoint : Component {
    glm::vec3 at{0.0f};
    void Awake() override { at = transform()->position(); }
};

// A meteor that never meets anything: a projectile with a body (gravity on, as the shower
// must switch it off) and no collider.
void RegisterInertMeteor() {
    static bool registered = false;
    if (registered) return;
    registered = true;
    Templates::Register("test.meteor", [](GameObject& root) {
        auto* body = root.AddComponent<Rigidbody>();
        body->SetUseGravity(true);
        root.AddComponent<ProjectileCtrl>()->rgd = body;
        root.AddComponent<SpawnPoint>();
    });
}

struct Launch {
    int frame;          // 0.02 s each, counted from the shower's creation
    glm::vec3 start;    // where it appeared
    glm::vec3 velocity; // right after the launch
    bool gravity;
};

struct Shower {
    std::vector<Launch> launches;
    std::vector<int> soundAfterLaunch;  // meteors launched when each "meteor_0" began
    int goneAtFrame = -1;               // the frame the asset was removed in
    MeteorShowerCtrl::Plane plane;
};

class MeteorShowerTest : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        RegisterInertMeteor();
        WeaponCtrl::currentWeapon = nullptr;
    }
    glm::vec3 AimPoint() {
        Transform* camera = frame.mainCamera->transform();
        RaycastHit hit;
        EXPECT_TRUE(Physics::Raycast(camera->position(), camera->forward(), hit, Physics::Infinity, 1 << 11));
        return hit.point;
    }
    // Creates the shipped shower at `at` with inert meteors and follows it for `frames` frames.
    Shower Run(glm::vec3 at, float radiusMax, int frames, int limit = 30) {
        GameObject* asset = Instantiate(*Templates::Find("MeteorRain"), at, Math::identity);
        Ref<MeteorShowerCtrl> shower(asset->GetComponent<MeteorShowerCtrl>());
        shower->meteorAsset = TemplateRef("test.meteor");
        shower->radiusMax = radiusMax;
        shower->bombLimit = limit;
        Ref<GameObject> object(asset);
        Shower result;
        std::vector<Ref<ProjectileCtrl>> seenMeteors;
        std::vector<Ref<AudioSource>> seenSounds;
        for (int f = 1; f <= frames; ++f) {
            Steps(1);
            if (shower) result.plane = shower->spawnPlane;
            for (ProjectileCtrl* m : All<ProjectileCtrl>()) {
                bool known = false;
                for (const auto& s : seenMeteors) known = known || s == m;
                if (known) continue;
                seenMeteors.emplace_back(m);
                result.launches.push_back({f, m->GetComponent<SpawnPoint>()->at, m->rgd->velocity(), m->rgd->useGravity()});
            }
            if (GameObject* holder = AudioCtrl::AudioFX.get())
                for (AudioSource* s : holder->GetComponents<AudioSource>()) {
                    bool known = false;
                    for (const auto& seen : seenSounds) known = known || seen == s;
                    if (known || !s->clip || s->clip->name() != "meteor_0") continue;
                    seenSounds.emplace_back(s);
                    result.soundAfterLaunch.push_back(static_cast<int>(result.launches.size()));
                    EXPECT_FLOAT_EQ(s->volume(), 0.5f);
                }
            if (!object && result.goneAtFrame < 0) result.goneAtFrame = f;
        }
        for (ProjectileCtrl* m : All<ProjectileCtrl>()) Destroy(m->gameObject());
        Steps(1);
        return result;
    }
};

TEST_F(MeteorShowerTest, TheShopsMeteorShowerFiresAndSpendsItsCharge) {
    WeaponData& meteors = GameData::Ins().weaponDataHub.MeteorShower;
    meteors.amount = 1;
    frame.weapons->SwitchWeapon(&meteors);
    frame.weapons->Fire(frame.mainCamera->transform());
    EXPECT_EQ(meteors.amount, 0);
    EXPECT_EQ(Saves::ReadWeaponAmount(Enums::Weapon::MeteorRain), 0);
    const std::vector<MeteorShowerCtrl*> showers = All<MeteorShowerCtrl>();
    ASSERT_EQ(showers.size(), 1u);
    EXPECT_LT(glm::length(showers[0]->transform()->position() - AimPoint()), 1e-3f);
    // The real meteors strike and explode near the aim point.
    int explosions = 0;
    for (int f = 0; f < 400 && explosions == 0; ++f) {
        Steps(1);
        explosions = static_cast<int>(All<ExplosionSimpleCtrl>().size());
    }
    ASSERT_GT(explosions, 0);
    const glm::vec3 blast = All<ExplosionSimpleCtrl>()[0]->transform()->position();
    EXPECT_LT(glm::length(glm::vec2(blast.x, blast.z) - glm::vec2(AimPoint().x, AimPoint().z)),
              showers[0]->radiusMax + 3.0f);
    // The smoke behind the struck meteor stays in the sky for a while.
    Steps(10);
    int looseTrails = 0;
    for (const auto& o : world().objects())
        looseTrails += o->name() == "SmokeTrail" && !o->transform()->parent() && o->GetComponent<ParticleSystem>() &&
                       o->GetComponent<ParticleSystem>()->particleCount() > 0;
    EXPECT_GE(looseTrails, 1);
}

TEST_F(MeteorShowerTest, ThirtyMeteorsOneEveryPointFourSecondsWithASoundOnEveryFifth) {
    const Shower shower = Run(AimPoint(), 30.0f, 640);  // 12.8 s
    ASSERT_EQ(shower.launches.size(), 30u);
    EXPECT_EQ(shower.launches.front().frame, 1);  // the first on the shower's first frame
    for (size_t i = 1; i < shower.launches.size(); ++i)
        EXPECT_EQ(shower.launches[i].frame - shower.launches[i - 1].frame, 20) << "meteor " << i + 1;
    EXPECT_EQ(shower.soundAfterLaunch, (std::vector<int>{1, 6, 11, 16, 21, 26}));
    // The check after the 30th (0.4 s on) finds the limit; the asset goes 0.2 s later.
    const int last = shower.launches.back().frame;
    EXPECT_GE(shower.goneAtFrame, last + 30);
    EXPECT_LE(shower.goneAtFrame, last + 32);
}

TEST_F(MeteorShowerTest, MeteorsFlyParallelFromTheLeftOfTheViewIntoTheCircle) {
    const glm::vec3 cameraRight = frame.mainCamera->transform()->rotation() * Math::right;
    struct Case {
        float radiusMax;
        int limit;
    };
    const Case cases[] = {{36.0f, 30}, {0.0f, 8}};
    for (const Case& c : cases) {
        frame.rig->SetPosition(frame.rig->position() + glm::vec3(0.0f, 0.0f, 40.0f));
        const glm::vec3 center = AimPoint();
        const Shower shower = Run(center, c.radiusMax, c.limit * 20 + 5, c.limit);
        ASSERT_EQ(static_cast<int>(shower.launches.size()), c.limit);
        const glm::vec3 n = shower.plane.normal;
        EXPECT_NEAR(glm::length(n), 1.0f, 1e-4f);
        EXPECT_GT(glm::dot(n, cameraRight), 0.5f) << "meteors cross the view from its left";
        EXPECT_LT(n.y, -0.3f) << "and come down";
        std::vector<int> speeds;
        for (const Launch& l : shower.launches) {
            EXPECT_FALSE(l.gravity);
            const float speed = glm::length(l.velocity);
            EXPECT_NEAR(speed, std::round(speed), 1e-3f);
            EXPECT_GE(std::round(speed), 20.0f);
            EXPECT_LE(std::round(speed), 49.0f);
            speeds.push_back(static_cast<int>(std::round(speed)));
            EXPECT_LT(glm::length(l.velocity / speed - n), 1e-4f) << "along the plane's normal";
            EXPECT_NEAR(glm::dot(l.start - shower.plane.point, n), 0.0f, 1e-2f) << "starts on the plane";
            // Followed down to the aim point's height, the path lands within the radius.
            const glm::vec3 landing = l.start + n * ((center.y - l.start.y) / n.y);
            EXPECT_LE(glm::length(landing - center), c.radiusMax + 1e-2f) << "radius " << c.radiusMax;
        }
        if (c.radiusMax > 0.0f) {
            EXPECT_GT(std::set<int>(speeds.begin(), speeds.end()).size(), 5u);
        }
    }
}

TEST_F(MeteorShowerTest, AMeteorThatMeetsNothingIsRemovedBeyondTheMap) {
    GameObject* meteor = Instantiate(*Templates::Find("Meteor"), {0, 40, 0}, Math::identity);
    meteor->GetComponent<Rigidbody>()->SetVelocity({0, 10, 49});  // up and away over the edge
    Ref<GameObject> alive(meteor);
    Steps(5 * 50);
    EXPECT_TRUE(alive) << "still over the city's surroundings";
    Steps(10 * 50);
    EXPECT_FALSE(alive);
}

TEST_F(MeteorShowerTest, ASpawnerOnTheAimPointStillSendsItsMeteorsOnTheirWay) {
    // Its ground point then lies on the spawn plane: there is no path from one to the other,
    // and a meteor left without a direction would hang in the air for ever.
    GameObject* asset = Instantiate(*Templates::Find("MeteorRain"), AimPoint(), Math::identity);
    auto* shower = asset->GetComponent<MeteorShowerCtrl>();
    shower->meteorAsset = TemplateRef("test.meteor");
    shower->radiusMax = 0.0f;
    shower->bombLimit = 2;
    shower->spawnerTfm->SetLocalPosition({0, 0, 0});
    Steps(30);
    const std::vector<ProjectileCtrl*> meteors = All<ProjectileCtrl>();
    ASSERT_EQ(meteors.size(), 2u);
    for (ProjectileCtrl* m : meteors) {
        EXPECT_TRUE(Math::IsFinite(m->transform()->position()));
        EXPECT_GE(glm::length(m->rgd->velocity()), 20.0f);
    }
}

}  // namespace
