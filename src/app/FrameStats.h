// FrameStats: how long frames take and how busy they are, for the state dump and the benchmarks.
#pragma once

#include <deque>

#include "engine/TimeHistogram.h"

class FrameStats {
public:
    struct Sample {
        double frameMs;    // logic + physics + render of one frame
        double physicsMs;  // the fixed steps' simulation and events
        double renderMs;
        double realTime;   // unscaled seconds when the frame ended
        int awakeBodies = 0;
        int liveParticles = 0;
        int drawCalls = 0;
    };
    void Add(const Sample& sample);
    // Forgets the history, for example when a new scene starts.
    void Restart();

    // Frames per second over the last second.
    double fps() const;
    // Means over the last second, in milliseconds.
    double meanLogicMs() const;
    double meanPhysicsMs() const;
    double meanRenderMs() const;
    // Since the last Restart: the frame time percentile (p in 0..100) and the longest frame, in
    // milliseconds, and the most awake bodies, live particles and draw calls any one frame had.
    double framePercentile(double p) const { return frames_.Percentile(p / 100.0); }
    double frameWorstMs() const { return frames_.max(); }
    int awakePeak() const { return awakePeak_; }
    int particlesPeak() const { return particlesPeak_; }
    int drawCallsPeak() const { return drawCallsPeak_; }

private:
    std::deque<Sample> lastSecond_;
    TimeHistogram frames_;
    int awakePeak_ = 0;
    int particlesPeak_ = 0;
    int drawCallsPeak_ = 0;
};
