#include "content/scenes/MenuScene.h"

#include "content/scenes/SceneUi.h"
#include "engine/GameObject.h"
#include "engine/Scenes.h"
#include "engine/render/Camera.h"
#include "frame/AudioCtrl.h"

void RegisterMenuScene() {
    Scenes::Register("Menu", [] {
        // The menu draws no world: its one camera clears the screen and carries the canvas.
        GameObject* cameraObject = GameObject::Create("UI Camera");
        auto* camera = cameraObject->AddComponent<Camera>();
        camera->clearFlags = CameraClearFlags::SolidColor;
        camera->backgroundColor = glm::vec4(0.05f, 0.06f, 0.1f, 1.0f);
        camera->cullingMask = 0;
        GameObject::Create("AudioCtrl")->AddComponent<AudioCtrl>();
        BuildSceneUi(SceneKind::Menu, camera);
    });
}
