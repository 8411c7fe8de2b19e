/*
 * Maps scene names to builder functions and hands load requests to the current World; no builder
 * is run here.
 */
#include "engine/Scenes.h"

#include <map>

#include "engine/World.h"

namespace {
// Built on the first call, so a Register from another file's static initializer finds the map
// ready.
std::map<std::string, std::function<void()>, std::less<>>& registry() {
    static std::map<std::string, std::function<void()>, std::less<>> scenes;
    return scenes;
}
}  // namespace

void Scenes::Register(std::string name, std::function<void()> build) { registry()[std::move(name)] = std::move(build); }

const std::function<void()>* Scenes::Find(std::string_view name) {
    auto it = registry().find(name);
    // Map nodes do not move, so the pointer outlives later registrations; registering the same
    // name again replaces the builder it points to.
    return it == registry().end() ? nullptr : &it->second;
}

std::vector<std::string> Scenes::Names() {
    std::vector<std::string> names;
    for (const auto& [name, build] : registry()) names.push_back(name);
    return names;
}

void SceneManager::LoadScene(const std::string& name) { World::Current().LoadScene(name); }

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name) {
    auto load = std::make_shared<AsyncOperation>();
    load->scene_ = name;
    // The queue and the caller refer to the same operation, which lets the caller hold activation
    // back.
    World::Current().loads_.push_back(load);
    return load;
}

const std::string& SceneManager::ActiveSceneName() { return World::Current().sceneName(); }
