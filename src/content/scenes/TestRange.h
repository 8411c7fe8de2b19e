// TestRange: a flat practice ground with a few crates and concrete blocks, built on the game
// scene frame. Tests and screenshots use it; it is not offered on the map.
#pragma once

void RegisterTestRange();
