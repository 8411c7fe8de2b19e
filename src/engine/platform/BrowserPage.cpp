#include "engine/platform/BrowserPage.h"

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>
#include <emscripten/html5.h>

#include <utility>

#include "engine/World.h"
#include "engine/input/Input.h"
#include "engine/platform/SaveStorage.h"

namespace {
bool following = false;  // between Open and Close
bool firstFrameTold = false;
std::function<bool()> frameCallback;

void RunOneFrame() {
    if (!frameCallback()) {
        emscripten_cancel_main_loop();
        frameCallback = nullptr;
        return;
    }
    if (!firstFrameTold) {
        firstFrameTold = true;
        EM_ASM({
            if (Module.onFirstFrame) Module.onFirstFrame();
        });
    }
}
}  // namespace

// The Back button leaves the entry pushed here; it is pushed again at once, so that the next
// press comes back to the game too.
EM_JS(void, RubbleFollowPage, (), {
    history.pushState({rubble : true}, "");
    Module.rubblePage = {
        visibility : function() { Module._RubblePageVisible(document.visibilityState == "visible" ? 1 : 0); },
        back : function() {
            history.pushState({rubble : true}, "");
            Module._RubbleBackButton();
        }
    };
    document.addEventListener("visibilitychange", Module.rubblePage.visibility);
    window.addEventListener("popstate", Module.rubblePage.back);
});

EM_JS(void, RubbleLeavePage, (), {
    if (!Module.rubblePage) return;
    document.removeEventListener("visibilitychange", Module.rubblePage.visibility);
    window.removeEventListener("popstate", Module.rubblePage.back);
    Module.rubblePage = null;
});

extern "C" EMSCRIPTEN_KEEPALIVE void RubblePageVisible(int visible) {
    if (!following) return;
    World::Current().SendApplicationPause(visible == 0);
    // What the pause saved (mined stars) must not wait for a timer a hidden page may not run.
    if (!visible) SaveStorage::Flush();
}

extern "C" EMSCRIPTEN_KEEPALIVE void RubbleBackButton() {
    if (!following) return;
    Input::QueueKey(KeyCode::Escape, true);
    Input::QueueKey(KeyCode::Escape, false);
}

void BrowserPage::Open() {
    following = true;
    RubbleFollowPage();
}

void BrowserPage::Close() {
    following = false;
    RubbleLeavePage();
}

void BrowserPage::RunFrames(bool realTime, std::function<bool()> frame) {
    frameCallback = std::move(frame);
    emscripten_set_main_loop(RunOneFrame, 0, false);
    if (!realTime) emscripten_set_main_loop_timing(EM_TIMING_SETIMMEDIATE, 0);
}

void BrowserPage::GameEnded(int exitCode) {
    EM_ASM({
        if (Module.onGameEnd) Module.onGameEnd($0);
    }, exitCode);
}

#endif
