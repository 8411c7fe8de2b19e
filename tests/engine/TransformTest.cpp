// Transform maths, parenting with and without keeping the world pose, and sibling order.
#include <gtest/gtest.h>

#include <limits>

#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/World.h"

namespace {

// Compares Transform and Math results with poses worked out by hand, component by component and
// within a tolerance, because rotations bring rounding errors. The Transform tests create their
// objects in the fixture's World, while the Math tests need none. Several cases feed in flat
// scales, zero directions or values at the integer limits, where plain arithmetic would give NaN
// or wrap.
void ExpectNear(glm::vec3 actual, glm::vec3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

class TransformTest : public ::testing::Test {
protected:
    World world;
};

TEST_F(TransformTest, AxesFollowTheEulerConvention) {
    struct Case {
        glm::vec3 euler;
        glm::vec3 forward;
    };
    // At rest forward is +z. A yaw of 90 degrees turns it to +x and a pitch of 90 degrees to -y,
    // which fixes the sign of both angles.
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 1}},
        {{0, 90, 0}, {1, 0, 0}},    // turning right
        {{90, 0, 0}, {0, -1, 0}},   // pitching down
        {{0, 180, 0}, {0, 0, -1}},
    };
    Transform* t = GameObject::Create("t")->transform();
    for (const Case& c : cases) {
        t->SetEulerAngles(c.euler);
        ExpectNear(t->forward(), c.forward);
    }
}

TEST_F(TransformTest, EulerAnglesReadBackInZeroTo360) {
    Transform* t = GameObject::Create("t")->transform();
    struct Case {
        glm::vec3 set, read;
    };
    // Negative angles come back raised by 360: -10 reads as 350 and -90 as 270.
    const Case cases[] = {
        {{40, 30, 0}, {40, 30, 0}},
        {{-10, 0, 0}, {350, 0, 0}},
        {{0, -90, 0}, {0, 270, 0}},
        {{10, 200, 5}, {10, 200, 5}},
    };
    for (const Case& c : cases) {
        t->SetLocalEulerAngles(c.set);
        // The angles are recovered from a rotation, so the tolerance is wider than the default.
        ExpectNear(t->localEulerAngles(), c.read, 1e-2f);
    }
}

TEST_F(TransformTest, PointConversionsRoundTrip) {
    Transform* parent = GameObject::Create("p")->transform();
    parent->SetPosition({10, 0, 5});
    parent->SetRotation(Math::Euler(0, 90, 0));
    parent->SetLocalScale({2, 2, 2});
    // The scale makes (0, 0, 1) into (0, 0, 2), the yaw of 90 degrees turns that to (2, 0, 0), and
    // the position adds up to (12, 0, 5).
    ExpectNear(parent->TransformPoint({0, 0, 1}), {12, 0, 5});
    ExpectNear(parent->InverseTransformPoint({12, 0, 5}), {0, 0, 1});
    // A direction is rotated but neither scaled nor moved, so the result is 1 long and not 2.
    ExpectNear(parent->TransformDirection({0, 0, 1}), {1, 0, 0});
}

TEST_F(TransformTest, ZeroScaleParentGivesFiniteLocalPoints) {
    Transform* panel = GameObject::Create("panel")->transform();
    panel->SetPosition({100, 50, 0});
    panel->SetLocalScale({0.5f, 0.5f, 0.0f});  // flattened, as a popping panel is
    Transform* knob = GameObject::Create("knob", panel)->transform();
    knob->SetPosition({110, 60, 0});
    // On x, (110 - 100) / 0.5 = 20, and y works the same way. On z the scale is 0, and the answer
    // must be 0 and not the NaN of 0 / 0.
    ExpectNear(knob->localPosition(), {20, 20, 0});
    ExpectNear(knob->position(), {110, 60, 0});
    // Column 3 of a glm matrix holds the translation, where a division by the zero scale would
    // show.
    EXPECT_TRUE(Math::IsFinite(glm::vec3(panel->worldToLocalMatrix()[3])));
}

TEST_F(TransformTest, ReparentingKeepsOrKeepsNotTheWorldPose) {
    Transform* parent = GameObject::Create("p")->transform();
    parent->SetPosition({5, 0, 0});
    parent->SetRotation(Math::Euler(0, 90, 0));
    Transform* a = GameObject::Create("a")->transform();
    a->SetPosition({1, 2, 3});
    a->SetParent(parent, true);
    ExpectNear(a->position(), {1, 2, 3});

    Transform* b = GameObject::Create("b")->transform();
    b->SetPosition({1, 0, 0});
    b->SetParent(parent, false);
    ExpectNear(b->localPosition(), {1, 0, 0});
    // The local pose is kept instead: the parent's yaw turns (1, 0, 0) into (0, 0, -1), and its
    // position moves that to (5, 0, -1).
    ExpectNear(b->position(), {5, 0, -1});

    // Without the second argument the world pose is kept, so a stays at (1, 2, 3).
    a->SetParent(nullptr);
    ExpectNear(a->position(), {1, 2, 3});
    EXPECT_EQ(a->parent(), nullptr);
}

