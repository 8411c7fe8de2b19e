// Transform: position, rotation and scale of a GameObject relative to its parent, the ordered
// children, and conversions between local and world space.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string_view>
#include <vector>

#include "engine/Component.h"

enum class Space { Self, World };

class Transform final : public BuiltinComponent {
public:
    glm::vec3 localPosition() const { return localPosition_; }
    glm::quat localRotation() const { return localRotation_; }
    glm::vec3 localScale() const { return localScale_; }
    void SetLocalPosition(glm::vec3 value);
    void SetLocalRotation(glm::quat value);
    void SetLocalScale(glm::vec3 value);
    glm::vec3 localEulerAngles() const;  // each in [0, 360)
    void SetLocalEulerAngles(glm::vec3 degrees);

    glm::vec3 position() const;
    glm::quat rotation() const;
    void SetPosition(glm::vec3 value);
    void SetRotation(glm::quat value);
    void SetPositionAndRotation(glm::vec3 position, glm::quat rotation);
    glm::vec3 eulerAngles() const;
    void SetEulerAngles(glm::vec3 degrees);
    glm::vec3 lossyScale() const;

    glm::vec3 forward() const;
    glm::vec3 right() const;
    glm::vec3 up() const;

    void Translate(glm::vec3 offset, Space relativeTo = Space::Self);
    void Rotate(glm::vec3 eulerDegrees, Space relativeTo = Space::Self);
    void Rotate(glm::vec3 axis, float degrees, Space relativeTo = Space::Self);

    glm::vec3 TransformPoint(glm::vec3 point) const;
    glm::vec3 InverseTransformPoint(glm::vec3 point) const;
    glm::vec3 TransformDirection(glm::vec3 direction) const;  // rotation only
    glm::vec3 InverseTransformDirection(glm::vec3 direction) const;
    glm::vec3 TransformVector(glm::vec3 vector) const;        // rotation and scale
    const glm::mat4& localToWorldMatrix() const;
    glm::mat4 worldToLocalMatrix() const;

    // Hierarchy. worldPositionStays keeps the world pose; otherwise the local values are kept.
    Transform* parent() const { return parent_; }
    void SetParent(Transform* parent, bool worldPositionStays = true);
    Transform* root();
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const;
    const std::vector<Transform*>& children() const { return children_; }
    // Sibling order: an index is applied by removing the transform and inserting it there.
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    bool IsChildOf(const Transform* ancestor) const;  // true for itself too
    // A descendant by name, or by a path of names such as "Panel/btnOk".
    Transform* Find(std::string_view path) const;

    // Grows every time the world pose of this transform changes (its own or through a parent).
    uint64_t changeStamp() const { return changeStamp_; }
    // Built-in components that mirror the pose elsewhere (bodies and colliders in the physics)
    // register here to get OnTransformChanged, so that nothing has to poll every transform.
    void AddPoseWatcher() { ++poseWatchers_; }
    void RemovePoseWatcher() { --poseWatchers_; }

private:
    friend class GameObject;
    friend class World;
    void Invalidate();
    void NotifyPoseWatchers();
    void UpdateWorld() const;
    std::vector<Transform*>& siblings() const;

    glm::vec3 localPosition_{0.0f};
    glm::quat localRotation_{1, 0, 0, 0};
    glm::vec3 localScale_{1.0f};
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    uint64_t changeStamp_ = 0;
    uint32_t poseWatchers_ = 0;
    mutable bool worldDirty_ = true;
    mutable glm::mat4 localToWorld_{1.0f};
    mutable glm::quat worldRotation_{1, 0, 0, 0};
};
