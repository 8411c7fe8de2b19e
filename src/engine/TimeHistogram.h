// TimeHistogram: durations kept as counts in bins, so that the percentiles of a session of any
// length cost a fixed 48 kB: 10 µs bins up to 100 ms, where almost every frame and physics step
// falls, then 1 ms bins up to 2 s, so that a hitch of a second still lands in a bin of its own
// (longer durations count in the last bin). The longest duration is kept exactly.
#pragma once

#include <cstdint>
#include <vector>

class TimeHistogram {
public:
    TimeHistogram();
    void Add(double ms);
    void Clear();
    uint64_t count() const { return count_; }
    // The duration, in milliseconds, that `fraction` (0..1) of the samples do not exceed: the
    // middle of its bin; 0 with no samples.
    double Percentile(double fraction) const;
    // The longest duration added, in milliseconds; 0 with no samples.
    double max() const { return max_; }

private:
    std::vector<uint32_t> bins_;
    uint64_t count_ = 0;
    double max_ = 0.0;
};
