#include "app/FrameStats.h"

#include <algorithm>
#include <cmath>

void FrameStats::Add(const Sample& sample) {
    lastSecond_.push_back(sample);
    while (!lastSecond_.empty() && lastSecond_.front().realTime < sample.realTime - 1.0) lastSecond_.pop_front();
    frames_.push_back(sample.frameMs);
    physics_.push_back(sample.physicsMs);
}

void FrameStats::Restart() {
    lastSecond_.clear();
    frames_.clear();
    physics_.clear();
}

double FrameStats::fps() const {
    if (lastSecond_.size() < 2) return 0.0;
    const double span = lastSecond_.back().realTime - lastSecond_.front().realTime;
    return span > 0.0 ? static_cast<double>(lastSecond_.size() - 1) / span : 0.0;
}

double FrameStats::meanLogicMs() const {
    if (lastSecond_.empty()) return 0.0;
    double sum = 0.0;
    for (const Sample& s : lastSecond_) sum += s.frameMs - s.physicsMs - s.renderMs;
    return sum / static_cast<double>(lastSecond_.size());
}

double FrameStats::meanPhysicsMs() const {
    if (lastSecond_.empty()) return 0.0;
    double sum = 0.0;
    for (const Sample& s : lastSecond_) sum += s.physicsMs;
    return sum / static_cast<double>(lastSecond_.size());
}

double FrameStats::meanRenderMs() const {
    if (lastSecond_.empty()) return 0.0;
    double sum = 0.0;
    for (const Sample& s : lastSecond_) sum += s.renderMs;
    return sum / static_cast<double>(lastSecond_.size());
}

double FrameStats::Percentile(std::vector<double> values, double p) {
    if (values.empty()) return 0.0;
    const size_t rank = static_cast<size_t>(std::ceil(p / 100.0 * static_cast<double>(values.size()))) - 1;
    const size_t index = std::min(rank, values.size() - 1);
    std::nth_element(values.begin(), values.begin() + static_cast<long>(index), values.end());
    return values[index];
}

double FrameStats::framePercentile(double p) const { return Percentile(frames_, p); }
double FrameStats::physicsPercentile(double p) const { return Percentile(physics_, p); }
