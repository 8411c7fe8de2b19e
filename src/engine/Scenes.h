// Scenes: named builders ("Menu" and one per city) and the scene manager that swaps them.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class Scenes {
public:
    static void Register(std::string name, std::function<void()> build);
    static const std::function<void()>* Find(std::string_view name);
    static std::vector<std::string> Names();
};

// An asynchronous scene load. Progress climbs to 0.9 while the scene "loads"; with
// allowSceneActivation set (the default) the scene is then swapped in at the end of a frame,
// progress becomes 1 and isDone true.
class AsyncOperation {
public:
    float progress() const { return progress_; }
    bool isDone() const { return done_; }
    bool allowSceneActivation = true;
    const std::string& sceneName() const { return scene_; }

private:
    friend class SceneManager;
    friend class World;
    std::string scene_;
    float progress_ = 0.0f;
    bool done_ = false;
};

class SceneManager {
public:
    // Swaps the scene at the end of the current frame.
    static void LoadScene(const std::string& name);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
    static const std::string& ActiveSceneName();
};
