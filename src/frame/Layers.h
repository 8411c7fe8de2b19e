// Physics layer numbers and the masks built from them: the one home of every layer the game
// names. Which objects sit on which layer, and which layers meet, is the content's choice
// (the scene frame sets the collision matrix); the numbers are fixed here.
#pragma once

#include <cstdint>

struct LayersInt {
    // The platform's own layers.
    static constexpr int Default = 0;        // anything unnamed; receivers hide here from a nuclear sweep
    static constexpr int TransparentFX = 1;
    static constexpr int IgnoreRaycast = 2;
    static constexpr int Water = 4;
    static constexpr int UI = 5;             // the UI canvas, drawn by the UI camera only
    // The game's layers.
    static constexpr int physicsObj = 6;     // damage receivers: what blasts sweep
    static constexpr int trafficCtrl = 9;    // road traffic's intersection and delay zones
    static constexpr int postPro = 10;
    static constexpr int ground = 11;        // terrain and road surfaces: what the aim ray meets
    static constexpr int airDefence = 12;    // air-defence guns and their missiles
    static constexpr int airCraft = 13;      // flying aircraft and their sections
    static constexpr int airTarget = 14;     // aircraft turbines air defence may aim at
    static constexpr int bombAirToGround = 15;  // falling bombs and meteors
    static constexpr int TriggerCar = 16;    // the trigger ahead of each car that finds the car in front
    static constexpr int railwayCtrl = 17;   // a railway's station-stop and spawner zones: they meet its trains
};

struct LayersBitshift {
    static constexpr int32_t Everything = -1;
    static constexpr int32_t Nothing = 0;
    static constexpr int32_t Default = 1 << LayersInt::Default;
    static constexpr int32_t TransparentFX = 1 << LayersInt::TransparentFX;
    static constexpr int32_t IgnoreRaycast = 1 << LayersInt::IgnoreRaycast;
    static constexpr int32_t Water = 1 << LayersInt::Water;
    static constexpr int32_t UI = 1 << LayersInt::UI;
    static constexpr int32_t physicObj = 1 << LayersInt::physicsObj;
    static constexpr int32_t trafficCtrl = 1 << LayersInt::trafficCtrl;
    static constexpr int32_t postPro = 1 << LayersInt::postPro;
    static constexpr int32_t ground = 1 << LayersInt::ground;
    static constexpr int32_t airDefence = 1 << LayersInt::airDefence;
    static constexpr int32_t airCraft = 1 << LayersInt::airCraft;
    static constexpr int32_t airTarget = 1 << LayersInt::airTarget;
    static constexpr int32_t bombAirToGround = 1 << LayersInt::bombAirToGround;
    static constexpr int32_t TriggerCar = 1 << LayersInt::TriggerCar;
    static constexpr int32_t railwayCtrl = 1 << LayersInt::railwayCtrl;
};
