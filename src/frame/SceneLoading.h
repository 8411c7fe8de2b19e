// SceneLoading: the loading panel. It starts the asynchronous load of a scene and shows its
// progress as a bar and a percentage until the new scene replaces everything.
#pragma once

#include <string>

#include "engine/Ref.h"
#include "frame/BasePanel.h"

class RectTransform;
class Text;

class SceneLoading : public BasePanel {
public:
    Ref<Text> textProgress;
    Ref<RectTransform> loadBar;
    float barMaxWidth = 0.0f;  // canvas units
    std::string scene;

    void Init(const std::string& sceneToLoad);

    // The label for a load progress: the platform reports at most 0.9 until the scene is
    // swapped in, so 0.9 reads "100%".
    static std::string ProgressLabel(float progress);

private:
    Routine Loading();
};
