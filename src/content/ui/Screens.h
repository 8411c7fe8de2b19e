// Screens: the templates of every page and panel, registered with the engine and bound into
// the data assets that name them (SharedPages, SharedPrefabs and the two scenes' Prefabs).
#pragma once

namespace Screens {
// The blur layer, the snapshot background, the loading panel, the map, message and rate-us
// panels.
void RegisterShared();
// The game page (joysticks, zoom, fire, weapon shop, balance) and the pause panel.
void RegisterGame();
// The ad controller, the add-coins and try-it offer and the lucky box.
void RegisterOffers();
// The main-menu page, its backdrop, the privacy-policy and withdraw-consent panels.
void RegisterMenu();
}  // namespace Screens
