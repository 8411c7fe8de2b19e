// PrefabMake: copies of UI and world templates placed the way the screens expect: named like
// the template, at the anchored place asked for, at scale one.
#pragma once

#include <optional>
#include <string>
#include <typeinfo>

#include <glm/glm.hpp>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Template.h"
#include "engine/World.h"

namespace PrefabMake {
// A copy of `obj` under `parent`, named exactly like the template, at anchored position
// `anchPos` (zero when not given), scale one; with `fillParent` it stretches over the parent.
// Null (logged) when the template is not registered.
GameObject* LoadInUI(const TemplateRef& obj, Transform* parent, std::optional<glm::vec2> anchPos = std::nullopt,
                     bool fillParent = false);
// A copy at world position `pos` under `parent`, scale one.
GameObject* LoadInWorld(const TemplateRef& obj, Transform* parent = nullptr, glm::vec3 pos = glm::vec3(0.0f));

// The component T on the copy's root; null (logged, and the copy removed) when it has none.
template <typename T>
T* Component(GameObject* copy, const TemplateRef& obj) {
    if (!copy) return nullptr;
    if (T* found = copy->GetComponent<T>()) return found;
    Debug::LogError("The template '" + obj.name() + "' has no " + typeid(T).name());
    Destroy(copy);
    return nullptr;
}

template <typename T>
T* LoadInUI(const TemplateRef& obj, Transform* parent, std::optional<glm::vec2> anchPos = std::nullopt,
            bool fillParent = false) {
    return Component<T>(LoadInUI(obj, parent, anchPos, fillParent), obj);
}
template <typename T>
T* LoadInWorld(const TemplateRef& obj, Transform* parent = nullptr, glm::vec3 pos = glm::vec3(0.0f)) {
    return Component<T>(LoadInWorld(obj, parent, pos), obj);
}

// The class name of a component without its namespace ("PageGameCtrl").
std::string ShortTypeName(const std::type_info& type);
}  // namespace PrefabMake
