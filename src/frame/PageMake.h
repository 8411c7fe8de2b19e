// PageMake: a page copied from its template the way scenes open pages: named after the
// page's class, covering the screen, under the fade layer.
#pragma once

#include "frame/BasePage.h"
#include "frame/PrefabMake.h"

namespace PageMake {
// A copy of the page template under `parent`, named after the page's class, covering the
// screen; the fade layer is then moved on top of its siblings so that it covers the page.
BasePage* LoadPage(const TemplateRef& obj, Transform* parent);

template <typename T>
T* Load(const TemplateRef& obj, Transform* parent) {
    BasePage* page = LoadPage(obj, parent);
    T* typed = dynamic_cast<T*>(page);
    if (page && !typed) {
        Debug::LogError("The page template '" + obj.name() + "' is not a " + typeid(T).name());
        Destroy(page->gameObject());
    }
    return typed;
}
}  // namespace PageMake
