// Collision and ContactPoint: what OnCollisionEnter receives about a new contact.
#pragma once

#include <vector>

#include <glm/glm.hpp>

class Collider;
class Rigidbody;
class Transform;
class GameObject;

struct ContactPoint {
    glm::vec3 point{0.0f};   // world position, midway between the two surfaces
    glm::vec3 normal{0.0f};  // unit, pointing from the other collider towards this one
    float separation = 0.0f; // metres; negative while the shapes interpenetrate
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

// Seen from one side of the pair: everything names the other side, except thisCollider in the
// contact points. Pointers are valid for the duration of the callback.
struct Collision {
    Collider* collider = nullptr;    // the other collider
    Rigidbody* rigidbody = nullptr;  // its body, or null for a static collider
    Transform* transform = nullptr;  // the body's transform, else the collider's
    GameObject* gameObject = nullptr;  // the other collider's object
    // Total impulse the contact applied to this side in the step it began, in N·s (normal and
    // friction parts together). Its length is the usual measure of how hard the hit was.
    glm::vec3 impulse{0.0f};
    // Velocity of the other side relative to this one just before the contact, in m/s.
    glm::vec3 relativeVelocity{0.0f};
    std::vector<ContactPoint> contacts;

    int contactCount() const { return static_cast<int>(contacts.size()); }
    const ContactPoint& GetContact(int index) const { return contacts[static_cast<size_t>(index)]; }
};
