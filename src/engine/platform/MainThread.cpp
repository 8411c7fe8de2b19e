#include "engine/platform/MainThread.h"

#include <mutex>
#include <vector>

#include "engine/Time.h"

namespace {
struct Posted {
    std::function<void()> callback;
    double delay;
    double due = -1.0;  // real seconds; set when a frame first sees the entry
};

std::mutex mutex;
std::vector<Posted> posted;
}  // namespace

void MainThread::Post(std::function<void()> callback, double delaySeconds) {
    std::lock_guard lock(mutex);
    posted.push_back({std::move(callback), delaySeconds > 0.0 ? delaySeconds : 0.0});
}

void MainThread::RunDue() {
    const double now = Time::realtimeSinceStartup();
    std::vector<Posted> due;
    {
        std::lock_guard lock(mutex);
        std::vector<Posted> waiting;
        for (Posted& p : posted) {
            if (p.due < 0.0) p.due = now + p.delay;
            // A millisecond of slack: frame times are summed floats.
            (p.due <= now + 1e-3 ? due : waiting).push_back(std::move(p));
        }
        posted.swap(waiting);
    }
    // Outside the lock: a callback may post again (that runs next frame at the earliest).
    for (Posted& p : due) p.callback();
}

void MainThread::Clear() {
    std::lock_guard lock(mutex);
    posted.clear();
}

size_t MainThread::pendingCount() {
    std::lock_guard lock(mutex);
    return posted.size();
}
