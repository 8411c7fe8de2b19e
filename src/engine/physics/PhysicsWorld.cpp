#include "engine/physics/PhysicsWorld.h"

PhysicsWorld::PhysicsWorld() = default;
PhysicsWorld::~PhysicsWorld() = default;
void PhysicsWorld::Simulate(float) {}
void PhysicsWorld::DispatchEvents() {}
