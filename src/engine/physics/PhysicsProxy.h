// PhysicsProxy: what a Bullet collision object stands for. Every collision object the engine adds
// to Bullet carries a pointer to one of these as its user pointer, so the pair filter, the
// contact scan and the queries can get back to the components without a lookup.
#pragma once

#include <cstdint>

class Collider;
class Rigidbody;
class btCollisionObject;

struct PhysicsProxy {
    enum Kind : uint8_t { Static, Kinematic, Dynamic };

    Rigidbody* body = nullptr;     // the body the object moves with; null for a static collider
    Collider* collider = nullptr;  // the one collider of an object of its own; null for a body
    uint32_t layers = 0;           // one bit per layer of the colliders the object carries
    Kind kind = Static;
    bool trigger = false;

    static PhysicsProxy* Of(const btCollisionObject* object);

    // The same facts packed into the broadphase proxy's two filter words, so that the pair
    // filter, which runs for every new box overlap, reads no memory beyond the proxies:
    // the group holds the layer bits, the mask the kind, the trigger flag and a tag of the body.
    int FilterGroup() const { return static_cast<int>(layers); }
    int FilterMask(uint32_t bodyTag) const {
        return static_cast<int>(kind | (trigger ? 4u : 0u) | ((bodyTag & 0xffffffu) << 8));
    }
};
