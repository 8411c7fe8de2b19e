// The command line of the rubble executable.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/QualitySettings.h"
#include "frame/Enums.h"

struct Options {
    bool headless = false;
    bool noRender = false;
    bool mute = false;
    std::string scene;  // empty: the menu
    std::optional<Enums::DifficultLevel> difficulty;
    uint64_t seed = 1;
    bool seedGiven = false;
    double fixedDt = 0.0;  // seconds per frame; 0 = real time
    long frames = -1;      // stop after this many frames; -1 = no limit
    double seconds = -1.0; // stop after this much real (or fixed-step) time
    std::string script;
    std::string dataDir;     // where the preferences store lives
    std::string contentDir;  // where data/ is read from
    int width = 1280;
    int height = 720;
    std::string screenshot;
    std::string dump;
    // The rewarded-ad stand-in: share of loads that get an ad, seconds a load takes.
    float adFill = 1.0f;
    float adDelay = 0.5f;
    bool offline = false;  // report no internet connection
    // The quality table to draw with; none: the one the display's device calls for.
    std::optional<DeviceClass> device;
    // Headless with a script: draw only the frames its screenshots and pictures take.
    bool shotsOnly = false;
};

struct ParsedOptions {
    Options options;
    std::string error;  // empty when the command line is good
    bool help = false;
};

ParsedOptions ParseOptions(const std::vector<std::string>& args);
const char* UsageText();
