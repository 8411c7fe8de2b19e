/*
 * Assembles a scene's canvas on an inactive root: the scene component for the requested kind, its
 * links to the shared pages and prefabs, and a black fade image. The root is activated last.
 */
#include "content/scenes/SceneUi.h"

#include "content/ui/UiKit.h"
#include "engine/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "frame/FadeEffect.h"
#include "frame/GameData.h"
#include "frame/UI_SceneGame.h"
#include "frame/UI_SceneMenu.h"
#include "menus/SavesNotice.h"

BaseScene* BuildSceneUi(SceneKind kind, Camera* uiCamera) {
    GameData& data = GameData::Ins();
    GameObject* root = GameObject::Create("Canvas");
    root->SetActive(false);  // wakes with its fields in place
    auto* canvas = root->AddComponent<Canvas>();
    canvas->uiCamera = uiCamera;
    BaseScene* scene = nullptr;
    if (kind == SceneKind::Game) {
        scene = root->AddComponent<UI_SceneGame>();
    } else {
        scene = root->AddComponent<UI_SceneMenu>();
    }
    root->AddComponent<SavesNotice>();
    // These point into the GameData instance rather than copying, so its lists must outlive the
    // scene.
    scene->prefabsShared = &data.sharedPrefabs;
    scene->pages = &data.sharedPages;
    scene->canvas = canvas;
    // Reuses a RectTransform already on the root and adds one only if there is none.
    scene->canvasRect = root->GetComponent<RectTransform>() ? root->GetComponent<RectTransform>()
                                                             : root->AddComponent<RectTransform>();

    UiImage* black = Ui::Image("FadeEffect", root->transform(), Ui::Place::Fill(), glm::vec4(0.0f, 0.0f, 0.0f, 1.0f));
    // The image fills the canvas, so as a raycast target it could catch clicks meant for the
    // pages.
    black->raycastTarget = false;
    black->gameObject()->AddComponent<FadeEffect>()->image = black;
    root->SetActive(true);
    return scene;
}
