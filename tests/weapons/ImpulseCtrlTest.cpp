// The orbital laser's impulse: a small blast for everything met on the way down, one large
// blast below the cannon at the first touch of the ground, and nothing after it.
#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Template.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/ParticleSystem.h"
#include "explosions/ExplosionSimpleCtrl.h"
#include "frame/AudioCtrl.h"
#include "frame/Layers.h"
#include "support/GameFixture.h"
#include "weapons/ImpulseCtrl.h"
#include "weapons/OrbitCannon.h"

namespace {

// Hands the impulse its contacts by calling OnTriggerEnter directly, then counts what appeared in
// the world. Large blasts are recognised by a marker component that the test template adds, small
// ones by their explosion component, sparks by their particle system and bangs by the clip on the
// shared audio holder. The helpers place a cannon, an impulse and colliders on chosen layers,
// since the layer decides which kind of blast follows.
struct BlastMarker : Component {};

class ImpulseTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        // SetUp runs before each test, but the templates stay registered for the whole process, so
        // the static flag lets them be registered once.
        static bool registered = false;
        if (!registered) {
            Templates::Register("test.blast", [](GameObject& root) { root.AddComponent<BlastMarker>(); });
            Templates::Register("test.sparks", [](GameObject& root) {
                auto* ps = root.AddComponent<ParticleSystem>();
                // A short cycle without looping, so the sparks can be seen to disappear within a
                // few steps.
                ps->main.duration = 0.3f;
                ps->main.loop = false;
            });
            registered = true;
        }
        GameObject::Create("audio")->AddComponent<AudioCtrl>();
    }
    // The cannon stands inactive (its strike does not run); the impulse is at `at`.
    ImpulseCtrl* Impulse(glm::vec3 cannonAt, glm::vec3 at) {
        GameObject* cannonObject = GameObject::Create("cannon");
        // Switched off before the component is added, so the cannon never becomes active, while
        // its position and impulseDone can still be used.
        cannonObject->SetActive(false);
        cannonObject->transform()->SetPosition(cannonAt);
        cannon = cannonObject->AddComponent<OrbitCannon>();
        GameObject* body = GameObject::Create("impulse");
        body->transform()->SetPosition(at);
        body->AddComponent<SphereCollider>()->SetIsTrigger(true);
        auto* impulse = body->AddComponent<ImpulseCtrl>();
        impulse->mainScr = cannon;
        impulse->psSparksPrefab = TemplateRef("test.sparks");
        impulse->expLargePrefab = TemplateRef("test.blast");
        return impulse;
    }
    Collider* Thing(int layer, glm::vec3 at, float size) {
        GameObject* o = GameObject::Create("thing");
        o->SetLayer(layer);
        o->transform()->SetPosition(at);
        auto* box = o->AddComponent<BoxCollider>();
        // Always 2 high, so a box centred at y = 1 has its top at y = 2.
        box->SetSize({size, 2.0f, size});
        return box;
    }
    // Gathers the matches into a list of its own, which callers can go through without holding on
    // to the world's object list. The pointers are not owned.
    template <typename Pred>
    std::vector<GameObject*> Objects(Pred pred) {
        std::vector<GameObject*> found;
        for (const auto& o : world().objects())
            if (pred(*o)) found.push_back(o.get());
        return found;
    }
    std::vector<GameObject*> Blasts() {
        return Objects([](const GameObject& o) { return o.GetComponent<BlastMarker>() != nullptr; });
    }
    std::vector<ExplosionSimpleCtrl*> SmallBlasts() {
        std::vector<ExplosionSimpleCtrl*> found;
        for (GameObject* o : Objects([](const GameObject& g) { return g.GetComponent<ExplosionSimpleCtrl>(); }))
            found.push_back(o->GetComponent<ExplosionSimpleCtrl>());
        return found;
    }
    size_t Sparks() {
        return Objects([](const GameObject& o) { return o.GetComponent<ParticleSystem>() != nullptr; }).size();
    }
    size_t Bangs() {
        const AudioClip* bang = AudioClip::Load("Sounds\\bang_0");
        // Clips are compared by pointer, which relies on loading the same path giving the same
        // clip. With no audio holder the count is 0.
        size_t n = 0;
        if (GameObject* holder = AudioCtrl::AudioFX.get())
            for (AudioSource* source : holder->GetComponents<AudioSource>()) n += source->clip == bang ? 1 : 0;
        return n;
    }
    // The cannon made by the latest Impulse call; the world owns it.
    OrbitCannon* cannon = nullptr;
};

