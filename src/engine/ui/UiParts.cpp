/*
 * One table for the whole program maps an object to its UI parts, as plain pointers it does not
 * own. The first Add for an object creates its entry, and Remove erases the entry with its last
 * part, so Of returns null again.
 */
#include "engine/ui/UiParts.h"

#include <algorithm>
#include <unordered_map>

namespace {
std::unordered_map<const GameObject*, UiParts>& table() {
    static std::unordered_map<const GameObject*, UiParts> parts;
    return parts;
}
}  // namespace

const UiParts* UiParts::Of(const GameObject* object) {
    auto it = table().find(object);
    return it == table().end() ? nullptr : &it->second;
}

void UiParts::Add(const GameObject* object, RectTransform* rect) { table()[object].rect = rect; }
void UiParts::Add(const GameObject* object, Graphic* graphic) { table()[object].graphics.push_back(graphic); }
void UiParts::Add(const GameObject* object, RectMask* mask) { table()[object].mask = mask; }
void UiParts::Add(const GameObject* object, Canvas* canvas) { table()[object].canvas = canvas; }
void UiParts::Add(const GameObject* object, UiModel* model) { table()[object].model = model; }

void UiParts::Remove(const GameObject* object, const void* part) {
    auto it = table().find(object);
    if (it == table().end()) return;
    UiParts& p = it->second;
    // A slot is cleared only if it still holds this part, so removing one that a later Add
    // replaced leaves the newer one.
    if (p.rect == part) p.rect = nullptr;
    if (p.mask == part) p.mask = nullptr;
    if (p.canvas == part) p.canvas = nullptr;
    if (p.model == part) p.model = nullptr;
    std::erase_if(p.graphics, [&](const Graphic* g) { return g == part; });
    // Erasing ends the life of any pointer Of returned for this object.
    if (!p.rect && !p.mask && !p.canvas && !p.model && p.graphics.empty()) table().erase(it);
}
