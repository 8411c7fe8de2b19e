// Content: registers everything the game is made of (templates, scenes, sprites bound into the
// data assets, script commands and state keys). Called once after the data is loaded.
#pragma once

namespace Content {
void RegisterAll();
}
