// The duration histogram behind the frame and physics percentiles: fine bins for ordinary
// frames, and hitches of a second told apart rather than piled into one top bin.
#include <gtest/gtest.h>

#include "engine/TimeHistogram.h"

namespace {
TEST(TimeHistogram, PercentilesReachPastASecondAndTheLongestIsKeptExactly) {
    TimeHistogram h;
    EXPECT_EQ(h.Percentile(0.5), 0.0);
    EXPECT_EQ(h.max(), 0.0);
    for (int i = 0; i < 97; ++i) h.Add(0.5);
    h.Add(250.0);
    h.Add(1500.0);
    h.Add(5000.0);  // past the last bin: counted there
    EXPECT_NEAR(h.Percentile(0.5), 0.5, 0.01);
    EXPECT_NEAR(h.Percentile(0.98), 250.0, 1.0);
    EXPECT_NEAR(h.Percentile(0.99), 1500.0, 1.0);
    EXPECT_GE(h.Percentile(1.0), 1999.0);
    EXPECT_EQ(h.max(), 5000.0);
    h.Clear();
    EXPECT_EQ(h.count(), 0u);
    EXPECT_EQ(h.max(), 0.0);
}
}  // namespace
