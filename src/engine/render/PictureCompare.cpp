/*
 * Compares a rendered RGBA picture with a PNG on disk and turns a mismatch into a message a person
 * can act on. The checks run from cheap to costly: the buffer must fit its stated size, the golden
 * must exist and decode, the sizes must agree, and then the pixels are counted. A passing
 * comparison returns early and writes nothing, while a mismatch saves the picture beside the
 * report.
 */
#include "engine/render/PictureCompare.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

namespace {
constexpr int kChannelTolerance = 12;  // of 255
constexpr int kShareDenominator = 200;  // 1 pixel in 200 may differ
}  // namespace

namespace PictureCompare {

bool WritePng(const std::string& path, const std::vector<uint8_t>& rgba, int width, int height) {
    const std::filesystem::path parent = std::filesystem::path(path).parent_path();
    // With an error code the call does not throw; a folder that could not be made shows up as the
    // PNG write failing below.
    std::error_code ignored;
    if (!parent.empty()) std::filesystem::create_directories(parent, ignored);
    return stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4) != 0;
}

Result AgainstGolden(const std::vector<uint8_t>& rgba, int width, int height, const std::string& goldenPath,
                     const std::string& actualPath) {
    Result result;
    // The tests for zero and below are needed as well: an empty buffer with a width of 0 would
    // satisfy the size equation.
    if (rgba.size() != static_cast<size_t>(width) * height * 4 || width <= 0 || height <= 0) {
        result.message = "there is no picture to compare";
        return result;
    }
    if (!std::filesystem::exists(goldenPath)) {
        result.message = WritePng(goldenPath, rgba, width, height)
                             ? "there was no golden picture " + goldenPath +
                                   ": it has been written from this run; look at it, and run again (delete it to make it anew)"
                             : "there is no golden picture " + goldenPath + ", and it cannot be written";
        return result;
    }
    int gw = 0, gh = 0, channels = 0;
    // The final 4 makes stb expand the file to RGBA whatever it stores, so one byte index serves
    // both buffers once the sizes agree.
    stbi_uc* golden = stbi_load(goldenPath.c_str(), &gw, &gh, &channels, 4);
    if (!golden) {
        result.message = "cannot read the golden picture " + goldenPath;
        return result;
    }
    int differing = 0, worst = 0;
    const bool sameSize = gw == width && gh == height;
    if (sameSize) {
        for (size_t i = 0; i < rgba.size(); i += 4) {
            int d = 0;
            // A pixel is judged by its worst channel, alpha included: 100 against 112 passes, 100
            // against 113 counts as differing.
            for (int c = 0; c < 4; ++c) d = std::max(d, std::abs(static_cast<int>(rgba[i + c]) - golden[i + c]));
            worst = std::max(worst, d);
            if (d > kChannelTolerance) ++differing;
        }
    }
    stbi_image_free(golden);
    // Integer division rounds down: a 100x100 picture may have 50 differing pixels, and one under
    // 200 pixels may have none.
    const int allowed = width * height / kShareDenominator;
    result.matches = sameSize && differing <= allowed;
    if (result.matches) return result;
    const bool written = WritePng(actualPath, rgba, width, height);
    result.message = (sameSize ? std::to_string(differing) + " pixels differ from " + goldenPath + " (worst by " +
                                     std::to_string(worst) + ", " + std::to_string(allowed) + " may)"
                               : goldenPath + " is " + std::to_string(gw) + "x" + std::to_string(gh) + ", the picture " +
                                     std::to_string(width) + "x" + std::to_string(height)) +
                     (written ? "; this run's picture is " + std::filesystem::absolute(actualPath).string() : "") +
                     ". If the change is intended, delete the golden and run again.";
    return result;
}

}  // namespace PictureCompare
