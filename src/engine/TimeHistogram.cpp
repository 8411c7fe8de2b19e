#include "engine/TimeHistogram.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr double kBinMs = 0.01;
constexpr size_t kBins = 10000;
}  // namespace

TimeHistogram::TimeHistogram() : bins_(kBins, 0u) {}

void TimeHistogram::Add(double ms) {
    const size_t bin = ms > 0.0 ? std::min(kBins - 1, static_cast<size_t>(ms / kBinMs)) : 0;
    ++bins_[bin];
    ++count_;
}

void TimeHistogram::Clear() {
    std::fill(bins_.begin(), bins_.end(), 0u);
    count_ = 0;
}

double TimeHistogram::Percentile(double fraction) const {
    if (count_ == 0) return 0.0;
    const uint64_t rank = std::max<uint64_t>(1, static_cast<uint64_t>(std::ceil(fraction * static_cast<double>(count_))));
    uint64_t seen = 0;
    for (size_t i = 0; i < kBins; ++i) {
        seen += bins_[i];
        if (seen >= rank) return (static_cast<double>(i) + 0.5) * kBinMs;
    }
    return (static_cast<double>(kBins) - 0.5) * kBinMs;
}
