// Process-wide game settings.
#pragma once

#include "frame/Enums.h"

struct Settings {
    // Difficulty of the current game; lives only for the process.
    static inline Enums::DifficultLevel difficulLevel = Enums::DifficultLevel::Sandbox;
};
