// TimeHistogram: durations kept as counts in 10 µs bins up to 100 ms, so that the percentiles
// of a session of any length cost a fixed 40 kB (longer durations count in the last bin).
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

private:
    std::vector<uint32_t> bins_;
    uint64_t count_ = 0;
};
