// Screens: the templates of every page and panel, registered with the engine and bound into
// the data assets that name them (SharedPages, SharedPrefabs and the two scenes' Prefabs).
#pragma once

namespace Screens {
// The blur layer, the snapshot background, the loading panel, the map, message and rate-us
// panels.
void RegisterShared();
// The game page (joysticks, zoom, fire, weapon shop, balance) and the pause panel.
void RegisterGame();
// The main-menu page, its backdrop and the privacy-policy panel.
void RegisterMenu();
}  // namespace Screens
