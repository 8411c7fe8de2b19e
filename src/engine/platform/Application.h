// Application: the process-level services game code reaches: the frame-rate target, quitting,
// and the lifecycle events the platform sends (background, foreground, quit).
#pragma once

class World;

class Application {
public:
    // Frames per second the loop aims for; 0 or less means as fast as possible.
    static int targetFrameRate() { return targetFrameRate_; }
    static void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }

    static void Quit() { quitRequested_ = true; }
    static bool quitRequested() { return quitRequested_; }
    static void ResetQuit() { quitRequested_ = false; }

    // Reads the platform's pending events: window and lifecycle events are handled here
    // (background → OnApplicationPause(true), foreground → OnApplicationPause(false), close →
    // quit). Returns false once the application should end.
    static bool PumpEvents(World& world);

private:
    static inline int targetFrameRate_ = 90;
    static inline bool quitRequested_ = false;
};
