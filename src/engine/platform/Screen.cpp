/*
 * Reads the screen's size and density from Display and passes the orientation and sleep settings
 * on to SDL. SetOrientation and SetAutorotate store their values and then rebuild the one hint
 * from everything stored, so they can be called in either order.
 */
#include "engine/platform/Screen.h"

#include <string>

#include <SDL.h>

#include "engine/platform/Display.h"

int Screen::width() { return Display::width(); }
int Screen::height() { return Display::height(); }
float Screen::dpi() { return Display::dpi(); }

void Screen::SetOrientation(ScreenOrientation orientation) {
    orientation_ = orientation;
    ApplyOrientationHint();
}

void Screen::SetAutorotate(bool portrait, bool portraitUpsideDown, bool landscapeLeft, bool landscapeRight) {
    allowPortrait_ = portrait;
    allowPortraitUpsideDown_ = portraitUpsideDown;
    allowLandscapeLeft_ = landscapeLeft;
    allowLandscapeRight_ = landscapeRight;
    ApplyOrientationHint();
}

void Screen::ApplyOrientationHint() {
    // SDL reads the hint when the window is created or re-created (on a device); on the desktop
    // it does nothing, which is right: the window's shape is the user's.
    std::string allowed;
    // Puts a space between names but not before the first: both landscapes give "LandscapeLeft
    // LandscapeRight".
    auto add = [&](bool on, const char* name) {
        if (!on) return;
        if (!allowed.empty()) allowed += ' ';
        allowed += name;
    };
    switch (orientation_) {
        case ScreenOrientation::Portrait: add(true, "Portrait"); break;
        case ScreenOrientation::PortraitUpsideDown: add(true, "PortraitUpsideDown"); break;
        case ScreenOrientation::LandscapeLeft: add(true, "LandscapeLeft"); break;
        case ScreenOrientation::LandscapeRight: add(true, "LandscapeRight"); break;
        // The allow flags count only here; a fixed orientation leaves them stored for a later
        // switch to AutoRotation.
        case ScreenOrientation::AutoRotation:
            add(allowPortrait_, "Portrait");
            add(allowPortraitUpsideDown_, "PortraitUpsideDown");
            add(allowLandscapeLeft_, "LandscapeLeft");
            add(allowLandscapeRight_, "LandscapeRight");
            break;
    }
    SDL_SetHint(SDL_HINT_ORIENTATIONS, allowed.c_str());
}

void Screen::SetSleepTimeout(int seconds) {
    sleepTimeout_ = seconds;
    // Any value but kNeverSleep, kSystemSetting included, leaves the timing to the system: the
    // number is kept for sleepTimeout() but not given to SDL.
    if (seconds == kNeverSleep) {
        SDL_DisableScreenSaver();
    } else {
        SDL_EnableScreenSaver();
    }
}
