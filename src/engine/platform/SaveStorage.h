// SaveStorage: keeps the save folder's files from one run to the next. On the desktop they
// are files on disk and there is nothing to do. In the browser the folder lives in memory,
// over the page's own storage (IndexedDB): Load fills it before the game starts, and what
// changed is copied back at most once a second after a write, and at once when the page is
// hidden or closed. A tab closed within that second can lose the last second's changes.
#pragma once

#include <functional>
#include <string>

class SaveStorage {
public:
    // Makes `folder` last and fills it from what was stored; calls `ready` once it is (at once
    // on the desktop, when the browser's storage has answered in the browser).
    static void Load(const std::string& folder, std::function<void()> ready);
    // Files in the folder changed: they are stored within a second.
    static void Written();
    // Stores the folder now (the page is being hidden or closed).
    static void Flush();

    static constexpr double kSyncSeconds = 1.0;
};
