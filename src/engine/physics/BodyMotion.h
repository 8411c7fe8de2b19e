// BodyMotion: the motion state of a dynamic body. Bullet calls setWorldTransform only for bodies
// that are awake after a step, which is how the world learns which transforms to write back
// without looking at the sleeping ones.
#pragma once

#include <btBulletDynamicsCommon.h>

class Rigidbody;

struct BodyMotion final : btMotionState {
    explicit BodyMotion(Rigidbody* body) : owner(body) {}
    void getWorldTransform(btTransform& transform) const override { transform = pose; }
    void setWorldTransform(const btTransform& transform) override;

    Rigidbody* owner;
    btTransform pose = btTransform::getIdentity();
};
