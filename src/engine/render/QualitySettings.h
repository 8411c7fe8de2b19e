// QualitySettings: the renderer's quality levels 0..5 and the single switches they set. A
// level sets shadows, shadow map size and distance, MSAA, the texture mip limit, the particle
// budget and vsync all at once; each switch can then be changed on its own. Everything takes
// effect from the next frame (applyExpensiveChanges is accepted for callers that pass it; no
// change here needs a new window). The frame-rate target is Application::SetTargetFrameRate.
// Until a level is applied the process runs level 0 with full-resolution textures.
//
// The levels come in two tables, one per class of device. Handheld (phones, tablets, the
// browser, and GL drawn on the CPU) keeps the low levels cheap:
//
//   level            shadows  map   distance  MSAA  mip limit  particles
//   0 Fastest        off      -     -         off   1          6000
//   1 Fast           off      -     -         off   0          8000
//   2 Simple         hard     1024  60        off   0          10000
//   3 Good           hard     2048  100       2x    0          15000
//   4 Beautiful      soft     2048  150       4x    0          20000
//   5 Fantastic      soft     4096  200       4x    0          30000
//
// Desktop (a GPU in a desktop or laptop) starts where a phone's good levels are, so that the
// game's low level, the one every city applies, still shows the sun's shadows there:
//
//   0 Fastest        soft     2048  150       off   0          10000
//   1 Fast           soft     2048  150       2x    0          12000
//   2 Simple         soft     2048  200       4x    0          15000
//   3 Good           soft     4096  200       4x    0          20000
//   4 Beautiful      soft     4096  250       8x    0          25000
//   5 Fantastic      soft     4096  300       8x    0          30000
#pragma once

#include <string>

#include "engine/render/Light.h"

enum class DeviceClass { Handheld, Desktop };

class QualitySettings {
public:
    static constexpr int kLevelCount = 6;

    static int GetQualityLevel() { return level_; }
    static void SetQualityLevel(int index, bool applyExpensiveChanges = true);
    static std::string LevelName(int index);

    // Which table the levels come from; changing it applies the current level again.
    static DeviceClass deviceClass() { return deviceClass_; }
    static void SetDeviceClass(DeviceClass device);
    // The class of the device the display runs on: handheld on phones and in the browser, and
    // when GL draws on the CPU; desktop otherwise. Handheld before a display is open.
    static DeviceClass DetectDeviceClass();

    static int vSyncCount() { return vSyncCount_; }
    static void SetVSyncCount(int count);  // 0 = off, 1 = every vertical blank
    static int antiAliasing() { return antiAliasing_; }
    static void SetAntiAliasing(int samples);  // 0 (off), 2, 4 or 8
    // Mip levels dropped from every mip-mapped texture (0 = full resolution).
    static int masterTextureLimit() { return textureLimit_; }
    static void SetMasterTextureLimit(int levels);
    static LightShadows shadows() { return shadows_; }
    static void SetShadows(LightShadows shadows) { shadows_ = shadows; }
    static int shadowResolution() { return shadowResolution_; }
    static void SetShadowResolution(int pixels);
    static float shadowDistance() { return shadowDistance_; }
    static void SetShadowDistance(float worldUnits) { shadowDistance_ = worldUnits > 1.0f ? worldUnits : 1.0f; }
    // Live particles the whole process may hold; emitters pause when it is reached.
    static int particleBudget() { return particleBudget_; }
    static void SetParticleBudget(int particles) { particleBudget_ = particles > 0 ? particles : 0; }

private:
    static inline DeviceClass deviceClass_ = DeviceClass::Handheld;
    static inline int level_ = 0;
    static inline int vSyncCount_ = 0;
    static inline int antiAliasing_ = 0;
    static inline int textureLimit_ = 0;
    static inline LightShadows shadows_ = LightShadows::None;
    static inline int shadowResolution_ = 1024;
    static inline float shadowDistance_ = 60.0f;
    static inline int particleBudget_ = 6000;
};
