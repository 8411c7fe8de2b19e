/*
 * Counts durations in fine, then coarse bins, and finds a percentile by adding up counts from the
 * shortest bin. BinOf and MiddleOf share one bin layout, so they must change together.
 */
#include "engine/TimeHistogram.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr double kFineBinMs = 0.01;
constexpr size_t kFineBins = 10000;  // up to 100 ms
constexpr double kCoarseBinMs = 1.0;
constexpr size_t kCoarseBins = 1900;  // 100 ms to 2 s
constexpr double kFineEndMs = kFineBinMs * kFineBins;
constexpr size_t kBins = kFineBins + kCoarseBins;

size_t BinOf(double ms) {
    // Takes NaN as well, which must not reach the casts below.
    if (!(ms > 0.0)) return 0;
    if (ms < kFineEndMs) return std::min(kFineBins - 1, static_cast<size_t>(ms / kFineBinMs));
    // For example, 250.5 ms lands in bin 10150, whose middle is 250.5 again.
    return std::min(kBins - 1, kFineBins + static_cast<size_t>((ms - kFineEndMs) / kCoarseBinMs));
}

double MiddleOf(size_t bin) {
    if (bin < kFineBins) return (static_cast<double>(bin) + 0.5) * kFineBinMs;
    return kFineEndMs + (static_cast<double>(bin - kFineBins) + 0.5) * kCoarseBinMs;
}
}  // namespace

TimeHistogram::TimeHistogram() : bins_(kBins, 0u) {}

void TimeHistogram::Add(double ms) {
    ++bins_[BinOf(ms)];
    ++count_;
    if (ms > max_) max_ = ms;
}

void TimeHistogram::Clear() {
    std::fill(bins_.begin(), bins_.end(), 0u);
    count_ = 0;
    max_ = 0.0;
}

double TimeHistogram::Percentile(double fraction) const {
    if (count_ == 0) return 0.0;
    // The rank counts from 1: 0.95 of 10 samples gives ceil(9.5) = 10, the longest. Without the
    // minimum of 1, fraction 0 would stop at bin 0 even when it is empty.
    const uint64_t rank = std::max<uint64_t>(1, static_cast<uint64_t>(std::ceil(fraction * static_cast<double>(count_))));
    uint64_t seen = 0;
    for (size_t i = 0; i < kBins; ++i) {
        seen += bins_[i];
        if (seen >= rank) return MiddleOf(i);
    }
    return MiddleOf(kBins - 1);
}
