// Shared set-up of the render tests: a small offscreen display and a world, a few meshes,
// and the comparison of a rendered frame with a stored golden picture.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "engine/GameObject.h"
#include "engine/Mesh.h"
#include "engine/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"

class RenderTest : public ::testing::Test {
protected:
    static constexpr int kWidth = 128;
    static constexpr int kHeight = 96;

    // The frame size; kWidth × kHeight unless a derived fixture asks for another.
    explicit RenderTest(glm::ivec2 frameSize = {kWidth, kHeight}) : size(frameSize) {}

    void SetUp() override;
    void TearDown() override;

    // A camera at `position` pitched down by `pitch` degrees and turned by `yaw`.
    Camera* AddCamera(glm::vec3 position, float pitch, float yaw = 0.0f);
    Light* AddSun(float pitch, float yaw, LightShadows shadows = LightShadows::None);
    GameObject* AddBox(const MaterialPtr& material, glm::vec3 position, glm::vec3 size, glm::vec3 euler = glm::vec3(0.0f));

    // Renders a frame and returns its pixels (RGBA, row 0 at the top).
    std::vector<uint8_t> RenderPixels();
    // The pixel at (x, y) from the top-left corner.
    glm::ivec4 PixelAt(const std::vector<uint8_t>& pixels, int x, int y) const;

    // Renders a frame and compares it with tests/engine/render/golden/<name>.png. A missing
    // golden is written and the test fails saying so (delete a golden to make it anew).
    void ExpectFrameMatchesGolden(const std::string& name);

    const glm::ivec2 size;
    std::unique_ptr<World> world;
    bool displayOpen = false;
};
