// CarCtrl: the body of a car in traffic. On its first frame it paints the body in one of the
// city's car colours. While the car is in traffic its body is kinematic (it costs nothing
// against the ground and the buildings) and this component carries it along at its driving
// velocity every physics step; what stops, starts and turns the car is its front trigger's
// CarTrigger. Now and then it looks for the road under its wheels: a car that drives over a
// crater's edge is set free and falls in. When the car is hit, the damage component removes
// this component: the front trigger goes with it and the body, set free, is thrown as a wreck.
#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/Component.h"
#include "engine/Ref.h"

class Collider;
class GameObject;
class Rigidbody;

class CarCtrl : public Component {
public:
    Ref<GameObject> trigger;             // the front trigger object (with its CarTrigger)
    std::vector<Ref<Collider>> wheels;   // entries 0 and 1 lose their tyre surface on leaving traffic
    glm::vec3 velocity{0.0f};            // driving velocity, m/s
    float travelled = 0.0f;              // metres driven since the car was placed

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void OnDestroy() override;

    Rigidbody* body() const { return body_.get(); }
    // Whether the car still drives itself: its body has not been set free.
    bool inTraffic() const;

    static constexpr int kGroundCheckSteps = 8;  // driving steps between looks for the road

private:
    void LeaveOverEdge();

    Ref<Rigidbody> body_;
    int stepsToGroundCheck_ = 0;
};
