// GameLoop: the game from its start to its end, one frame at a time. Start loads the content,
// opens the display, the saves and the first scene; Step runs one frame (events, the script,
// logic and physics, rendering); Finish writes the requested dump and screenshot and closes
// everything. The desktop calls Step in a loop; the browser calls it once per animation frame,
// since a page must hand control back to the browser between frames.
#pragma once

#include <chrono>
#include <memory>
#include <string>

#include "app/FrameStats.h"
#include "app/Options.h"
#include "app/ScriptRunner.h"

class World;

class GameLoop {
public:
    explicit GameLoop(Options options);
    ~GameLoop();
    GameLoop(const GameLoop&) = delete;
    GameLoop& operator=(const GameLoop&) = delete;

    // 0 when the game runs; otherwise the exit code (1 could not start, 2 bad script or scene),
    // with what was opened closed again.
    int Start();
    // One frame; false once the game should end (quit, the frame or time limit, the script's end).
    bool Step();
    // Closes everything; the exit code (0 done, 1 a dump or screenshot failed, the script's code).
    int Finish();

private:
    void CloseAll();

    using Clock = std::chrono::steady_clock;
    Options options_;
    std::unique_ptr<World> world_;
    FrameStats stats_;
    ScriptRunner script_;
    std::string sceneSeen_;
    Clock::time_point last_;
    long frame_ = 0;
    int exitCode_ = 0;
    bool shotsOnly_ = false;  // a long headless script: only the frames its pictures need are drawn
};
