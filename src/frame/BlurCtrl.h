// BlurCtrl: the frosted layer that the page/panel framework keeps directly behind the top
// panel. Over the game page it also shows a still snapshot of the screen (BackgroundCtrl).
#pragma once

#include <memory>

#include "engine/Component.h"
#include "engine/Ref.h"

class BackgroundCtrl;
class BasePanel;
class Material;

class BlurCtrl : public Component {
public:
    static inline Ref<BlurCtrl> Ins;
    std::shared_ptr<Material> matBlur;  // "_Size" is the blur's reach in screen pixels
    Ref<BackgroundCtrl> background;      // created on first need

    void Awake() override;
    void Start() override;

    // Shows the blur (and refreshes the snapshot when asked); a frame later it sits directly
    // behind the panel and the panel gets its focus.
    void StickBehind(BasePanel* panelInstance, bool updateBackground);
    void Disable();

    // The blur strength for a screen of `dpi` dots per inch (0: unknown) in a game scene or
    // in the menu.
    static float BlurSize(float dpi, bool inGame);

private:
    Routine PlaceBehind(Ref<BasePanel> panel);
};