TEST_F(TransformTest, SiblingIndexRemovesThenInserts) {
    Transform* parent = GameObject::Create("p")->transform();
    Transform* kids[4];
    for (int i = 0; i < 4; ++i) kids[i] = GameObject::Create(std::to_string(i), parent)->transform();
    auto order = [&] {
        std::string s;
        for (int i = 0; i < parent->childCount(); ++i) s += parent->GetChild(i)->gameObject()->name();
        return s;
    };
    // Taking 0 out leaves 123, and putting it back at index 2 gives 1203. The index counts places
    // after the removal.
    kids[0]->SetSiblingIndex(2);
    EXPECT_EQ(order(), "1203");
    kids[3]->SetAsFirstSibling();
    EXPECT_EQ(order(), "3120");
    kids[3]->SetAsLastSibling();
    EXPECT_EQ(order(), "1203");
    // An index past the end is cut to the last place: 1203 without 1 is 203, and 1 is then
    // appended.
    kids[1]->SetSiblingIndex(99);
    EXPECT_EQ(order(), "2031");
    EXPECT_EQ(kids[1]->GetSiblingIndex(), 3);
}

TEST_F(TransformTest, FindByPathAndRotateInSelfSpace) {
    Transform* root = GameObject::Create("root")->transform();
    Transform* panel = GameObject::Create("Panel", root)->transform();
    Transform* ok = GameObject::Create("btnOk", panel)->transform();
    EXPECT_EQ(root->Find("Panel/btnOk"), ok);
    // A name without a slash is looked for among direct children, so the button one level further
    // down is not found.
    EXPECT_EQ(root->Find("btnOk"), nullptr);

    root->SetRotation(Math::Euler(40, 0, 0));
    // Turning about the world's up axis keeps the pitch of 40 degrees and adds a yaw of 90. A turn
    // about the object's own tilted axis would read back differently.
    root->Rotate(Math::up, 90, Space::World);
    ExpectNear(root->eulerAngles(), {40, 90, 0}, 1e-2f);
}

TEST_F(TransformTest, ParentChangeMovesActivation) {
    GameObject* inactive = GameObject::Create("inactive");
    inactive->SetActive(false);
    GameObject* o = GameObject::Create("o");
    o->transform()->SetParent(inactive->transform());
    // The object's own switch stays on while it is under the inactive parent, which is why leaving
    // that parent is enough to make it active again.
    EXPECT_TRUE(o->activeSelf());
    EXPECT_FALSE(o->activeInHierarchy());
    o->transform()->SetParent(nullptr);
    EXPECT_TRUE(o->activeInHierarchy());
}

TEST(MathTest, HelpersTolerateDegenerateInput) {
    // A zero vector has no direction and cannot be normalised, so identity is returned.
    EXPECT_EQ(Math::LookRotation({0, 0, 0}), Math::identity);
    // Straight down is parallel to the up axis, so a cross product of the two is zero and cannot
    // supply a sideways axis.
    ExpectNear(Math::LookRotation({0, -1, 0}) * Math::forward, {0, -1, 0});
    EXPECT_NEAR(Math::Angle(Math::Euler(0, 0, 0), Math::Euler(0, 90, 0)), 90.0f, 1e-3f);
    EXPECT_NEAR(Math::Angle(Math::RotateTowards(Math::identity, Math::Euler(0, 90, 0), 30), Math::identity), 30.0f,
                1e-3f);
    // The target is 5 away and the step is 10, so the move must end on the target and not pass it.
    // With a step of 2.5 the next check lands halfway.
    EXPECT_EQ(Math::MoveTowards(glm::vec2(0, 0), glm::vec2(3, 4), 10.0f), glm::vec2(3, 4));
    ExpectNear(Math::MoveTowards(glm::vec3(0), glm::vec3(3, 4, 0), 2.5f), {1.5f, 2.0f, 0});
    // Start and target are equal, so the distance is zero and must not be divided by.
    EXPECT_EQ(Math::MoveTowards(glm::vec4(1), glm::vec4(1), 0.1f), glm::vec4(1));
    // The plane passes through y = 2 with its normal along y, so the point (3, 7, 1) drops
    // straight to (3, 2, 1).
    ExpectNear(Math::ClosestPointOnPlane({0, 1, 0}, {0, 2, 0}, {3, 7, 1}), {3, 2, 1});
}

TEST(MathTest, CountsStopAtTheLimitsInsteadOfWrapping) {
    constexpr int32_t top = std::numeric_limits<int32_t>::max();
    struct Case {
        int32_t count;
        int64_t change;
        int32_t result;
    };
    // Results stay between 0 and top: 5 - 10 gives 0, and top + 1 gives top. The change has 64
    // bits, so even INT64_MAX or INT64_MIN must be cut to the range before narrowing to 32 bits.
    // top - 20 plus 20 lands exactly on the limit.
    const Case cases[] = {
        {100, -30, 70},          {top - 5, 10, top},       {top, 1, top},
        {5, -10, 0},             {0, INT64_MAX, top},      {top, INT64_MIN, 0},
        {top - 20, 20, top},     {0, 0, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(Math::AddCount(c.count, c.change), c.result) << c.count << " + " << c.change;
}

}  // namespace
