/*
 * Reads the calling thread's processor clock, and falls back to the steady wall clock where that
 * is undefined or fails.
 */
#include "engine/CpuTime.h"

#include <time.h>

#include <chrono>

double CpuTime::ThreadMs() {
#ifdef CLOCK_THREAD_CPUTIME_ID
    timespec now{};
    if (clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now) == 0)
        return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) * 1e-6;
#endif
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}
