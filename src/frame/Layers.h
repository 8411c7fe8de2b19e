// Physics layer numbers and the masks built from them.
#pragma once

#include <cstdint>

struct LayersInt {
    static constexpr int physicsObj = 6;
    static constexpr int ground = 11;
    static constexpr int airDefence = 12;
    static constexpr int airCraft = 13;
    static constexpr int airTarget = 14;
};

struct LayersBitshift {
    static constexpr int32_t Everything = -1;
    static constexpr int32_t Nothing = 0;
    static constexpr int32_t Default = 1 << 0;
    static constexpr int32_t TransparentFX = 1 << 1;
    static constexpr int32_t IgnoreRaycast = 1 << 2;
    static constexpr int32_t Water = 1 << 4;
    static constexpr int32_t UI = 1 << 5;
    static constexpr int32_t physicObj = 1 << 6;
    static constexpr int32_t trafficCtrl = 1 << 9;
    static constexpr int32_t postPro = 1 << 10;
    static constexpr int32_t ground = 1 << 11;
    static constexpr int32_t airDefence = 1 << 12;
    static constexpr int32_t airCraft = 1 << 13;
    static constexpr int32_t airTarget = 1 << 14;
    static constexpr int32_t bombAirToGround = 1 << 15;
    static constexpr int32_t TriggerCar = 1 << 16;
};
