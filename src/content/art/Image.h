// Image: an RGBA8 picture in memory, row 0 at the top, as the painter and PNG files use it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;  // width × height × 4, straight (not premultiplied) alpha

    Image() = default;
    Image(int w, int h, glm::vec4 fill = glm::vec4(0.0f));

    glm::vec4 Get(int x, int y) const;
    void Set(int x, int y, glm::vec4 color);
    // Blends `color` over the pixel with the given coverage (0..1).
    void Blend(int x, int y, glm::vec4 color, float coverage);
    // Writes a PNG; false when the file cannot be written.
    bool SavePng(const std::string& path) const;
};
