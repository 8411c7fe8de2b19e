// NuclearSweep: what the game knows of the running nuclear blast: whether one is running and
// how many seconds its sphere still has to live. The nuclear explosion keeps it current; it sits
// here, with the damage receivers, because they hide from the sweep for that long.
#pragma once

struct NuclearSweep {
    static inline bool isAlive = false;
    static inline float timeToDestroy = 0.0f;  // seconds left of the nuclear sphere that ran last
};
