/*
 * Connects game objects to the current world: creation, attaching components and changes of active
 * state are passed on to it, and the Find functions scan its object list. Those searches are
 * linear and see only objects active in the hierarchy.
 */
#include "engine/GameObject.h"

#include "engine/Log.h"
#include "engine/World.h"

GameObject::GameObject(std::string name) : name_(std::move(name)) {}

GameObject* GameObject::Create(std::string name, Transform* parent) {
    return World::Current().NewObject(std::move(name), parent);
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
    for (const auto& o : World::Current().objects())
        if (o->activeInHierarchy_ && o->tag_ == tag) return o.get();
    return nullptr;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
    std::vector<GameObject*> found;
    for (const auto& o : World::Current().objects())
        if (o->activeInHierarchy_ && o->tag_ == tag) found.push_back(o.get());
    return found;
}

GameObject* GameObject::Find(std::string_view name) {
    for (const auto& o : World::Current().objects())
        if (o->activeInHierarchy_ && o->name_ == name) return o.get();
    return nullptr;
}

void GameObject::SetLayer(int layer) {
    if (layer < 0 || layer > 31) {
        Debug::LogError("A game object can only be in one layer. The layer needs to be in the range [0...31]");
        return;
    }
    if (layer_ == layer) return;
    layer_ = layer;
    // Goes by index and rereads the size, so a hook that adds a component does not invalidate the
    // loop.
    for (size_t i = 0; i < components_.size(); ++i) components_[i]->OnLayerChanged();
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    // Only this object's own flag has changed at this point; the world works out the state in the
    // hierarchy.
    World::Current().RefreshActive(this);
}

GameObject* GameObject::parentObject() const {
    // A root object has no parent transform and gives null.
    Transform* parent = transform_->parent();
    return parent ? parent->gameObject() : nullptr;
}

void GameObject::Attach(std::unique_ptr<Component> component, uint8_t hooks) {
    World::Current().AttachComponent(this, std::move(component), hooks);
}
