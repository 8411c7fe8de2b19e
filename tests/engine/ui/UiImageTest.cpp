// Nine-slice frames: fixed corners, stretched edges and centre, borders that do not fit.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "engine/ui/UiImage.h"

namespace {

TEST(SlicedImage, CornersKeepTheirSizeAndBordersShrinkWhenTheyDoNotFit) {
    struct Case {
        const char* name;
        Rect rect;
        bool fillCenter;
        size_t quads;
        std::set<float> xs, ys;  // every vertex position used
    };
    const glm::vec4 border(20, 10, 30, 40);  // left, bottom, right, top
    const Case cases[] = {
        {"wide", {0, 0, 300, 100}, true, 9, {0, 20, 270, 300}, {0, 10, 60, 100}},
        {"hollow", {0, 0, 300, 100}, false, 8, {0, 20, 270, 300}, {0, 10, 60, 100}},
        // 25 high for 10 + 40 of border: both halve, and the middle row vanishes.
        {"too low", {0, 0, 300, 25}, true, 6, {0, 20, 270, 300}, {0, 5, 25}},
    };
    for (const Case& c : cases) {
        UiMesh mesh;
        AddSlicedQuads(mesh, c.rect, border, {0, 0, 1, 1}, {0.1f, 0.1f, 0.1f, 0.1f}, glm::vec4(1), c.fillCenter);
        EXPECT_EQ(mesh.vertices.size(), c.quads * 4) << c.name;
        std::set<float> xs, ys, us;
        for (const UiVertex& v : mesh.vertices) {
            xs.insert(v.position.x);
            ys.insert(v.position.y);
            us.insert(v.uv.x);
        }
        EXPECT_EQ(xs, c.xs) << c.name;
        EXPECT_EQ(ys, c.ys) << c.name;
        EXPECT_EQ(us, (std::set<float>{0.0f, 0.1f, 0.9f, 1.0f})) << c.name;
    }
}

}  // namespace
