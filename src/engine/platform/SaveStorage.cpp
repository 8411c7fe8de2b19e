/*
 * Keeps the save folder in step with the browser's IndexedDB; on other platforms Load just calls
 * back and the rest does nothing. Load mounts the folder and starts filling it, and the page
 * answers through RubbleSavesLoaded. Written schedules a copy and Flush starts one now, both
 * through Module.rubbleSaves, so they have no effect before Load has created it.
 */
#include "engine/platform/SaveStorage.h"

#include <utility>

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>

namespace {
std::function<void()>& whenLoaded() {
    static std::function<void()> callback;
    return callback;
}
}  // namespace

// The page's side: the folder mounted over IndexedDB, and the copying back, one copy at a
// time (a write during a copy asks for another after it).
EM_JS(void, RubbleMountSaves, (const char* folder, double syncMs), {
    const path = UTF8ToString(folder);
    FS.mkdirTree(path);
    FS.mount(IDBFS, {}, path);
    const saves = {last : 0, timer : null, busy : false, again : false};
    Module.rubbleSaves = saves;
    saves.sync = function() {
        if (saves.timer) clearTimeout(saves.timer);
        saves.timer = null;
        // However many requests arrive during a copy, they lead to one further copy after it.
        if (saves.busy) {
            saves.again = true;
            return;
        }
        saves.busy = true;
        saves.last = Date.now();
        FS.syncfs(false, function(error) {
            saves.busy = false;
            if (error) console.error("Rubble: the saves could not be stored: " + error);
            if (saves.again) {
                saves.again = false;
                saves.sync();
            }
        });
    };
    saves.soon = function() {
        // A waiting timer or a repeat already asked for covers this write too. Otherwise, with
        // syncMs at 1000 and the last copy begun 300 ms ago, the wait is 700 ms.
        if (saves.timer || saves.busy && saves.again) return;
        saves.timer = setTimeout(saves.sync, Math.max(0, saves.last + syncMs - Date.now()));
    };
    window.addEventListener("pagehide", saves.sync);
    FS.syncfs(true, function(error) {
        if (error) console.error("Rubble: the stored saves could not be read: " + error);
        // Called after an error too, so a failed read does not keep the game from starting.
        Module._RubbleSavesLoaded();
    });
});

extern "C" EMSCRIPTEN_KEEPALIVE void RubbleSavesLoaded() {
    std::function<void()> ready = std::move(whenLoaded());
    // Emptied before the call, so that a Load made from within the callback keeps its own.
    whenLoaded() = nullptr;
    if (ready) ready();
}

void SaveStorage::Load(const std::string& folder, std::function<void()> ready) {
    whenLoaded() = std::move(ready);
    RubbleMountSaves(folder.c_str(), kSyncSeconds * 1000.0);
}

void SaveStorage::Written() {
    EM_ASM({
        if (Module.rubbleSaves) Module.rubbleSaves.soon();
    });
}

void SaveStorage::Flush() {
    EM_ASM({
        if (Module.rubbleSaves) Module.rubbleSaves.sync();
    });
}

#else

void SaveStorage::Load(const std::string&, std::function<void()> ready) { ready(); }
void SaveStorage::Written() {}
void SaveStorage::Flush() {}

#endif
