// Joints: holding, breaking with a callback, delayed removal, hinge limits and motor.
#include "PhysicsFixture.h"

#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/FixedJoint.h"
#include "engine/physics/HingeJoint.h"

namespace {

TEST_F(PhysicsTest, FixedJointHoldsABodyToTheWorldUntilItBreaks) {
    GameObject* sign = Box("Sign", {0, 5, 0}, BodyKind::Dynamic);
    sign->GetComponent<Rigidbody>()->SetMass(10.0f);  // 98.1 N of weight
    auto* joint = sign->AddComponent<FixedJoint>();
    joint->SetBreakForce(150.0f);
    Ref<FixedJoint> alive(joint);
    Steps(25);
    EXPECT_NEAR(sign->transform()->position().y, 5.0f, 0.01f);
    EXPECT_NEAR(joint->currentForce().y, 98.1f, 2.0f);
    EXPECT_TRUE(journal.empty());

    // Twice the weight: more than the joint takes. The break is reported once, then the joint
    // is gone and the sign falls.
    sign->GetComponent<Rigidbody>()->SetMass(20.0f);
    Steps(3);
    EXPECT_EQ(Count("Sign.Break(1)"), 1);
    EXPECT_FALSE(alive);
    Steps(10);
    EXPECT_LT(sign->transform()->position().y, 4.85f);  // a fifth of a second of free fall
    EXPECT_EQ(Count("Sign.Break(1)"), 1);
}

// Linear axes locked, angular ones free: a ball joint at the anchor. The wagon swings down from
// the engine's centre, and the two linked boxes, overlapping all the while, never collide.
TEST_F(PhysicsTest, BallJointToAnotherBodySwings) {
    GameObject* engine = Box("Engine", {0, 0, 0}, BodyKind::Kinematic, glm::vec3(1.5f));
    GameObject* wagon = Box("Wagon", {0, 0, -1.5f}, BodyKind::Dynamic, glm::vec3(1.5f));
    auto* coupling = wagon->AddComponent<ConfigurableJoint>();
    coupling->SetConnectedBody(engine->GetComponent<Rigidbody>());
    coupling->SetAnchor({0, 0, 1.5f});
    for (auto set : {&ConfigurableJoint::SetXMotion, &ConfigurableJoint::SetYMotion, &ConfigurableJoint::SetZMotion})
        (coupling->*set)(ConfigurableJointMotion::Locked);
    Steps(50);
    EXPECT_TRUE(journal.empty());
    EXPECT_NEAR(glm::length(wagon->transform()->position() - engine->transform()->position()), 1.5f, 0.02f);
    EXPECT_LT(wagon->transform()->position().y, -0.5f);
}

TEST_F(PhysicsTest, DestroyingAJointLaterReleasesItThen) {
    GameObject* tree = Box("Tree", {0, 5, 0}, BodyKind::Dynamic);
    auto* joint = tree->AddComponent<FixedJoint>();
    Ref<FixedJoint> alive(joint);
    Destroy(joint, 0.5f);
    Steps(20);
    EXPECT_TRUE(alive);
    EXPECT_NEAR(tree->transform()->position().y, 5.0f, 0.01f);
    Steps(20);
    EXPECT_FALSE(alive);
    EXPECT_LT(tree->transform()->position().y, 4.8f);
    EXPECT_TRUE(journal.empty()) << "removing a joint is not breaking it";
}

TEST_F(PhysicsTest, HingeTurnsWithinLimitsAndUnderItsMotor) {
    GameObject* door = Box("Door", {0, 0, 0}, BodyKind::Dynamic, {2, 2, 0.1f});
    door->GetComponent<Rigidbody>()->SetUseGravity(false);
    door->GetComponent<Rigidbody>()->SetAngularDrag(0.0f);
    auto* hinge = door->AddComponent<HingeJoint>();
    hinge->SetAnchor({-1, 0, 0});
    hinge->SetAxis({0, 1, 0});
    hinge->SetUseMotor(true);
    hinge->SetMotor({90.0f, 100.0f});
    Steps(25);  // half a second at 90 degrees per second
    EXPECT_NEAR(std::abs(hinge->angle()), 45.0f, 3.0f);
    EXPECT_NEAR(std::abs(door->GetComponent<Rigidbody>()->angularVelocity().y), glm::radians(90.0f), 0.05f);
    // The hinge edge stays put.
    EXPECT_NEAR(glm::length(door->transform()->TransformPoint({-1, 0, 0}) - glm::vec3(-1, 0, 0)), 0.0f, 0.01f);

    hinge->SetUseLimits(true);
    hinge->SetLimits({-30.0f, 30.0f});
    Steps(50);
    EXPECT_NEAR(std::abs(hinge->angle()), 30.0f, 2.0f);
}

}  // namespace
