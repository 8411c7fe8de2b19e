// DesktopControls: the keyboard and the mouse wheel on a desktop, driving the game page
// through the same handlers as its on-screen controls: WASD move the rig like the left stick,
// Q and E turn it like the right stick, the wheel zooms like the slider, and Space is the fire
// button (held: aim; released: fire). Nothing reacts while a panel is open over the page.
#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"

namespace SpaceGame {
class PageGameCtrl;
}

class DesktopControls : public Component {
public:
    Ref<SpaceGame::PageGameCtrl> page;
    // Seconds of full slider deflection one wheel notch is worth.
    float zoomSecondsPerNotch = 0.2f;

    void Update() override;
    void FixedUpdate() override;

private:
    bool PanelOpen() const;

    bool firing_ = false;
    float zoomLeft_ = 0.0f;  // signed seconds of zoom still to play
};
