// Pictures against golden ones: a missing golden is written and fails, a few pixels may differ
// by more than a little, more than that fails and leaves this run's picture to look at.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/render/PictureCompare.h"
#include "support/TempPath.h"

TEST(PictureCompareTest, GoldenIsWrittenWhenMissingAndAFewOddPixelsPass) {
    const std::filesystem::path dir = TempPath("rubble-picture-compare");
    std::filesystem::remove_all(dir);
    const std::string golden = (dir / "golden" / "grey.png").string(), actual = (dir / "grey.actual.png").string();
    const int w = 20, h = 20;  // 400 pixels: 2 may differ
    const std::vector<uint8_t> grey(w * h * 4, 128);

    PictureCompare::Result first = PictureCompare::AgainstGolden(grey, w, h, golden, actual);
    EXPECT_FALSE(first.matches);
    EXPECT_NE(first.message.find("written"), std::string::npos) << first.message;
    EXPECT_TRUE(std::filesystem::exists(golden));

    struct Case {
        int pixelsOff;
        int by;
        bool matches;
    };
    for (const Case& c : {Case{0, 0, true}, Case{400, 12, true}, Case{2, 200, true}, Case{3, 13, false}}) {
        std::vector<uint8_t> picture = grey;
        for (int i = 0; i < c.pixelsOff; ++i) picture[static_cast<size_t>(i) * 4 + 1] = static_cast<uint8_t>(128 + c.by);
        std::filesystem::remove(actual);
        const PictureCompare::Result r = PictureCompare::AgainstGolden(picture, w, h, golden, actual);
        EXPECT_EQ(r.matches, c.matches) << c.pixelsOff << " by " << c.by << ": " << r.message;
        EXPECT_EQ(std::filesystem::exists(actual), !c.matches) << "this run's picture is kept only when it fails";
    }
    EXPECT_FALSE(PictureCompare::AgainstGolden(std::vector<uint8_t>(10 * 10 * 4, 128), 10, 10, golden, actual).matches)
        << "another size";
    std::filesystem::remove_all(dir);
}
