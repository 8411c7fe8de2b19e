/*
 * Copies one row of a preset table into the static switches, with the device class choosing the
 * table and the level choosing the row. Antialiasing, mip limit and vsync go through their
 * setters, which round or clamp the value, and the last two also pass it on to Texture and
 * Display.
 */
#include "engine/render/QualitySettings.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

#include "engine/Log.h"
#include "engine/platform/Display.h"
#include "engine/render/Texture.h"

namespace {
struct Level {
    const char* name;
    LightShadows shadows;
    int shadowResolution;
    float shadowDistance;
    int antiAliasing;
    int textureLimit;
    int particleBudget;
};

// The row position is the level number, so rows must stay in order and match the names in the
// desktop table.
const Level kHandheld[QualitySettings::kLevelCount] = {
    {"Fastest", LightShadows::None, 1024, 60.0f, 0, 1, 6000},
    {"Fast", LightShadows::None, 1024, 60.0f, 0, 0, 8000},
    {"Simple", LightShadows::Hard, 1024, 60.0f, 0, 0, 10000},
    {"Good", LightShadows::Hard, 2048, 100.0f, 2, 0, 15000},
    {"Beautiful", LightShadows::Soft, 2048, 150.0f, 4, 0, 20000},
    {"Fantastic", LightShadows::Soft, 4096, 200.0f, 4, 0, 30000},
};

const Level kDesktop[QualitySettings::kLevelCount] = {
    {"Fastest", LightShadows::Soft, 2048, 150.0f, 0, 0, 10000},
    {"Fast", LightShadows::Soft, 2048, 150.0f, 2, 0, 12000},
    {"Simple", LightShadows::Soft, 2048, 200.0f, 4, 0, 15000},
    {"Good", LightShadows::Soft, 4096, 200.0f, 4, 0, 20000},
    {"Beautiful", LightShadows::Soft, 4096, 250.0f, 8, 0, 25000},
    {"Fantastic", LightShadows::Soft, 4096, 300.0f, 8, 0, 30000},
};

const Level* Table(DeviceClass device) { return device == DeviceClass::Desktop ? kDesktop : kHandheld; }
}  // namespace

void QualitySettings::SetQualityLevel(int index, bool /*applyExpensiveChanges*/) {
    // A bad index is logged and leaves the current level and its switches untouched.
    if (index < 0 || index >= kLevelCount) {
        Debug::LogError("Quality level " + std::to_string(index) + " does not exist (0.." + std::to_string(kLevelCount - 1) + ")");
        return;
    }
    const Level& l = Table(deviceClass_)[index];
    level_ = index;
    shadows_ = l.shadows;
    shadowResolution_ = l.shadowResolution;
    shadowDistance_ = l.shadowDistance;
    SetAntiAliasing(l.antiAliasing);
    SetMasterTextureLimit(l.textureLimit);
    particleBudget_ = l.particleBudget;
    // Applying a level turns vsync off, so a caller that wants it must ask again afterwards.
    SetVSyncCount(0);
}

std::string QualitySettings::LevelName(int index) {
    // Both tables use the same names, so reading the handheld one is right for either device
    // class.
    return index >= 0 && index < kLevelCount ? kHandheld[index].name : "";
}

void QualitySettings::SetDeviceClass(DeviceClass device) {
    deviceClass_ = device;
    // Reapplying the level overwrites switches that were changed one by one since.
    SetQualityLevel(level_);
}

DeviceClass QualitySettings::DetectDeviceClass() {
    if (!Display::hasContext() || Display::softwareRenderer()) return DeviceClass::Handheld;
    for (const char* handheld : {"Android", "iOS", "Emscripten"})
        if (!std::strcmp(SDL_GetPlatform(), handheld)) return DeviceClass::Handheld;
    return DeviceClass::Desktop;
}

void QualitySettings::SetVSyncCount(int count) {
    vSyncCount_ = std::clamp(count, 0, 1);
    Display::SetVSync(vSyncCount_ > 0);
}

void QualitySettings::SetAntiAliasing(int samples) {
    // Rounds down to a supported count: 6 becomes 4, and 1 becomes 0.
    antiAliasing_ = samples >= 8 ? 8 : samples >= 4 ? 4 : samples >= 2 ? 2 : 0;
}

void QualitySettings::SetMasterTextureLimit(int levels) {
    textureLimit_ = std::clamp(levels, 0, 4);
    Texture::SetMipLimit(textureLimit_);
}

void QualitySettings::SetShadowResolution(int pixels) {
    // Rounds up to a power of two between 256 and 4096: 1500 becomes 2048, and 9000 stops at 4096.
    int size = 256;
    while (size < pixels && size < 4096) size *= 2;
    shadowResolution_ = size;
}
