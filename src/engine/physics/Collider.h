// Collider: the base of the shapes that take part in contacts, triggers and queries. A collider
// belongs to the nearest Rigidbody up its parent chain (several colliders of one body form one
// compound) and is static when there is none. Triggers report overlaps and never push.
#pragma once

#include <cstdint>
#include <memory>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/Bounds.h"
#include "engine/Component.h"
#include "engine/physics/PhysicMaterial.h"
#include "engine/physics/PhysicsProxy.h"

class btCollisionObject;
class btCollisionShape;
class btStridingMeshInterface;
class btTransform;
class PhysicsWorld;
class Rigidbody;

class Collider : public BuiltinComponent {
public:
    Collider();
    ~Collider() override;

    bool isTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool value);
    // The surface; null means the default material. Edits to a shared material reach every
    // collider that uses it from the next contact on.
    const PhysicMaterialPtr& material() const { return material_; }
    void SetMaterial(PhysicMaterialPtr material);

    // The body this collider moves with, or null for a static collider (or one out of the
    // simulation).
    Rigidbody* attachedRigidbody() const;
    // World-space box around the shape; a zero-size box at the transform while the collider is
    // out of the simulation.
    Bounds bounds() const;
    // The point of the shape nearest to `position` (the position itself when it lies inside).
    // Non-convex meshes and terrains give the position back unchanged.
    glm::vec3 ClosestPoint(glm::vec3 position) const;

    void OnEnable() override;
    void OnDisable() override;

protected:
    void OnLayerChanged() override;
    void OnTransformParentChanged() override;
    void OnTransformChanged() override;

    // The Bullet shape for this collider at `scale` (the transform's lossy scale), in the frame
    // that ShapeOffset() places. Triangle meshes hand over the vertex data the shape reads.
    virtual std::unique_ptr<btCollisionShape> CreateShape(glm::vec3 scale,
                                                          std::unique_ptr<btStridingMeshInterface>& meshData) = 0;
    // Where the shape's origin lies in the collider's local frame, before scaling.
    virtual glm::vec3 ShapeOffset() const { return glm::vec3(0.0f); }
    // Whether CreateShape must run again although nothing called ShapeChanged (terrain edits
    // that replace the data).
    virtual bool ShapeOutdated() const { return false; }
    // Subclasses call this whenever a parameter of the shape changes.
    void ShapeChanged();

private:
    friend class PhysicsWorld;
    friend class Rigidbody;
    friend class Physics;

    bool inSimulation() const;
    Rigidbody* FindBody() const;  // the nearest body up the parent chain that is not going away
    btTransform ShapeWorldTransform() const;
    // Signed distance from `point` to the shape (negative inside), looking no further than
    // `reach` for meshes and terrains.
    float DistanceTo(glm::vec3 point, float reach) const;
    void BuildShape();

    bool isTrigger_ = false;
    PhysicMaterialPtr material_;

    PhysicsWorld* world_ = nullptr;  // set while the collider is enabled on an active object
    Rigidbody* attached_ = nullptr;  // the body it belongs to (which may itself be out)
    uint32_t id_ = 0;                // fresh each time it enters the simulation; orders results
    // Mesh data is declared before the shape so that the shape, which reads it, goes first.
    std::unique_ptr<btStridingMeshInterface> meshData_;
    std::unique_ptr<btCollisionShape> shape_;
    glm::vec3 shapeScale_{1.0f};
    bool shapeStale_ = true;
    // Own collision object: static colliders and triggers (triggers of a body follow it).
    std::unique_ptr<btCollisionObject> object_;
    bool objectInWorld_ = false;
    PhysicsProxy proxy_;
    // Pose of the shape relative to the body, for colliders attached to one (rotation and
    // position in metres; the scale is in the shape).
    glm::vec3 localPosition_{0.0f};
    glm::quat localRotation_{1, 0, 0, 0};
    int32_t dirtySlot_ = -1;
    int32_t awakeSlot_ = -1;
    uint32_t wakeStep_ = 0;  // last step it was added or moved
    uint8_t dirty_ = 0;
};
