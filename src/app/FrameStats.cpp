/*
 * Keeps two views of what frames cost: a sliding window of the last second for the rate and the
 * means, and a histogram with peaks that build up until Restart. Add feeds both, and the queries
 * only read them.
 */
#include "app/FrameStats.h"

#include <algorithm>

void FrameStats::Add(const Sample& sample) {
    // Pushed before the trim, which therefore stops at this sample at the latest and leaves the
    // window non-empty.
    lastSecond_.push_back(sample);
    while (!lastSecond_.empty() && lastSecond_.front().realTime < sample.realTime - 1.0) lastSecond_.pop_front();
    frames_.Add(sample.frameMs);
    awakePeak_ = std::max(awakePeak_, sample.awakeBodies);
    particlesPeak_ = std::max(particlesPeak_, sample.liveParticles);
    drawCallsPeak_ = std::max(drawCallsPeak_, sample.drawCalls);
}

void FrameStats::Restart() {
    lastSecond_.clear();
    frames_.Clear();
    awakePeak_ = particlesPeak_ = drawCallsPeak_ = 0;
}

double FrameStats::fps() const {
    if (lastSecond_.size() < 2) return 0.0;
    const double span = lastSecond_.back().realTime - lastSecond_.front().realTime;
    // Samples bound one interval fewer than their count: 61 samples over 1.0 s give 60.
    return span > 0.0 ? static_cast<double>(lastSecond_.size() - 1) / span : 0.0;
}

namespace {
template <typename Part>
double MeanOver(const std::deque<FrameStats::Sample>& samples, Part part) {
    if (samples.empty()) return 0.0;
    double sum = 0.0;
    for (const FrameStats::Sample& s : samples) sum += part(s);
    return sum / static_cast<double>(samples.size());
}
}  // namespace

double FrameStats::meanLogicMs() const {
    // Logic is the remainder, so ending the frame and presenting it count here too.
    return MeanOver(lastSecond_, [](const Sample& s) { return s.frameMs - s.physicsMs - s.renderMs; });
}
double FrameStats::meanPhysicsMs() const { return MeanOver(lastSecond_, [](const Sample& s) { return s.physicsMs; }); }
double FrameStats::meanRenderMs() const { return MeanOver(lastSecond_, [](const Sample& s) { return s.renderMs; }); }
