// FrameStats: how long frames take, for the state dump and the benchmarks.
#pragma once

#include <deque>
#include <vector>

class FrameStats {
public:
    struct Sample {
        double frameMs;    // logic + physics + render of one frame
        double physicsMs;  // the fixed steps' simulation and events
        double renderMs;
        double realTime;   // unscaled seconds when the frame ended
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
    // Percentiles since the last Restart, in milliseconds.
    double framePercentile(double p) const;
    double physicsPercentile(double p) const;

private:
    static double Percentile(std::vector<double> values, double p);
    std::deque<Sample> lastSecond_;
    std::vector<double> frames_;
    std::vector<double> physics_;
};
