// BasePage: the screen-filling page of a scene (the main menu or the game page). Panels open
// over it; it says how the blur layer behaves when they do.
#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"

class BasePage : public Component {
public:
    static inline Ref<BasePage> Ins;  // the current page
    // When the first panel opens over the page, the blur layer takes a still snapshot of the
    // screen to show behind it (and the 3D camera rests meanwhile).
    bool useStaticBackground = false;
    // Where the blur layer returns among the page's children when the last panel closes; -1
    // switches it off instead.
    int defaultBlurSiblingIndex = -1;

    void Awake() override { Ins = this; }
    // The back key (Escape) while no panel is open over the page.
    virtual void OnBack() {}
};
