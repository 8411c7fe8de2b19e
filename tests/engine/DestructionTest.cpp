// Deferred, delayed and immediate destruction, and references that read as null afterwards.
#include <gtest/gtest.h>

#include <vector>

#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Time.h"
#include "engine/World.h"

namespace {

struct Target : Component {
    // The counter lives in the test and not in the component, so it can still be read after the
    // component is gone. Left null, nothing is counted.
    int* destroyed = nullptr;
    void OnDestroy() override {
        if (destroyed) ++*destroyed;
    }
};

// The interface is not a Component. In Missile it is a second base, so a pointer to it generally
// differs from the component's own address, and Ref has to track the object's life through either
// one.
struct ITarget {
    virtual ~ITarget() = default;
    virtual int Kind() const = 0;
};
struct Missile : Component, ITarget {
    int Kind() const override { return 1; }
};

class Destruction : public ::testing::Test {
protected:
    World world;
};

TEST_F(Destruction, DestroyTakesEffectAtTheEndOfTheFrame) {
    GameObject* o = GameObject::Create("o");
    int destroyed = 0;
    o->AddComponent<Target>()->destroyed = &destroyed;
    Ref<GameObject> ref(o);

    // Frame() runs without the end-of-frame work, which leaves a gap where the object is marked
    // for destruction but still alive. EndFrame() then carries it out.
    world.Frame(0.02f);
    Destroy(o);
    Destroy(o);  // asked twice in one frame: still one destruction
    EXPECT_TRUE(ref);
    EXPECT_TRUE(ref->destroyPending());
    EXPECT_EQ(destroyed, 0);
    world.EndFrame();
    EXPECT_FALSE(ref);
    EXPECT_EQ(ref, nullptr);
    EXPECT_EQ(destroyed, 1);
}

TEST_F(Destruction, RefsInFieldsArraysAndInterfacesReadNull) {
    GameObject* a = GameObject::Create("a");
    GameObject* b = GameObject::Create("b");
    Missile* missile = b->AddComponent<Missile>();
    std::vector<Ref<GameObject>> walls{a, b};
    Ref<ITarget> target(static_cast<ITarget*>(missile));
    Ref<Missile> field(missile);
    ASSERT_TRUE(target);
    EXPECT_EQ(target->Kind(), 1);

    Destroy(b);
    world.Step(0.02f);
    EXPECT_TRUE(walls[0]);
    EXPECT_FALSE(walls[1]);
    EXPECT_FALSE(target);
    EXPECT_FALSE(field);
    // A new object reusing the freed slot is not mistaken for the old one.
    GameObject* c = GameObject::Create("c");
    (void)c;
    // The old reference must stay null even if the new object takes over the same storage, so
    // comparing addresses alone would not do.
    EXPECT_FALSE(walls[1]);
}

TEST_F(Destruction, DestroyingAParentTakesTheChildren) {
    GameObject* root = GameObject::Create("root");
    GameObject* child = GameObject::Create("child", root->transform());
    Ref<GameObject> childRef(child);
    const size_t before = world.objectCount();
    Destroy(root);
    world.Step(0.02f);
    EXPECT_FALSE(childRef);
    // Exactly two objects go, the root and its child.
    EXPECT_EQ(world.objectCount(), before - 2);
}

TEST_F(Destruction, DelayedDestroyUsesScaledTime) {
    GameObject* o = GameObject::Create("o");
    Ref<GameObject> ref(o);
    Destroy(o, 0.1f);
    // Four steps of 0.02 make 0.08 seconds, short of the 0.1 delay. The ten paused steps add
    // nothing, and the single step after them reaches 0.1.
    for (int i = 0; i < 4; ++i) world.Step(0.02f);
    EXPECT_TRUE(ref);
    Time::SetTimeScale(0.0f);
    for (int i = 0; i < 10; ++i) world.Step(0.02f);
    EXPECT_TRUE(ref);  // paused: the delay does not run out
    // The scale is set through a static call, so it must be put back for the delay to go on
    // running.
    Time::SetTimeScale(1.0f);
    world.Step(0.02f);
    EXPECT_FALSE(ref);
}

TEST_F(Destruction, DestroyingOneComponentKeepsTheObject) {
    GameObject* o = GameObject::Create("o");
    int destroyed = 0;
    Target* t = o->AddComponent<Target>();
    t->destroyed = &destroyed;
    Ref<Target> ref(t);
    Destroy(t);
    world.Step(0.02f);
    EXPECT_FALSE(ref);
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(o->GetComponent<Target>(), nullptr);
    // The one component left is the transform.
    EXPECT_EQ(o->components().size(), 1u);
}

TEST_F(Destruction, TransformCannotBeDestroyed) {
    GameObject* o = GameObject::Create("o");
    Ref<GameObject> ref(o);
    // The request is ignored: neither the transform nor its object goes away.
    Destroy(o->transform());
    world.Step(0.02f);
    EXPECT_TRUE(ref);
}

TEST_F(Destruction, ImmediateDestroyIsAtOnceAndNeverAwakeGetsNoOnDestroy) {
    GameObject* o = GameObject::Create("o");
    // Switched off before the component is added, so the component never wakes. OnDestroy is the
    // counterpart of Awake and is therefore skipped, which leaves the counter at 0.
    o->SetActive(false);
    int destroyed = 0;
    o->AddComponent<Target>()->destroyed = &destroyed;
    Ref<GameObject> ref(o);
    DestroyImmediate(o);
    EXPECT_FALSE(ref);
    EXPECT_EQ(destroyed, 0);
}

}  // namespace
