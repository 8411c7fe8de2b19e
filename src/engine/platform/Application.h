// Application: the process-level services game code reaches: the frame-rate target, quitting,
// opening addresses, network reachability, what it runs on, and the lifecycle events the
// platform sends (background, foreground, quit).
#pragma once

#include <functional>
#include <string>
#include <string_view>

class World;

enum class NetworkReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };

class Application {
public:
    // What Run needs of the game.
    struct Loop {
        std::function<int()> start;   // 0 when the game runs, otherwise the exit code
        std::function<bool()> step;   // one frame; false once the game should end
        std::function<int()> finish;  // after the last frame: the exit code
        bool realTime = true;         // false: a fixed step, frames need not wait for the display
    };
    // Runs the game: `start` once the save folder is ready, `step` once a frame until it says
    // stop, then `finish`. The desktop does it all here, a window's frames kept to
    // targetFrameRate, and returns the exit code. A page cannot wait inside a call: in the
    // browser the save folder is filled from the page's storage first (SaveStorage), each frame
    // runs from one of the page's animation frames (back to back when not realTime), this
    // returns 0 at once, and the page is told of the first frame and of the exit code.
    static int Run(const std::string& saveFolder, Loop loop);

    // Frames per second the loop aims for; 0 or less means as fast as possible.
    static int targetFrameRate() { return targetFrameRate_; }
    static void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }

    static void Quit() { quitRequested_ = true; }
    static bool quitRequested() { return quitRequested_; }
    static void ResetQuit() { quitRequested_ = false; }

    // Reads the platform's pending events: window and lifecycle events are handled here
    // (background → OnApplicationPause(true), foreground → OnApplicationPause(false), close →
    // quit), touches, mouse and keys go to Input. Returns false once the application should end.
    static bool PumpEvents(World& world);

    // Opens an address in the system's browser or store. Only http:, https: and market:
    // addresses are opened, handed straight to the platform, never to a shell; anything else is
    // refused with a logged error. A run without a window only records the address.
    static bool OpenURL(std::string_view url);
    // The last address OpenURL accepted (empty before), for scripts and tests.
    static const std::string& lastOpenedURL() { return lastOpenedURL_; }

    // Whether the internet can be reached. The desktop cannot tell, so it is a setting
    // (the --offline flag); a device port reports the real state.
    static NetworkReachability internetReachability() { return reachability_; }
    static void SetInternetReachability(NetworkReachability value) { reachability_ = value; }

    // True on the phone or tablet the game is made for, false on a desktop build.
    static bool isMobilePlatform();
    // Tests of device-only behaviour (the back key quitting) stand in for the device.
    static void SimulateMobilePlatform(bool mobile) { simulateMobile_ = mobile; }

private:
    static inline int targetFrameRate_ = 90;
    static inline bool quitRequested_ = false;
    static inline bool simulateMobile_ = false;
    static inline std::string lastOpenedURL_;
    static inline NetworkReachability reachability_ = NetworkReachability::ReachableViaLocalAreaNetwork;
};
