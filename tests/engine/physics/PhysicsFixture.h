// Small builders for physics tests: a world, bodies and colliders in one line, and a component
// that writes down every physics callback it receives.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

enum class BodyKind { None, Kinematic, Dynamic };

// Records "<object>.<event>(<other object>)" for every physics callback.
struct EventLog : Component {
    std::vector<std::string>* journal = nullptr;
    std::vector<Collision> collisions;
    void Note(const std::string& what, Collider* other) {
        if (journal) journal->push_back(gameObject()->name() + "." + what + "(" + other->gameObject()->name() + ")");
    }
    void OnCollisionEnter(const Collision& c) override {
        collisions.push_back(c);
        Note("Collision", c.collider);
    }
    void OnTriggerEnter(Collider* other) override { Note("Enter", other); }
    void OnTriggerStay(Collider* other) override { Note("Stay", other); }
    void OnTriggerExit(Collider* other) override { Note("Exit", other); }
    void OnJointBreak(float force) override {
        if (journal) journal->push_back(gameObject()->name() + ".Break(" + std::to_string(force > 0.0f) + ")");
    }
};

// How far a body strays from where it is over the next `steps` steps of `scene`: a body at rest
// neither creeps nor trembles.
inline float Wander(World& scene, const Rigidbody& body, int steps) {
    const glm::vec3 settled = body.position();
    float wander = 0.0f;
    for (int i = 0; i < steps; ++i) {
        scene.Step(0.02f);
        wander = std::max(wander, glm::length(body.position() - settled));
    }
    return wander;
}

class PhysicsTest : public ::testing::Test {
protected:
    // A box of `size` at `position`, with a body of `kind` (none = static) and an EventLog.
    GameObject* Box(const std::string& name, glm::vec3 position, BodyKind kind, glm::vec3 size = glm::vec3(1.0f),
                    bool trigger = false, int layer = 0) {
        GameObject* o = GameObject::Create(name);
        o->transform()->SetPosition(position);
        o->SetLayer(layer);
        if (kind != BodyKind::None) o->AddComponent<Rigidbody>()->SetIsKinematic(kind == BodyKind::Kinematic);
        auto* box = o->AddComponent<BoxCollider>();
        box->SetSize(size);
        box->SetIsTrigger(trigger);
        o->AddComponent<EventLog>()->journal = &journal;
        return o;
    }
    GameObject* Ball(const std::string& name, glm::vec3 position, BodyKind kind, float radius = 0.5f,
                     bool trigger = false, int layer = 0) {
        GameObject* o = GameObject::Create(name);
        o->transform()->SetPosition(position);
        o->SetLayer(layer);
        if (kind != BodyKind::None) o->AddComponent<Rigidbody>()->SetIsKinematic(kind == BodyKind::Kinematic);
        auto* sphere = o->AddComponent<SphereCollider>();
        sphere->SetRadius(radius);
        sphere->SetIsTrigger(trigger);
        o->AddComponent<EventLog>()->journal = &journal;
        return o;
    }
    void Steps(int n) {
        for (int i = 0; i < n; ++i) world.Step(0.02f);
    }
    bool Logged(const std::string& entry) const {
        for (const auto& e : journal)
            if (e == entry) return true;
        return false;
    }
    int Count(const std::string& entry) const {
        int n = 0;
        for (const auto& e : journal) n += e == entry;
        return n;
    }

    World world;
    std::vector<std::string> journal;
};
