// Screen: the size and density of the screen the game draws to, its orientation and whether
// it may go to sleep. Sizes are drawable pixels (the window's, the offscreen surface's, or the
// --size given to a run without rendering).
#pragma once

enum class ScreenOrientation { Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight, AutoRotation };

class Screen {
public:
    static int width();
    static int height();
    // Dots per inch, 0 when the platform does not say.
    static float dpi();

    // The orientation asked for last. AutoRotation turns between the orientations allowed below.
    static ScreenOrientation orientation() { return orientation_; }
    static void SetOrientation(ScreenOrientation orientation);
    static void SetAutorotate(bool portrait, bool portraitUpsideDown, bool landscapeLeft, bool landscapeRight);

    // Seconds of inactivity before the screen dims; kNeverSleep keeps it on.
    static constexpr int kNeverSleep = -1;
    static constexpr int kSystemSetting = -2;
    static int sleepTimeout() { return sleepTimeout_; }
    static void SetSleepTimeout(int seconds);

private:
    static void ApplyOrientationHint();

    static inline ScreenOrientation orientation_ = ScreenOrientation::LandscapeLeft;
    static inline bool allowPortrait_ = false, allowPortraitUpsideDown_ = false;
    static inline bool allowLandscapeLeft_ = true, allowLandscapeRight_ = true;
    static inline int sleepTimeout_ = kSystemSetting;
};
