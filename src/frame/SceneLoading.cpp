/*
 * Init starts a coroutine that loads the scene and refreshes the bar and label once a frame until
 * the load is done.
 */
#include "frame/SceneLoading.h"

#include <cmath>

#include "engine/Scenes.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

void SceneLoading::Init(const std::string& sceneToLoad) {
    barMaxWidth = 768.0f;
    scene = sceneToLoad;
    // The coroutine reads both fields, so they are set first.
    StartCoroutine(Loading());
}

std::string SceneLoading::ProgressLabel(float progress) {
    // A progress of 0.45 gives 0.45 / 0.9 * 100 = 50, shown as "50%".
    return std::to_string(std::lround(progress / 0.9f * 100.0f)) + "%";
}

Routine SceneLoading::Loading() {
    const auto load = SceneManager::LoadSceneAsync(scene);
    while (!load->isDone()) {
        const float p = load->progress() / 0.9f;
        if (loadBar) loadBar->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, p * barMaxWidth);
        if (textProgress) textProgress->text = ProgressLabel(load->progress());
        co_await NextFrame();
    }
}
