// BackgroundCtrl: a still snapshot of the screen shown under the blur while panels are open
// over the game page. The 3D camera rests meanwhile: the snapshot stands in for the city.
#pragma once

#include <memory>

#include "engine/Component.h"
#include "engine/Ref.h"

class Camera;
class Material;
class UiImage;

class BackgroundCtrl : public Component {
public:
    Ref<UiImage> image;              // shows the snapshot
    std::shared_ptr<Material> mtl;   // the current snapshot's material, on "Unlit/Texture"
    Ref<Camera> camMain;

    void Awake() override;
    // Takes a new snapshot (the last finished frame) and shows it behind everything on the page.
    void UpdateTexture();
    // Hides the snapshot, lets its picture go and wakes the camera.
    void Disable();
};
