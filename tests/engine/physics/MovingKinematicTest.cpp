// A kinematic body driven a little every step (a car): it enters and leaves a trigger when its
// shape does, rays find it where it is and not where it was, and it pushes a box in its way.
#include "PhysicsFixture.h"

namespace {

TEST_F(PhysicsTest, ADrivenKinematicBodyMeetsWhatItsShapeMeets) {
    Box("Zone", {5, 0, 0}, BodyKind::None, {1, 2, 2}, true);    // x from 4.5 to 5.5
    Box("Crate", {12, 0, 0}, BodyKind::Dynamic);                 // in the way, floating
    world.physics().SetGravity({0, 0, 0});
    GameObject* car = Box("Car", {0, 0, 0}, BodyKind::Kinematic);  // x from -0.5 to 0.5
    int enteredAt = -1, leftAt = -1;
    for (int step = 1; step <= 150; ++step) {
        const float x = 0.1f * static_cast<float>(step);  // 5 m/s
        car->transform()->SetPosition({x, 0, 0});
        Steps(1);
        if (enteredAt < 0 && Logged("Zone.Enter(Car)")) enteredAt = step;
        if (leftAt < 0 && Logged("Zone.Exit(Car)")) leftAt = step;
        if (step == 20) {
            RaycastHit hit;
            EXPECT_TRUE(Physics::Raycast({2, 5, 0}, {0, -1, 0}, hit, 10.0f)) << "the car is under the ray";
            EXPECT_FALSE(Physics::Raycast({1.2f, 5, 0}, {0, -1, 0}, 10.0f)) << "it has left this place";
        }
    }
    // Its front reaches the zone at x = 4 (step 40), its back leaves it at x = 6 (step 60): the
    // events come with the step after.
    EXPECT_NEAR(enteredAt, 40, 1);
    EXPECT_NEAR(leftAt, 60, 1);
    EXPECT_GT(GameObject::Find("Crate")->transform()->position().x, 15.0f) << "pushed along ahead of the car";
}

}  // namespace
