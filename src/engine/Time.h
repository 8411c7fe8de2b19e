// Game time: scaled and unscaled frame deltas, the fixed physics step and the time scale.
#pragma once

#include <cstdint>

class Time {
public:
    // Seconds of scaled time: the frame's delta, or the fixed step inside FixedUpdate.
    static float deltaTime() { return inFixedStep_ ? fixedDeltaTime_ : deltaTime_; }
    static float unscaledDeltaTime() { return unscaledDeltaTime_; }
    static float fixedDeltaTime() { return fixedDeltaTime_; }
    // Scaled seconds since the world started (advances by whole steps inside FixedUpdate).
    static double time() { return inFixedStep_ ? fixedTime_ : time_; }
    static double fixedTime() { return fixedTime_; }
    static double unscaledTime() { return unscaledTime_; }
    static double realtimeSinceStartup() { return unscaledTime_; }
    static uint64_t frameCount() { return frameCount_; }
    static float timeScale() { return timeScale_; }
    static void SetTimeScale(float scale);
    // The longest real frame the game advances by at once, in seconds.
    static float maximumDeltaTime() { return maximumDeltaTime_; }
    static bool inFixedStep() { return inFixedStep_; }

private:
    friend class World;
    static void Reset();

    static inline float deltaTime_ = 0.0f;
    static inline float unscaledDeltaTime_ = 0.0f;
    static inline float fixedDeltaTime_ = 0.02f;
    static inline double time_ = 0.0;
    static inline double fixedTime_ = 0.0;
    static inline double unscaledTime_ = 0.0;
    static inline uint64_t frameCount_ = 0;
    static inline float timeScale_ = 1.0f;
    static inline float maximumDeltaTime_ = 1.0f / 3.0f;
    static inline bool inFixedStep_ = false;
};
