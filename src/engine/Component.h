// Component: the base of every piece of behaviour or data attached to a GameObject, with the
// lifecycle hooks the engine calls. Game classes derive from it (or from a game base class) and
// override the hooks they need; hook overrides must be public.
#pragma once

#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/Object.h"
#include "engine/Routine.h"

class GameObject;
class Transform;
class Collider;
struct Collision;

class Component : public Object {
public:
    ~Component() override;

    GameObject* gameObject() const { return gameObject_; }
    Transform* transform() const;
    const std::string& name() const;

    // `enabled` gates FixedUpdate, Update and LateUpdate only; physics callbacks and routines
    // still reach a disabled component.
    bool enabled() const { return enabled_; }
    void SetEnabled(bool value);
    bool isActiveAndEnabled() const { return enabledState_; }

    // Lifecycle, in the order the engine calls them.
    virtual void Awake() {}       // once, when the object first becomes active in the hierarchy
    virtual void OnEnable() {}    // each time the component becomes enabled on an active object
    virtual void Start() {}       // once, before the first FixedUpdate or Update
    virtual void FixedUpdate() {} // every physics step (0.02 s of scaled time)
    virtual void Update() {}      // every frame
    virtual void LateUpdate() {}  // every frame, after Update and the routines
    virtual void OnDisable() {}
    virtual void OnDestroy() {}   // only for components that were awake

    // Physics callbacks (delivered even when the component is disabled).
    virtual void OnCollisionEnter(const Collision&) {}
    virtual void OnTriggerEnter(Collider*) {}
    virtual void OnTriggerStay(Collider*) {}
    virtual void OnTriggerExit(Collider*) {}
    virtual void OnJointBreak(float /*breakForce*/) {}

    // Application lifecycle: paused true when the app goes to the background, false on return.
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}

    // False for the engine's own components (transforms, bodies, colliders, renderers...).
    virtual bool IsScript() const { return true; }

    // Timed routines hosted on this component. They stop when it is destroyed or its object
    // is deactivated; disabling the component does not stop them.
    Coroutine StartCoroutine(Routine routine);
    void StopCoroutine(Coroutine& coroutine);
    void StopAllCoroutines();

    template <typename T>
    T* GetComponent() const;

protected:
    // Engine notifications for built-in components.
    virtual void OnLayerChanged() {}
    virtual void OnTransformParentChanged() {}
    // The world pose of the object's transform changed; only sent while some component of the
    // object watches it (Transform::AddPoseWatcher).
    virtual void OnTransformChanged() {}

private:
    friend class GameObject;
    friend class Transform;
    friend class World;

    GameObject* gameObject_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledState_ = false;  // enabled on an active object, OnEnable called
    bool startQueued_ = false;
    uint8_t hooks_ = 0;          // which per-frame hooks the concrete class overrides
    int32_t listSlots_[3] = {-1, -1, -1};
    int32_t routineCount_ = 0;
};

// Built-in components derive from this so that game code can tell them from its own.
class BuiltinComponent : public Component {
public:
    bool IsScript() const override { return false; }
};

namespace ComponentHooks {
enum : uint8_t { FixedUpdate = 1, Update = 2, LateUpdate = 4 };

// Which per-frame hooks T declares (itself or through a base below Component), found at
// compile time so that components without them cost nothing per frame.
template <typename T>
constexpr uint8_t Of() {
    uint8_t hooks = 0;
    if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), decltype(&Component::FixedUpdate)>)
        hooks |= FixedUpdate;
    if constexpr (!std::is_same_v<decltype(&T::Update), decltype(&Component::Update)>) hooks |= Update;
    if constexpr (!std::is_same_v<decltype(&T::LateUpdate), decltype(&Component::LateUpdate)>)
        hooks |= LateUpdate;
    return hooks;
}
}  // namespace ComponentHooks
