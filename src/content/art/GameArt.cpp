/*
 * Draws pictures in memory, either as painted shapes or as noise computed pixel by pixel, and
 * turns them into textures and sprites. A reticle goes from DrawAim through ToTexture into a
 * sprite kept per weapon; a ground texture is built by GroundTexture from layers of TiledNoise,
 * whose values come from LatticeValue. The public functions draw on first use and afterwards
 * return the same shared object, so a change made to one through its pointer reaches everyone who
 * holds it. The noise depends only on position and fixed seeds, so the pictures are the same in
 * each run.
 */
#include "content/art/GameArt.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "content/art/Painter.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

namespace {
using W = Enums::Weapon;
// Serves both as the side of the picture and as the last argument of Sprite::Create, which ties
// the reticle's world size to its pixel count. Stroke widths in DrawAim are plain pixels, so a
// larger value here would make the lines thinner relative to the picture.
constexpr int kAimPixels = 256;

std::shared_ptr<Texture> ToTexture(const Image& image) {
    return Texture::FromPixels(image.width, image.height, image.rgba.data());
}

// Tick marks around a ring, pointing inwards.
void Ticks(Painter& p, glm::vec2 c, float outer, float inner, int count, float width, const Paint& paint,
           float phaseDeg = 0.0f) {
    for (int i = 0; i < count; ++i) {
        // Four ticks with a phase of 45 land at 45, 135, 225 and 315 degrees. A count of zero
        // draws nothing and never reaches the division.
        const float a = glm::radians(phaseDeg + 360.0f * static_cast<float>(i) / static_cast<float>(count));
        const glm::vec2 d(std::cos(a), std::sin(a));
        p.Line(c + d * outer, c + d * inner, width, paint);
    }
}

// The radiation sign: three blades around a hub.
void Trefoil(Painter& p, glm::vec2 c, float radius, const Paint& paint) {
    for (int i = 0; i < 3; ++i) {
        // The blades are centred on 90, 210 and 330 degrees and span 60 each, which leaves gaps of
        // 60 between them. The negated sine below points the first blade up, because rows count
        // downwards.
        const float mid = glm::radians(90.0f + 120.0f * static_cast<float>(i));
        std::vector<glm::vec2> blade;
        const float r0 = radius * 0.28f, r1 = radius;
        for (int k = 0; k <= 12; ++k) {
            const float a = mid - glm::radians(30.0f) + glm::radians(60.0f) * static_cast<float>(k) / 12.0f;
            blade.push_back(c + r1 * glm::vec2(std::cos(a), -std::sin(a)));
        }
        // The inner arc runs backwards so that the 26 points form one closed outline; in the same
        // direction as the outer arc it would cross itself.
        for (int k = 12; k >= 0; --k) {
            const float a = mid - glm::radians(30.0f) + glm::radians(60.0f) * static_cast<float>(k) / 12.0f;
            blade.push_back(c + r0 * glm::vec2(std::cos(a), -std::sin(a)));
        }
        p.Polygon(blade, paint);
    }
    p.Circle(c, radius * 0.18f, paint);
}

// Starts from a transparent picture and paints in layers: a dark, wider shape first, then the
// coloured one over it, so that a dark rim stays visible on light and dark ground. Swapping the
// two would hide the colour.
Image DrawAim(W weapon) {
    Image image(kAimPixels, kAimPixels);
    Painter p(image);
    const glm::vec2 c(kAimPixels * 0.5f);
    // R is 117.76 pixels, so a ring at R - 6 has 16.24 pixels left to the picture's edge. That
    // holds half of the widest stroke, the 22 pixels of the small bombs' dark ring.
    const float R = kAimPixels * 0.46f;
    const glm::vec4 dark(0.05f, 0.05f, 0.05f, 0.55f);
    auto solid = [](glm::vec4 color) { return Paints::Solid(color); };
    switch (weapon) {
        case W::BombSmall1x:
        case W::BombMedium1x:
        case W::BombLarge1x:
        case W::BombSmall3x:
        case W::BombMedium3x:
        case W::BombLarge3x: {
            const bool triple = weapon == W::BombSmall3x || weapon == W::BombMedium3x || weapon == W::BombLarge3x;
            const glm::vec4 color = weapon == W::BombSmall1x || weapon == W::BombSmall3x ? glm::vec4(1.0f, 0.86f, 0.2f, 1)
                                    : weapon == W::BombMedium1x || weapon == W::BombMedium3x
                                        ? glm::vec4(1.0f, 0.55f, 0.12f, 1)
                                        : glm::vec4(1.0f, 0.22f, 0.15f, 1);
            // The small bombs' reticles are the smallest on the ground: their lines are drawn
            // twice as bold, so that they read from the top of the zoom band.
            const bool small = weapon == W::BombSmall1x || weapon == W::BombSmall3x;
            const float line = small ? 16.0f : 8.0f;
            p.Ring(c, R - 6, line + 6, solid(dark));
            p.Ring(c, R - 6, line, solid(color));
            Ticks(p, c, R - 14, R * 0.55f, 4, small ? 18 : 10, solid(color), 45.0f);
            if (triple) {
                // The three dots sit about 49 pixels apart while their dark discs are about 31
                // across, so they stay separate.
                for (float dy : {-R * 0.42f, 0.0f, R * 0.42f}) {
                    p.Circle(c + glm::vec2(0, dy), R * 0.13f, solid(dark));
                    p.Circle(c + glm::vec2(0, dy), R * 0.09f, solid(color));
                }
            } else {
                p.Circle(c, R * (small ? 0.16f : 0.12f), solid(dark));
                p.Circle(c, R * (small ? 0.11f : 0.08f), solid(color));
            }
            break;
        }
        case W::OrbitCannon: {
            const glm::vec4 cyan(0.3f, 0.95f, 1.0f, 1);
            p.Ring(c, R - 6, 12, solid(dark));
            p.Ring(c, R - 6, 6, solid(cyan));
            // Each arc starts 60 degrees after the previous one and runs for 70, so neighbours
            // overlap by 10 degrees while the radius grows from 0.35 to 0.75 of R. The result
            // reads as a broken spiral.
            for (int i = 0; i < 6; ++i)
                p.Arc(c, R * (0.35f + 0.08f * static_cast<float>(i)), 6, 60.0f * static_cast<float>(i),
                      60.0f * static_cast<float>(i) + 70.0f, solid(cyan));
            p.Circle(c, R * 0.1f, solid(glm::vec4(1, 1, 1, 1)));
            break;
        }
        case W::BombAntimatter: {
            const glm::vec4 violet(0.75f, 0.35f, 1.0f, 1);
            p.Ring(c, R - 6, 14, solid(dark));
            p.Ring(c, R - 6, 7, solid(violet));
            p.Ring(c, R * 0.62f, 7, solid(violet));
            Ticks(p, c, R * 0.62f, R * 0.3f, 8, 6, solid(violet), 22.5f);
            p.Circle(c, R * 0.16f, solid(glm::vec4(1, 0.9f, 1, 1)));
            break;
        }
        case W::BombNuclear:
        case W::BombTsar: {
            const glm::vec4 color = weapon == W::BombNuclear ? glm::vec4(1.0f, 0.88f, 0.1f, 1) : glm::vec4(1.0f, 0.3f, 0.1f, 1);
            p.Ring(c, R - 6, 14, solid(dark));
            p.Ring(c, R - 6, 9, solid(color));
            // Both signs use the same blade angles, so on the blades the dark one shows only past
            // the coloured tips, from 0.62 to 0.7 of R; the hub gets a thin dark rim all round.
            Trefoil(p, c, R * 0.7f, solid(dark));
            Trefoil(p, c, R * 0.62f, solid(color));
            break;
        }
        case W::MeteorRain: {
            const glm::vec4 orange(1.0f, 0.5f, 0.1f, 1);
            // Twelve arcs of 18 degrees, one every 30, leave gaps of 12 and make a dashed ring.
            for (int i = 0; i < 12; ++i)
                p.Arc(c, R - 8, 10, 30.0f * static_cast<float>(i), 30.0f * static_cast<float>(i) + 18.0f, solid(orange));
            for (int i = 0; i < 5; ++i) {
                const float a = glm::radians(72.0f * static_cast<float>(i) + 15.0f);
                const glm::vec2 at = c + R * 0.45f * glm::vec2(std::cos(a), std::sin(a));
                p.Circle(at, R * 0.09f, solid(dark));
                p.Circle(at, R * 0.06f, solid(orange));
            }
            break;
        }
    }
    // The switch has no default, so a weapon without a case gets a fully transparent picture.
    return image;
}
// Value noise that tiles over `period` lattice cells.
float LatticeValue(int x, int y, int period, uint32_t seed) {
    // The second modulo is for negative input, where % keeps the sign: with a period of 4, -1
    // becomes 3. Likewise 4 becomes 0, which makes the right edge use the left edge's values.
    x = ((x % period) + period) % period;
    y = ((y % period) + period) % period;
    // Unsigned arithmetic is needed here, since the products are meant to wrap. The low 16 bits of
    // the mixed result are scaled to 0..1, both ends included.
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return static_cast<float>((h ^ (h >> 16)) & 0xFFFF) / 65535.0f;
}

float TiledNoise(float u, float v, int period, uint32_t seed) {
    const float x = u * static_cast<float>(period), y = v * static_cast<float>(period);
    const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    const float tx = x - static_cast<float>(x0), ty = y - static_cast<float>(y0);
    // Smoothed weights have zero slope at the cell borders, which hides the lattice lines that
    // plain linear blending would show. A quarter of the way into a cell, the weight is 0.15625
    // instead of 0.25.
    const float sx = tx * tx * (3 - 2 * tx), sy = ty * ty * (3 - 2 * ty);
    const float a = LatticeValue(x0, y0, period, seed), b = LatticeValue(x0 + 1, y0, period, seed);
    const float c = LatticeValue(x0, y0 + 1, period, seed), d = LatticeValue(x0 + 1, y0 + 1, period, seed);
    return (a * (1 - sx) + b * sx) * (1 - sy) + (c * (1 - sx) + d * sx) * sy;
}

// A tileable texture mixing two colours by octaves of noise, plus fine grain.
std::shared_ptr<Texture> GroundTexture(glm::vec3 dark, glm::vec3 light, uint32_t seed, float grain) {
    constexpr int kSize = 128;
    Image image(kSize, kSize);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            // Divided by kSize rather than kSize - 1: the last column lies at 127/128, one step
            // short of 1, where the noise would repeat column 0 and double the seam.
            const float u = static_cast<float>(x) / kSize, v = static_cast<float>(y) / kSize;
            // The octave weights add up to 1, so n lies in 0..1 until the grain shifts it by up to
            // half of `grain` either way. With a grain of 0.6, 0.9 can become 1.2, hence the clamp
            // before mixing. The periods must divide the texture evenly; 64 cells over 128 pixels
            // gives two pixels a cell.
            float n = 0.5f * TiledNoise(u, v, 4, seed) + 0.3f * TiledNoise(u, v, 8, seed + 1) +
                      0.2f * TiledNoise(u, v, 16, seed + 2);
            n += grain * (TiledNoise(u, v, 64, seed + 3) - 0.5f);
            image.Set(x, y, glm::vec4(glm::mix(dark, light, std::clamp(n, 0.0f, 1.0f)), 1.0f));
        }
    return ToTexture(image);
}
}  // namespace

