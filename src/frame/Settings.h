// Process-wide game settings.
#pragma once

#include "frame/Enums.h"

struct Settings {
    // Difficulty of the current game; lives only for the process.
    static inline Enums::DifficultLevel difficulLevel = Enums::DifficultLevel::Sandbox;
    // Whether the game may ask the player to rate it. A scripted run turns it off (the question
    // pauses the game and would stall the script) unless the script asks for it.
    static inline bool askForRating = true;
};
