// rubble-author: content tools at the command line. `rubble-author fracture` cuts a flat
// panel the way the city's props are pre-cut and writes a picture of the cut: each fragment
// filled with a colour of its own, the panel's outline around them.
//
//   rubble-author fracture [--size WxH] [--triangle] [--points N] [--passes N] [--seed S]
//                          [--px N] [--out FILE.png]
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "buildings/Explodable.h"
#include "content/art/Image.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/World.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"

namespace {
struct Options {
    glm::vec2 size{6.0f, 3.0f};  // metres
    bool triangle = false;
    int points = 10, passes = 0;
    uint64_t seed = 1;
    int px = 100;  // pixels a metre
    std::string out = "fracture.png";
};

// Returns the exit code for a bad command line, so main can return the call itself.
int Usage(const std::string& why) {
    std::fprintf(stderr, "%s\nusage: rubble-author fracture [--size WxH] [--triangle] [--points N] [--passes N] [--seed S] [--px N] [--out FILE.png]\n", why.c_str());
    return 2;
}

// Even-odd test: counts the edges crossed by a ray from p towards larger x, and an odd count means
// inside. For the unit square and p (0.5, 0.5) only the edge at x = 1 counts, so the answer is
// true. An empty polygon gives false.
bool Inside(const std::vector<glm::vec3>& polygon, glm::vec2 p) {
    bool inside = false;
    for (size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
        const glm::vec2 a(polygon[i]), b(polygon[j]);
        // One end must lie strictly above p.y and the other not, so a ray through a corner still
        // gives the right parity, and a level edge is skipped before it could divide by zero.
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
    }
    return inside;
}

glm::vec4 Colour(size_t i) {
    // Steps the hue by a large fraction of its 0 to 6 range, so neighbouring indices differ
    // clearly: 0 gives 0, 1 about 3.71 and 2 about 1.42.
    const float hue = std::fmod(static_cast<float>(i) * 0.618034f, 1.0f) * 6.0f;
    const glm::vec3 rgb = glm::clamp(glm::abs(glm::vec3(hue - 3.0f, 2.0f - hue, 4.0f - hue) * glm::vec3(1, -1, -1) + glm::vec3(-1, 2, 2)),
                                     0.0f, 1.0f);
    // Mixed with white, no channel falls below 0.45, which keeps the fragments lighter than the
    // 0.15 lines.
    return glm::vec4(glm::mix(glm::vec3(1.0f), rgb, 0.55f), 1.0f);
}
}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || std::string(argv[1]) != "fracture") return Usage("the one tool is 'fracture'");
    Options o;
    for (int i = 2; i < argc; ++i) {
        const std::string arg = argv[i];
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        if (arg == "--triangle") {
            o.triangle = true;
            continue;
        }
        // The flag without a value is handled above; an option from here on takes the next word,
        // so i skips it.
        if (!value) return Usage(arg + " needs a value");
        ++i;
        if (arg == "--size") {
            if (std::sscanf(value, "%fx%f", &o.size.x, &o.size.y) != 2 || o.size.x <= 0 || o.size.y <= 0)
                return Usage("--size takes WxH in metres, both above 0");
        } else if (arg == "--points") {
            o.points = std::atoi(value);
        } else if (arg == "--passes") {
            o.passes = std::atoi(value);
        } else if (arg == "--seed") {
            o.seed = std::strtoull(value, nullptr, 10);
        } else if (arg == "--px") {
            o.px = std::atoi(value);
        } else if (arg == "--out") {
            o.out = value;
        } else {
            return Usage("unknown option " + arg);
        }
    }
    if (o.points < 0 || o.passes < 0 || o.passes > 3 || o.px < 4 || o.size.x * o.px > 8000 || o.size.y * o.px > 8000)
        return Usage("--points from 0, --passes 0 to 3, --px from 4, pictures up to 8000 pixels a side");

    World world;
    GameObject* panel = GameObject::Create("panel");
    panel->transform()->SetLocalScale({o.size.x, o.size.y, 1.0f});
    panel->AddComponent<MeshFilter>(Primitives::Quad());
    panel->AddComponent<MeshRenderer>();
    auto* tool = panel->AddComponent<Explodable>();
    tool->shatterType = o.triangle ? Explodable::ShatterType::Triangle : Explodable::ShatterType::Voronoi;
    tool->extraPoints = o.points;
    tool->subshatterSteps = o.passes;
    // Seeded right before the cut, so random draws made during the setup cannot change it.
    Random::InitState(o.seed);
    tool->ButtonSlice();
    tool->RebuildOutlines();

    const int w = static_cast<int>(o.size.x * static_cast<float>(o.px)), h = static_cast<int>(o.size.y * static_cast<float>(o.px));
    // Which fragment each pixel centre lies in (-1: none), then the picture: fragments in
    // their colours, a dark line where one meets another or nothing.
    std::vector<int> owner(static_cast<size_t>(w) * static_cast<size_t>(h), -1);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Pixel centre to panel metres, with the origin in the middle and y upward: at 6 x 3 m
            // and 100 px a metre, pixel (0, 0) is (-2.995, 1.495).
            const glm::vec2 p((static_cast<float>(x) + 0.5f) / static_cast<float>(o.px) - o.size.x * 0.5f,
                              o.size.y * 0.5f - (static_cast<float>(y) + 0.5f) / static_cast<float>(o.px));  // rows from the top
            // Runs through all polygons without stopping, so where two overlap the later one owns
            // the pixel.
            for (size_t i = 0; i < tool->polygons3D.size(); ++i)
                if (Inside(tool->polygons3D[i], p)) owner[static_cast<size_t>(y * w + x)] = static_cast<int>(i);
        }
    Image picture(w, h, glm::vec4(1.0f));
    auto at = [&](int x, int y) { return owner[static_cast<size_t>(y * w + x)]; };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int mine = at(x, y);
            // The border tests come before the neighbour reads, which would otherwise leave the
            // grid. Looking only right and down draws the seam between two fragments on one side,
            // one pixel wide. A negative owner is a seam as well, so it never reaches the cast for
            // Colour.
            const bool seam = mine < 0 || x == 0 || y == 0 || x == w - 1 || y == h - 1 || at(x + 1, y) != mine ||
                              at(x, y + 1) != mine;
            picture.Set(x, y, seam ? glm::vec4(0.15f, 0.15f, 0.15f, 1.0f) : Colour(static_cast<size_t>(mine)));
        }
    if (!picture.SavePng(o.out)) {
        std::fprintf(stderr, "cannot write %s\n", o.out.c_str());
        return 1;
    }
    std::printf("%zu fragments, %d x %d pixels: %s\n", tool->pieces.size(), w, h, o.out.c_str());
    return 0;
}
