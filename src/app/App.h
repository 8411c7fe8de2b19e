// App: runs the game from a command line: opens the display, loads content, then runs
// frames in a window, headless, or without rendering, under an optional script.
#pragma once

#include "app/Options.h"

// Returns the process exit code: 0 done, 1 could not start, 2 bad script line, 3 failed
// expectation. In the browser it returns 0 at once and the frames run from the page's
// animation frames; the exit code goes to the page when the game ends.
int RunApp(const Options& options);
