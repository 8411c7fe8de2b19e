// BrowserPage: what the game does with the web page it runs in (the browser build only).
// The page's visibility pauses and resumes the game (the platform's background and foreground:
// rendering stops while the page is hidden, so the pause runs at once, not at the next frame);
// the phone's Back button is the back key, through a history entry that keeps the page from
// being left; the frames run from the page's animation frames; and the page is told of the
// first frame (its loading screen goes) and of the exit code.
#pragma once

#include <functional>

class BrowserPage {
public:
    // Starts following the page (visibility, the Back button).
    static void Open();
    static void Close();
    // Calls `frame` once per animation frame, or back to back when not `realTime`, until it
    // returns false.
    static void RunFrames(bool realTime, std::function<bool()> frame);
    static void GameEnded(int exitCode);
};
