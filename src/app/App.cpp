/*
 * Wires one game loop's start, step and finish into the platform's runner as callbacks.
 */
#include "app/App.h"

#include <memory>

#include "app/GameLoop.h"
#include "engine/Preferences.h"
#include "engine/platform/Application.h"

int RunApp(const Options& options) {
    // Each callback holds a share, so the loop outlives this call in the browser, where frames run
    // later.
    auto game = std::make_shared<GameLoop>(options);
    return Application::Run(Preferences::FolderFor(options.dataDir),
                            {[game] { return game->Start(); }, [game] { return game->Step(); },
                             [game] { return game->Finish(); }, options.fixedDt <= 0.0});
}
