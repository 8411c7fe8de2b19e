// GameObject: a named, tagged, layered node of the scene tree that owns its components.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/Transform.h"

// Searches for components go through components_ in stored order and through the transform's
// children. The constructor is private, so objects are made through Create(), which leaves the
// work to World, a friend of the class.
class GameObject final : public Object {
public:
    // Creates an active object in the running world, under `parent` when one is given.
    static GameObject* Create(std::string name = "GameObject", Transform* parent = nullptr);
    // The first active object with this tag or name, or null.
    static GameObject* FindWithTag(std::string_view tag);
    // Empty when no active object has the tag.
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);
    static GameObject* Find(std::string_view name);

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void SetLayer(int layer);

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    Transform* transform() const { return transform_; }

    template <typename T, typename... Args>
    T* AddComponent(Args&&... args) {
        // Built as the concrete T, so the constructor runs before the component is attached and
        // cannot use its game object yet.
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        // Taken before the move below, which leaves `component` null.
        T* raw = component.get();
        // The hooks have to be worked out here, where T is still known; Attach() sees only a
        // Component. A T that overrides Update and LateUpdate passes 2 | 4 = 6.
        Attach(std::move(component), ComponentHooks::Of<T>());
        return raw;
    }

    template <typename T>
    T* GetComponent() const {
        // dynamic_cast also matches classes derived from T, so asking for a base gives the first
        // component of that family.
        for (const auto& c : components_)
            if (auto* match = dynamic_cast<T*>(c.get())) return match;
        return nullptr;
    }
    template <typename T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> found;
        for (const auto& c : components_)
            if (auto* match = dynamic_cast<T*>(c.get())) found.push_back(match);
        return found;
    }
    // Self first, then the children depth first in sibling order.
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        T* found = nullptr;
        // The visitor returns false once something is found, which ends the whole walk.
        VisitTree(includeInactive, [&](const GameObject& o) {
            found = o.GetComponent<T>();
            return found == nullptr;
        });
        return found;
    }
    template <typename T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> found;
        VisitTree(includeInactive, [&](const GameObject& o) {
            for (const auto& c : o.components_)
                if (auto* match = dynamic_cast<T*>(c.get())) found.push_back(match);
            // Always goes on, since all matches in the tree are wanted.
            return true;
        });
        return found;
    }
    template <typename T>
    T* GetComponentInParent() const {
        // Starts with this object itself and climbs to the root; inactive objects are searched
        // too.
        for (const GameObject* o = this; o; o = o->parentObject())
            if (T* match = o->GetComponent<T>()) return match;
        return nullptr;
    }

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    GameObject* parentObject() const;

    // Survives scene changes (only meaningful for a root object).
    bool dontDestroyOnLoad() const { return dontDestroyOnLoad_; }

private:
    friend class World;
    friend class Transform;
    GameObject(std::string name);
    void Attach(std::unique_ptr<Component> component, uint8_t hooks);
    // Calls visit(object) in tree order until it returns false.
    template <typename Visit>
    bool VisitTree(bool includeInactive, Visit&& visit) const {
        // Skips this object with its whole subtree, yet returns true so that the walk goes on with
        // its siblings.
        if (!includeInactive && !activeInHierarchy_) return true;
        if (!visit(*this)) return false;
        // A false from any depth is passed up through each level, so no further sibling is
        // visited.
        for (Transform* child : transform_->children())
            if (!child->gameObject()->VisitTree(includeInactive, visit)) return false;
        return true;
    }

    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    // The object's own switch, changed by SetActive(). It can be true while activeInHierarchy_ is
    // false, as it is in a newly constructed object.
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool dontDestroyOnLoad_ = false;
    // Null until set after construction; parentObject() and VisitTree() use it without a check.
    Transform* transform_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
    size_t worldIndex_ = 0;
};

// Defined here because it needs the full GameObject, which Component.h only declares.
template <typename T>
T* Component::GetComponent() const {
    return gameObject_->GetComponent<T>();
}
