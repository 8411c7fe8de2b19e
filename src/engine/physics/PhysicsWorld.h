// PhysicsWorld: the rigid-body simulation of one World.
#pragma once

class PhysicsWorld {
public:
    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // Advances the simulation by one fixed step of `dt` seconds.
    void Simulate(float dt);
    // Delivers the contact, trigger and joint-break events of the last step.
    void DispatchEvents();
};
