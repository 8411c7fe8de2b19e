/*
 * Swaps the live camera picture for a captured frame and back, with the camera off as long as the
 * capture is shown.
 */
#include "frame/BackgroundCtrl.h"

#include "engine/GameObject.h"
#include "engine/platform/Display.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/ScreenCapture.h"
#include "engine/ui/UiImage.h"
#include "frame/SceneGameCtrl.h"

void BackgroundCtrl::Awake() {
    if (!image) image = GetComponent<UiImage>();
    if (SceneGameCtrl* scene = SceneGameCtrl::Ins()) camMain = scene->cameraMain;
}

void BackgroundCtrl::UpdateTexture() {
    if (!gameObject()->activeSelf()) gameObject()->SetActive(true);
    // The previous snapshot's picture goes with its material: each snapshot is a whole screen
    // of GPU memory.
    mtl = Material::Create("Unlit/Texture");
    // Without rendering or a finished frame there is nothing to capture, and the material goes
    // without a picture. The capture comes before the camera is switched off below.
    if (Display::renders() && Renderer::frameTexture()) mtl->SetMainTexture(ScreenCapture::CaptureScreenshotAsTexture());
    if (image) image->material = mtl;
    transform()->SetAsFirstSibling();
    if (camMain) camMain->SetEnabled(false);
}

void BackgroundCtrl::Disable() {
    gameObject()->SetActive(false);
    if (camMain) camMain->SetEnabled(true);
    if (image) image->material = nullptr;
    mtl.reset();
}
