// MainThread: callbacks handed to the main thread. Platform services (the ad service) post
// their events here from whatever thread reports them; they run at the start of a frame, in
// the order they were posted, so game code never sees them concurrently.
#pragma once

#include <cstddef>
#include <functional>

class MainThread {
public:
    // Runs `callback` at the start of the first frame after this call, or, with a delay, at
    // the start of the first frame at least `delaySeconds` of real time after that one.
    static void Post(std::function<void()> callback, double delaySeconds = 0.0);
    // Runs what is due. World::Frame calls it once a frame.
    static void RunDue();
    // Drops everything waiting (a new World starts clean).
    static void Clear();
    static size_t pendingCount();
};
