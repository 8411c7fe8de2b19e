/*
 * Stores, blends and saves pixels. Blend drops points outside the picture, while Get and Set index
 * the array directly and need coordinates within range.
 */
#include "content/art/Image.h"

#include <stb/stb_image_write.h>

#include <algorithm>
#include <cmath>

Image::Image(int w, int h, glm::vec4 fill) : width(w), height(h), rgba(static_cast<size_t>(w) * h * 4) {
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) Set(x, y, fill);
}

glm::vec4 Image::Get(int x, int y) const {
    const uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
    return glm::vec4(p[0], p[1], p[2], p[3]) / 255.0f;
}

void Image::Set(int x, int y, glm::vec4 color) {
    uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
    // Rounds to the nearest step, so 0.5 is stored as 128.
    for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(std::lround(std::clamp(color[i], 0.0f, 1.0f) * 255.0f));
}

void Image::Blend(int x, int y, glm::vec4 color, float coverage) {
    if (x < 0 || y < 0 || x >= width || y >= height) return;
    const float a = std::clamp(color.a * coverage, 0.0f, 1.0f);
    if (a <= 0.0f) return;
    const glm::vec4 dst = Get(x, y);
    // Straight alpha needs the division by outA: half-covering white over an empty pixel stays
    // white at alpha 0.5 instead of turning grey.
    const float outA = a + dst.a * (1.0f - a);
    glm::vec3 rgb(0.0f);
    if (outA > 0.0f) rgb = (glm::vec3(color) * a + glm::vec3(dst) * dst.a * (1.0f - a)) / outA;
    Set(x, y, glm::vec4(rgb, outA));
}

bool Image::SavePng(const std::string& path) const {
    return stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4) != 0;
}