namespace GameArt {

std::shared_ptr<Sprite> Aim(Enums::Weapon weapon) {
    static std::array<std::shared_ptr<Sprite>, Enums::kWeaponCount> sprites;
    // The enum's value is the index, so the weapon values must stay within 0 to kWeaponCount - 1.
    auto& sprite = sprites[static_cast<size_t>(weapon)];
    if (!sprite) {
        sprite = Sprite::Create(ToTexture(DrawAim(weapon)), glm::vec4(0.0f), glm::vec2(0.5f), kAimPixels);
        sprite->name = "aim." + std::string(Enums::Name(weapon));
    }
    return sprite;
}

std::shared_ptr<Texture> PuffTexture() {
    // The lambda runs once, on the first call. The picture is white throughout and its shape lives
    // in the alpha alone.
    static std::shared_ptr<Texture> texture = [] {
        Image image(64, 64);
        // A soft, slightly lumpy ball: overlapping radial blobs read as a puff of smoke.
        Painter p(image);
        const glm::vec2 c(32, 32);
        p.Circle(c, 30, Paints::Radial(c, 30, glm::vec4(1, 1, 1, 0.9f), glm::vec4(1, 1, 1, 0)));
        // The blobs reach 12 + 14 = 26 pixels from the centre, inside the ball's 30, so they add
        // lumps without breaking the soft rim.
        for (int i = 0; i < 6; ++i) {
            const float a = glm::radians(60.0f * static_cast<float>(i) + 20.0f);
            const glm::vec2 at = c + 12.0f * glm::vec2(std::cos(a), std::sin(a));
            p.Circle(at, 14, Paints::Radial(at, 14, glm::vec4(1, 1, 1, 0.35f), glm::vec4(1, 1, 1, 0)));
        }
        return ToTexture(image);
    }();
    return texture;
}

std::shared_ptr<Texture> GlowTexture() {
    static std::shared_ptr<Texture> texture = [] {
        Image image(64, 64);
        Painter p(image);
        const glm::vec2 c(32, 32);
        p.Circle(c, 31, Paints::Radial(c, 31, glm::vec4(1, 1, 1, 1), glm::vec4(1, 1, 1, 0)));
        // Painted over the halo, this second disc lifts the opacity of the middle 10 pixels into a
        // bright core.
        p.Circle(c, 10, Paints::Radial(c, 10, glm::vec4(1, 1, 1, 1), glm::vec4(1, 1, 1, 0.6f)));
        return ToTexture(image);
    }();
    return texture;
}

std::shared_ptr<Texture> SparkTexture() {
    static std::shared_ptr<Texture> texture = [] {
        Image image(16, 64);
        Painter p(image);
        // The gradient's stops are at 4 and 32 while the line runs on to 60, so the fade from
        // transparent takes up only its first half.
        p.Line({8, 4}, {8, 60}, 6, Paints::Linear({8, 4}, glm::vec4(1, 1, 1, 0), {8, 32}, glm::vec4(1, 1, 1, 1)));
        return ToTexture(image);
    }();
    return texture;
}

std::shared_ptr<Texture> GrassTexture() {
    // GroundTexture uses four seeds in a row, here 11 to 14. Seeds less than four apart would make
    // two grounds share noise seeds.
    static auto t = GroundTexture({0.22f, 0.36f, 0.16f}, {0.42f, 0.55f, 0.26f}, 11, 0.3f);
    return t;
}
std::shared_ptr<Texture> ScorchTexture() {
    static auto t = GroundTexture({0.07f, 0.06f, 0.05f}, {0.3f, 0.25f, 0.2f}, 23, 0.5f);
    return t;
}
std::shared_ptr<Texture> AsphaltTexture() {
    static auto t = GroundTexture({0.2f, 0.2f, 0.21f}, {0.33f, 0.33f, 0.34f}, 37, 0.6f);
    return t;
}
std::shared_ptr<Texture> SandTexture() {
    // 41 is the first seed free after the asphalt's 37 to 40.
    static auto t = GroundTexture({0.6f, 0.53f, 0.4f}, {0.8f, 0.74f, 0.58f}, 41, 0.4f);
    return t;
}

}  // namespace GameArt
