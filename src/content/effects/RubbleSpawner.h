// RubbleSpawner: what a loose building segment leaves when its health runs out and it goes
// in smoke: 2 to 6 chunks of it, cut from its face by the fracture generator and given its
// thickness, falling free from where they lay in it. They are plain debris, outside the
// damage protocol; the scene's DebrisBudget lets them settle into heaps, rests them and
// clears them away after a while. One per game scene.
#pragma once

#include "engine/Component.h"

class HealthSegmentCtrl;

class RubbleSpawner : public Component {
public:
    // A physics step makes at most this many chunks: a blast that wears down hundreds of
    // segments in one step leaves rubble of the first ones only (the rest leave dust).
    static constexpr int kChunksPerStep = 6;
    static constexpr int kMinChunks = 2, kMaxChunks = 6;

    void Awake() override;
    // The chunks of `segment`, made now.
    void Spawn(const HealthSegmentCtrl& segment);

    // The game scene's rubble: a budget and a spawner under one object.
    static void AddToScene();

private:
    double step_ = -1.0;  // the physics step's time the count below is for
    int madeThisStep_ = 0;
};
