// Numbers from text: the whole text or nothing, and the browser build's strtod path reads
// exactly what from_chars reads.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>

#include "engine/NumberText.h"

namespace {

// Runs one table of texts through NumberText::Parse and NumberText::ParseWithStrtod and demands
// the same verdict and value from both. A second test checks the limits of whole numbers.
struct Case {
    const char* text;
    bool valid;
    double value;
};

// Plain strtod skips leading white space, takes "+1" and "0x10", and stops quietly before the tail
// of "1 " or "1e", so the fallback needs its own checks to refuse these.
const Case kCases[] = {
    {"0.02", true, 0.02},     {"-3.5", true, -3.5},   {"1e3", true, 1000.0},  {".5", true, 0.5},
    {"5.", true, 5.0},        {"47", true, 47.0},     {"", false, 0},         {" 1", false, 0},
    {"\t1", false, 0},        {"+1", false, 0},       {"1 ", false, 0},       {"1e", false, 0},
    {"0x10", false, 0},       {"1,5", false, 0},      {"abc", false, 0},      {"1e999", false, 0},
    {"--1", false, 0},        {"-", false, 0},
};

TEST(NumberTextTest, FloatingPointReadsTheWholeTextOnBothPaths) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(std::string("'") + c.text + "'");
        // No row holds -42, so finding it afterwards proves that a refused text did not touch the
        // output.
        double parsed = -42.0, fallback = -42.0;
        EXPECT_EQ(NumberText::Parse(c.text, parsed), c.valid);
        EXPECT_EQ(NumberText::ParseWithStrtod(c.text, fallback), c.valid);
        if (c.valid) {
            EXPECT_DOUBLE_EQ(parsed, c.value);
            EXPECT_DOUBLE_EQ(fallback, c.value);
        } else {
            EXPECT_EQ(parsed, -42.0) << "a refused text leaves the value alone";
            EXPECT_EQ(fallback, -42.0);
        }
        // The float results are compared with each other and not with the table, since rounding to
        // float may differ from the double value.
        float single = 0.0f, singleFallback = 0.0f;
        EXPECT_EQ(NumberText::Parse(c.text, single), NumberText::ParseWithStrtod(c.text, singleFallback));
        EXPECT_EQ(single, singleFallback);
    }
    // 1e39 fits a double but lies beyond the largest float, about 3.4e38, so it must be refused
    // and not turned into infinity.
    float tooBig = 0.0f;
    EXPECT_FALSE(NumberText::Parse("1e39", tooBig));
    EXPECT_FALSE(NumberText::ParseWithStrtod("1e39", tooBig));
}

TEST(NumberTextTest, WholeNumbersMustFit) {
    int32_t i = 0;
    // The lowest 32-bit value is accepted, while 2147483648 is one past the highest, 2147483647,
    // and is refused.
    EXPECT_TRUE(NumberText::Parse("-2147483648", i));
    EXPECT_EQ(i, INT32_MIN);
    EXPECT_FALSE(NumberText::Parse("2147483648", i));
    EXPECT_FALSE(NumberText::Parse("12a", i));
    EXPECT_FALSE(NumberText::Parse("1.5", i));
    uint32_t u = 7;
    // A minus sign must not wrap round to 4294967295, and the 7 stays in place.
    EXPECT_FALSE(NumberText::Parse("-1", u));
    EXPECT_EQ(u, 7u);
}

}  // namespace