TEST_F(ImpulseTest, EverySegmentOnTheWayDownSetsOffASmallBlastWithSparksAndABang) {
    const glm::vec3 at(4, 30, 4);
    ImpulseCtrl* impulse = Impulse({0, 0, 0}, at);
    for (int i = 0; i < 3; ++i) impulse->OnTriggerEnter(Thing(LayersInt::physicsObj, at, 1.0f));
    EXPECT_EQ(Bangs(), 3u);
    EXPECT_EQ(Sparks(), 3u);
    const std::vector<ExplosionSimpleCtrl*> small = SmallBlasts();
    ASSERT_EQ(small.size(), 3u);
    for (const ExplosionSimpleCtrl* e : small) {
        EXPECT_EQ(e->radius, 15.0f);
        EXPECT_EQ(e->startForce, 20.0f);
        EXPECT_EQ(e->sphereLifeTime, 0.5f);
        // Segments in the air leave no crater, and the empty particle list means the visible
        // effect comes from the sparks template alone.
        EXPECT_EQ(e->craterSize, 0.0f);
        EXPECT_TRUE(e->ps.empty());
        EXPECT_EQ(e->transform()->position(), at);
    }
    EXPECT_FALSE(cannon->impulseDone);
    EXPECT_FALSE(impulse->isUsed);
    EXPECT_TRUE(Blasts().empty());
    Steps(1);
    EXPECT_NE(impulse->GetComponent<Collider>(), nullptr);  // the impulse goes on falling
    // With the step above this makes 16 steps, or 0.32 s, just past the 0.3 s cycle.
    Steps(15);  // the sparks' 0.3 s cycle
    EXPECT_EQ(Sparks(), 0u);
}

TEST_F(ImpulseTest, TheFirstGroundTouchBlastsBelowTheCannonOnceAndEndsTheContacts) {
    struct Case {
        const char* what;
        glm::vec3 cannonAt;
        size_t blasts;
    };
    // The ground is a slab around the origin with its top at y = 2; the impulse touches it at
    // (13, 1, -2), away from the cannon.
    const Case cases[] = {
        {"ground below the cannon", {10, 0, -5}, 1},
        {"no ground below the cannon", {500, 0, 500}, 0},
    };
    for (const Case& c : cases) {
        // The slab reaches 50 units either way from the origin, so it lies under the cannon at
        // (10, -5) but not under the one at (500, -500 or 500).
        Collider* ground = Thing(LayersInt::ground, {0, 1, 0}, 100.0f);
        ImpulseCtrl* impulse = Impulse(c.cannonAt, {13, 1, -2});
        impulse->OnTriggerEnter(ground);
        impulse->OnTriggerEnter(ground);  // a second touch in the same step
        // A segment met after the ground must be ignored too: the checks below expect no small
        // blast and no bang.
        impulse->OnTriggerEnter(Thing(LayersInt::physicsObj, {13, 1, -2}, 1.0f));
        // Set in both cases: the cannon is told the impulse is over even when no ground lies below
        // it and no blast is made.
        EXPECT_TRUE(cannon->impulseDone) << c.what;
        EXPECT_TRUE(impulse->isUsed) << c.what;
        const std::vector<GameObject*> blasts = Blasts();
        ASSERT_EQ(blasts.size(), c.blasts) << c.what;
        if (!blasts.empty()) {
            const glm::vec3 p = blasts[0]->transform()->position();
            // The blast takes x and z from the cannon, not from the touch at (13, -2), and its
            // height from the slab's top.
            EXPECT_NEAR(p.x, c.cannonAt.x, 1e-4f);
            EXPECT_NEAR(p.y, 2.0f, 1e-3f);
            EXPECT_NEAR(p.z, c.cannonAt.z, 1e-4f);
            EXPECT_EQ(blasts[0]->transform()->rotation(), Math::identity);
        }
        EXPECT_TRUE(SmallBlasts().empty()) << c.what;
        EXPECT_EQ(Bangs(), 0u) << c.what;
        Steps(1);
        // Looked up after a step, when the collider's removal has taken effect; without a collider
        // no further contacts can come.
        EXPECT_EQ(impulse->GetComponent<Collider>(), nullptr) << c.what;
        // Clears the case's objects, or the first blast would be counted in the second case, which
        // expects none. The audio objects stay because SetUp creates AudioCtrl once per test, not
        // per case.
        for (const auto& o : world().objects())
            if (o->name() != "audio" && o->name() != "AudioFX") Destroy(o.get());
        Steps(1);
    }
}

}  // namespace
