// The ad stand-in's command-line flags.
#include <gtest/gtest.h>

#include "app/Options.h"

namespace {

// Checks the values that hold without flags, then a full set of flags, then refusals.
TEST(AdOptions, FillDelayAndOfflineAreReadAndChecked) {
    const ParsedOptions defaults = ParseOptions({});
    EXPECT_EQ(defaults.options.adFill, 1.0f);
    EXPECT_EQ(defaults.options.adDelay, 0.5f);
    EXPECT_FALSE(defaults.options.offline);

    const ParsedOptions set = ParseOptions({"--ad-fill", "0.25", "--ad-delay", "3", "--offline"});
    EXPECT_TRUE(set.error.empty());
    // Exact comparison works here because 0.25 has an exact binary form.
    EXPECT_EQ(set.options.adFill, 0.25f);
    EXPECT_EQ(set.options.adDelay, 3.0f);
    EXPECT_TRUE(set.options.offline);

    // A fill above 1 or below 0, a flag without its value, a delay that is no number and a
    // negative delay.
    for (const auto& bad : std::vector<std::vector<std::string>>{
             {"--ad-fill", "1.5"}, {"--ad-fill", "-0.1"}, {"--ad-fill"}, {"--ad-delay", "soon"}, {"--ad-delay", "-1"}})
        EXPECT_FALSE(ParseOptions(bad).error.empty()) << bad[0] << " " << (bad.size() > 1 ? bad[1] : "");
}

}  // namespace
