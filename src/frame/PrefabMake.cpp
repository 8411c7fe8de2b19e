/*
 * Copies a template under a parent, then names, places and scales the copy. A missing template is
 * logged in Copy and passed on as null, so both loaders stop before touching the copy, and the
 * typed overloads in the header return null as well.
 */
#include "frame/PrefabMake.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

#include "engine/ui/RectTransform.h"

namespace {
GameObject* Copy(const TemplateRef& obj, Transform* parent) {
    const Template* original = obj.get();
    if (!original) {
        Debug::LogError("There is no template named '" + obj.name() + "'");
        return nullptr;
    }
    return Instantiate(*original, parent);
}
}  // namespace

namespace PrefabMake {

GameObject* LoadInUI(const TemplateRef& obj, Transform* parent, std::optional<glm::vec2> anchPos, bool fillParent) {
    GameObject* copy = Copy(obj, parent);
    if (!copy) return nullptr;
    copy->SetName(obj.name());
    // A copy without a RectTransform skips the placing but is still named and scaled.
    if (RectTransform* rect = RectTransform::Of(copy)) {
        rect->SetAnchoredPosition(anchPos.value_or(glm::vec2(0.0f)));
        if (fillParent) rect->FillParent();
    }
    copy->transform()->SetLocalScale(glm::vec3(1.0f));
    return copy;
}

GameObject* LoadInWorld(const TemplateRef& obj, Transform* parent, glm::vec3 pos) {
    GameObject* copy = Copy(obj, parent);
    if (!copy) return nullptr;
    copy->SetName(obj.name());
    copy->transform()->SetPosition(pos);
    copy->transform()->SetLocalScale(glm::vec3(1.0f));
    return copy;
}

std::string ShortTypeName(const std::type_info& type) {
    int status = 0;
    // __cxa_demangle allocates its result with malloc, so the pointer must release it with free
    // rather than delete.
    std::unique_ptr<char, decltype(&std::free)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                          &std::free);
    std::string name = status == 0 && demangled ? demangled.get() : type.name();
    // Searching from the end drops nested namespaces too: "A::B::Page" becomes "Page".
    if (const size_t colons = name.rfind("::"); colons != std::string::npos) name.erase(0, colons + 2);
    return name;
}

}  // namespace PrefabMake
