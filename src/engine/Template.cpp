/*
 * Keeps templates by name for the life of the process and resolves TemplateRefs against them on
 * first use.
 */
#include "engine/Template.h"

#include <map>
#include <memory>

namespace {
std::map<std::string, std::unique_ptr<Template>, std::less<>>& registry() {
    static std::map<std::string, std::unique_ptr<Template>, std::less<>> templates;
    return templates;
}
}  // namespace

const Template& Templates::Register(std::string name, std::function<void(GameObject& root)> build) {
    auto& slot = registry()[name];
    // An existing Template is overwritten in place, so references and cached pointers already
    // handed out see the new builder.
    if (!slot) slot = std::make_unique<Template>();
    slot->name = std::move(name);
    slot->build = std::move(build);
    return *slot;
}

const Template* Templates::Find(std::string_view name) {
    auto it = registry().find(name);
    return it == registry().end() ? nullptr : it->second.get();
}

std::vector<const Template*> Templates::All() {
    std::vector<const Template*> all;
    for (const auto& [name, t] : registry()) all.push_back(t.get());
    return all;
}

const Template* TemplateRef::get() const {
    // Only a hit is cached: a name not registered yet is looked up again on the next call.
    if (!cached_ && !name_.empty()) cached_ = Templates::Find(name_);
    return cached_;
}
