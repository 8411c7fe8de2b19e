// PictureCompare: a rendered picture against a stored golden one, for tests that check what
// the screen shows. Pictures are RGBA, row 0 at the top. A pixel differs when one of its
// channels is more than 12 of 255 off; a few may (the rasteriser's edges), up to 0.5 % of the
// picture. A golden that does not exist yet is written from the picture, and the comparison
// fails saying so, so that someone looks at it before it is kept.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace PictureCompare {
struct Result {
    bool matches = false;
    std::string message;  // why not, naming the files to look at
};

Result AgainstGolden(const std::vector<uint8_t>& rgba, int width, int height, const std::string& goldenPath,
                     const std::string& actualPath);
bool WritePng(const std::string& path, const std::vector<uint8_t>& rgba, int width, int height);
}  // namespace PictureCompare
