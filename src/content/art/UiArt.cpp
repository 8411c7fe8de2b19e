/*
 * Draws the interface's pictures in code the first time they are asked for and hands out the kept
 * sprite after that. A public function owns a static slot and gives Cached a lambda that paints an
 * Image and turns it into a sprite through ToSprite. The pictures are built back to front: dark
 * strokes first, then fills, then highlights, so swapping two drawing calls changes what covers
 * what. The skyline and the city previews take their variety from a seeded number sequence, which
 * makes the order of the random draws part of the picture.
 */
#include "content/art/UiArt.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <vector>

#include "content/art/Painter.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

namespace {
using W = Enums::Weapon;
using glm::vec2;
using glm::vec4;

constexpr int kIconPixels = 192;
constexpr float kPi = 3.14159265358979f;

// The border is passed on to the sprite as it is. Box, Outline and Shadow set it; the other
// pictures leave it at zero.
UiArt::SpritePtr ToSprite(const Image& image, glm::vec4 border = glm::vec4(0.0f)) {
    auto texture = Texture::FromPixels(image.width, image.height, image.rgba.data(), TextureFormat::RGBA32, false);
    return Sprite::Create(texture, glm::vec4(0.0f), glm::vec2(0.5f), 100.0f, border);
}

// Draws once and keeps the result for the process.
UiArt::SpritePtr Cached(UiArt::SpritePtr& slot, const std::function<UiArt::SpritePtr()>& draw) {
    // The slot is a static of the caller, so the draw function runs on the first request and later
    // calls skip it. A null result would leave the slot empty and be drawn again next time.
    if (!slot) slot = draw();
    return slot;
}

Paint Solid(vec4 color) { return Paints::Solid(color); }

// A point of a shape laid out along +x, turned by `degrees` (clockwise on screen) about `c`.
struct Frame2 {
    vec2 c;
    float degrees;
    // With y pointing down, a positive angle turns clockwise: at 90 degrees the local point (1, 0)
    // lands one pixel below c.
    vec2 operator()(vec2 local) const {
        const float a = glm::radians(degrees), ca = std::cos(a), sa = std::sin(a);
        return c + vec2(local.x * ca - local.y * sa, local.x * sa + local.y * ca);
    }
};

// The first point is not repeated at the end, because Stroke and Painter::Polygon both close the
// loop themselves.
std::vector<vec2> EllipsePoints(const Frame2& f, vec2 radii, int count = 40) {
    std::vector<vec2> points;
    for (int i = 0; i < count; ++i) {
        const float t = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(count);
        points.push_back(f(vec2(std::cos(t) * radii.x, std::sin(t) * radii.y)));
    }
    return points;
}

// A dark edge around a shape: its outline stroked before the shape is filled over it.
void Stroke(Painter& p, const std::vector<vec2>& points, float width, vec4 color) {
    // The stroke is centred on the outline, so half its width shows once the fill covers the inner
    // half: a width of 6 leaves an edge of 3. Neighbouring lines overlap at the corners with their
    // round caps, so a translucent colour would build up there; the callers pass opaque ones.
    for (size_t i = 0; i < points.size(); ++i) p.Line(points[i], points[(i + 1) % points.size()], width, Solid(color));
}

// Lowers the alpha where a signed distance is negative (cuts holes into white icons).
void Erase(Image& image, vec2 min, vec2 max, const std::function<float(vec2)>& distance) {
    // Works on pixels already in the image, so it has to run after the shape it cuts. The extra
    // pixel on each side leaves room for the soft edge, and the limits keep it inside the image.
    for (int y = std::max(0, static_cast<int>(min.y) - 1); y <= std::min(image.height - 1, static_cast<int>(max.y) + 1); ++y)
        for (int x = std::max(0, static_cast<int>(min.x) - 1); x <= std::min(image.width - 1, static_cast<int>(max.x) + 1); ++x) {
            const float coverage = std::clamp(0.5f - distance(vec2(x + 0.5f, y + 0.5f)), 0.0f, 1.0f);
            if (coverage <= 0.0f) continue;
            vec4 c = image.Get(x, y);
            // Scaling the alpha rather than setting it keeps edges that are already soft: a
            // coverage of 0.25 leaves three quarters of what was there. The colour itself stays.
            c.a *= 1.0f - coverage;
            image.Set(x, y, c);
        }
}

const vec4 kInk(0.07f, 0.07f, 0.09f, 1.0f);
const vec4 kSteelLight(0.56f, 0.60f, 0.66f, 1.0f);
const vec4 kSteelDark(0.22f, 0.25f, 0.29f, 1.0f);

// A finned bomb, nose along +x of its frame; `length` is nose to fin tips.
void Bomb(Painter& p, vec2 c, float length, float degrees, vec4 band, vec4 bodyLight = kSteelLight,
          vec4 bodyDark = kSteelDark) {
    // Half the body's length and half its width. For a length of 100, a is 36 and b about 15; the
    // body is shifted forward by 0.12 a, so the nose lies near +40 and the fins end near -50. The
    // point c is therefore not the exact middle.
    const float a = length * 0.36f, b = a * 0.42f;
    const Frame2 f{c, degrees};
    std::vector<vec2> body;
    for (int i = 0; i < 48; ++i) {
        const float t = 2.0f * kPi * static_cast<float>(i) / 48.0f;
        float x = std::cos(t) * a, y = std::sin(t) * b;
        // The factor is 1 at x = 0, so the tapered rear half joins the front without a step; at x
        // = -a / 2 it is 1 - 0.42 * 0.25 = 0.895.
        if (x < 0.0f) y *= 1.0f - 0.42f * (x / a) * (x / a);  // tapers towards the tail
        body.push_back(f(vec2(x + a * 0.12f, y)));
    }
    const float tail = -a * 0.9f;
    const float stroke = std::max(3.0f, length * 0.035f);
    std::array<std::vector<vec2>, 2> fins;
    for (int side = 0; side < 2; ++side) {
        // Mirrors the same fin across the bomb's axis.
        const float s = side == 0 ? -1.0f : 1.0f;
        fins[static_cast<size_t>(side)] = {f(vec2(tail + a * 0.35f, s * b * 0.35f)), f(vec2(tail - a * 0.42f, s * b * 1.05f)),
                                          f(vec2(tail - a * 0.5f, s * b * 0.9f)), f(vec2(tail - a * 0.42f, s * b * 0.1f))};
    }
    const std::vector<vec2> tailBox = {f(vec2(tail + a * 0.1f, -b * 0.2f)), f(vec2(tail - a * 0.48f, -b * 0.2f)),
                                       f(vec2(tail - a * 0.48f, b * 0.2f)), f(vec2(tail + a * 0.1f, b * 0.2f))};
    // The strokes of all the parts come before the fills. If each part were stroked and filled in
    // turn, the ink of a later part would run across an earlier one where they overlap.
    for (const auto& fin : fins) Stroke(p, fin, stroke, kInk);
    Stroke(p, tailBox, stroke, kInk);
    Stroke(p, body, stroke, kInk);
    // The fins take a darker shade of the band; the last factor of 1 leaves the alpha alone.
    for (const auto& fin : fins) p.Polygon(fin, Solid(band * vec4(0.8f, 0.8f, 0.8f, 1.0f)));
    p.Polygon(tailBox, Solid(bodyDark));
    // The gradient runs across the body and turns with it. At the 50 degrees used for single
    // bombs, the light side at local -b faces up and to the right. Filling the body last hides the
    // front of the fins and the tail box.
    p.Polygon(body, Paints::Linear(f(vec2(0, -b)), bodyLight, f(vec2(0, b)), bodyDark));
    // The coloured band and a glint.
    const float x0 = a * 0.05f, x1 = a * 0.3f;
    // Half the body's width at x, from the ellipse centred at 0.12 a; 0.97 keeps the band just
    // inside the outline. The taper is left out because x0 lies only 0.07 a behind that centre,
    // where it narrows the body by about 0.2 percent. The max keeps the root from going negative.
    auto half = [&](float x) { return b * std::sqrt(std::max(0.0f, 1.0f - ((x - a * 0.12f) / a) * ((x - a * 0.12f) / a))) * 0.97f; };
    p.Polygon({f(vec2(x0, -half(x0))), f(vec2(x1, -half(x1))), f(vec2(x1, half(x1))), f(vec2(x0, half(x0)))}, Solid(band));
    // The glint sits on the light side, towards the nose, and is turned by the same angle as the
    // body.
    p.Polygon(EllipsePoints(Frame2{f(vec2(a * 0.45f, -b * 0.45f)), degrees}, vec2(a * 0.32f, b * 0.16f), 24),
              Solid(vec4(1.0f, 1.0f, 1.0f, 0.45f)));
}

// The radiation sign: three blades around a hub.
void Trefoil(Painter& p, vec2 c, float radius, vec4 color) {
    for (int i = 0; i < 3; ++i) {
        // The blades are centred at 90, 210 and 330 degrees; with the sine negated below, the
        // first points straight up.
        const float mid = glm::radians(90.0f + 120.0f * static_cast<float>(i));
        std::vector<vec2> blade;
        for (int k = 0; k <= 10; ++k) {
            const float t = mid - glm::radians(30.0f) + glm::radians(60.0f) * static_cast<float>(k) / 10.0f;
            blade.push_back(c + radius * vec2(std::cos(t), -std::sin(t)));
        }
        // Walks back along the inner arc so that the outline goes round the blade without crossing
        // itself.
        for (int k = 10; k >= 0; --k) {
            const float t = mid - glm::radians(30.0f) + glm::radians(60.0f) * static_cast<float>(k) / 10.0f;
            blade.push_back(c + radius * 0.3f * vec2(std::cos(t), -std::sin(t)));
        }
        p.Polygon(blade, Solid(color));
    }
    // The hub ends at 0.2 of the radius and the blades begin at 0.3, which leaves a gap: for a
    // radius of 34, from 6.8 to 10.2.
    p.Circle(c, radius * 0.2f, Solid(color));
}

vec4 BandOf(W weapon) {
    switch (weapon) {
        case W::BombSmall1x:
        case W::BombSmall3x: return vec4(1.0f, 0.84f, 0.2f, 1.0f);
        case W::BombMedium1x:
        case W::BombMedium3x: return vec4(1.0f, 0.55f, 0.12f, 1.0f);
        // DrawWeapon asks for a band only for the small, medium and large bombs, so this is the
        // colour of the large ones.
        default: return vec4(0.92f, 0.2f, 0.16f, 1.0f);
    }
}

Image DrawWeapon(W weapon) {
    Image image(kIconPixels, kIconPixels);
    Painter p(image);
    const vec2 c(kIconPixels * 0.5f);
    // Offsets and sizes below are written for a 192 pixel icon and multiplied by S. A new shape
    // needs the same factor, or it will not follow a change of kIconPixels.
    const float S = kIconPixels / 192.0f;
    switch (weapon) {
        // At 50 degrees the nose points down and to the right; the three single bombs differ in
        // length and band colour alone.
        case W::BombSmall1x: Bomb(p, c, 118 * S, 50, BandOf(weapon)); break;
        case W::BombMedium1x: Bomb(p, c, 150 * S, 50, BandOf(weapon)); break;
        case W::BombLarge1x: Bomb(p, c, 178 * S, 50, BandOf(weapon)); break;
        case W::BombSmall3x:
        case W::BombMedium3x:
        case W::BombLarge3x: {
            const float len = (weapon == W::BombSmall3x ? 78 : weapon == W::BombMedium3x ? 90 : 102) * S;
            // The lower middle bomb comes last in the list, so it covers the two upper ones where
            // they meet.
            for (vec2 at : {vec2(-46, -34), vec2(46, -34), vec2(0, 30)}) Bomb(p, c + at * S, len, 62, BandOf(weapon));
            break;
        }
        case W::BombNuclear: {
            const Frame2 f{c, 45};
            const vec4 yellow(1.0f, 0.82f, 0.16f, 1.0f), deep(0.86f, 0.58f, 0.05f, 1.0f);
            const std::vector<vec2> box = {f(vec2(-48 * S, -30 * S)), f(vec2(-86 * S, -36 * S)), f(vec2(-86 * S, 36 * S)),
                                           f(vec2(-48 * S, 30 * S))};
            // The body starts at 10 - 64 = -54 on the axis while the tail box reaches to -48, so
            // the two overlap and no gap shows at the join.
            const std::vector<vec2> body = EllipsePoints(Frame2{f(vec2(10 * S, 0)), 45}, vec2(64 * S, 52 * S), 48);
            Stroke(p, box, 6 * S, kInk);
            Stroke(p, body, 6 * S, kInk);
            p.Polygon(box, Solid(kSteelDark));
            p.Polygon(body, Paints::Linear(f(vec2(0, -52 * S)), yellow, f(vec2(0, 52 * S)), deep));
            // The sign gets only a centre, not the frame, so it stays upright while the bomb is
            // tilted by 45 degrees.
            Trefoil(p, f(vec2(12 * S, 0)), 34 * S, kInk);
            break;
        }
        case W::BombTsar: {
            // A mushroom cloud over a glowing ground.
            p.Ellipse(c + vec2(0, 70) * S, vec2(84, 16) * S, Paints::Radial(c + vec2(0, 70) * S, 84 * S, vec4(1, 0.75f, 0.3f, 1), vec4(0.9f, 0.3f, 0.1f, 0)));
            const vec4 hot(1.0f, 0.78f, 0.3f, 1.0f), dark(0.62f, 0.16f, 0.08f, 1.0f);
            // Widens from 28 at the top to 52 at the ground. Its upper end is covered by the puffs
            // drawn later.
            std::vector<vec2> stem = {c + vec2(-14, -20) * S, c + vec2(14, -20) * S, c + vec2(26, 72) * S, c + vec2(-26, 72) * S};
            Stroke(p, stem, 6 * S, kInk);
            p.Polygon(stem, Paints::Linear(c + vec2(0, -20) * S, hot, c + vec2(0, 72) * S, dark));
            p.Ellipse(c + vec2(0, 14) * S, vec2(40, 10) * S, Solid(vec4(0.85f, 0.42f, 0.16f, 1)));
            const vec2 puffs[] = {{-44, -38}, {44, -38}, {-22, -60}, {22, -60}, {0, -44}, {-58, -20}, {58, -20}, {0, -22}};
            // The dark discs are all drawn before the coloured ones. The cloud then gets one
            // common outline of 31 - 27 = 4 and no ink between neighbouring puffs.
            for (vec2 at : puffs) p.Circle(c + at * S, 31 * S, Solid(kInk));
            // The gradient is centred above the cloud and not on each puff, so overlapping puffs
            // match in colour and read as one mass.
            for (vec2 at : puffs)
                p.Circle(c + at * S, 27 * S, Paints::Radial(c + vec2(0, -70) * S, 110 * S, vec4(1, 0.92f, 0.55f, 1), vec4(0.86f, 0.3f, 0.1f, 1)));
            Trefoil(p, c + vec2(0, -40) * S, 20 * S, vec4(0.3f, 0.06f, 0.04f, 1));
            break;
        }
        case W::BombAntimatter: {
            // The outer colour has an alpha of 0 at the same radius as the circle, so the glow
            // fades out without a visible rim.
            p.Circle(c, 86 * S, Paints::Radial(c, 86 * S, vec4(0.75f, 0.4f, 1.0f, 0.7f), vec4(0.4f, 0.1f, 0.8f, 0.0f)));
            for (float tilt : {30.0f, -30.0f, 90.0f}) {
                const auto orbit = EllipsePoints(Frame2{c, tilt}, vec2(78, 26) * S, 60);
                // The darker, wider stroke leaves 1.5 on either side of the light one. Both are
                // drawn before the next orbit, so a later orbit crosses over an earlier one with
                // its dark edge intact.
                Stroke(p, orbit, 7 * S, vec4(0.2f, 0.05f, 0.35f, 1));
                Stroke(p, orbit, 4 * S, vec4(0.85f, 0.7f, 1.0f, 1));
            }
            p.Circle(c, 30 * S, Solid(vec4(0.2f, 0.05f, 0.35f, 1)));
            p.Circle(c, 26 * S, Paints::Radial(c - vec2(6, 6) * S, 30 * S, vec4(1, 1, 1, 1), vec4(0.7f, 0.3f, 1.0f, 1)));
            break;
        }
        case W::OrbitCannon: {
            const vec2 sat = c + vec2(0, -58) * S, ground = c + vec2(0, 70) * S;
            p.Ellipse(ground, vec2(60, 14) * S, Paints::Radial(ground, 60 * S, vec4(0.8f, 1, 1, 1), vec4(0.2f, 0.8f, 1, 0)));
            // The beam widens from 16 at the satellite to 36 at the ground, with a white core from
            // 6 to 12 drawn over it. The satellite follows later and hides where the beam starts.
            p.Polygon({sat + vec2(-8, 10) * S, sat + vec2(8, 10) * S, ground + vec2(18, 0) * S, ground + vec2(-18, 0) * S},
                      Paints::Linear(sat, vec4(0.5f, 0.95f, 1, 0.9f), ground, vec4(0.9f, 1, 1, 1)));
            p.Polygon({sat + vec2(-3, 10) * S, sat + vec2(3, 10) * S, ground + vec2(6, 0) * S, ground + vec2(-6, 0) * S}, Solid(vec4(1, 1, 1, 1)));
            for (float side : {-1.0f, 1.0f}) {
                const vec2 a = sat + vec2(side * 24, -14) * S, b = sat + vec2(side * 86, 14) * S;
                // For the left panel b.x is smaller than a.x, so the corners are sorted before
                // they are used as min and max. The ink box is 4 larger on each side than the
                // panel.
                p.RoundRect(glm::min(a, b) - vec2(4) * S, glm::max(a, b) + vec2(4) * S, 4 * S, Solid(kInk));
                p.RoundRect(glm::min(a, b), glm::max(a, b), 2 * S, Paints::Linear(a, vec4(0.3f, 0.5f, 0.95f, 1), b, vec4(0.15f, 0.25f, 0.6f, 1)));
                // Three dividers, at a quarter, half and three quarters of the panel's width.
                for (int k = 1; k < 4; ++k) {
                    const float x = glm::mix(a.x, b.x, static_cast<float>(k) / 4.0f);
                    p.Line(vec2(x, sat.y - 14 * S), vec2(x, sat.y + 14 * S), 2 * S, Solid(vec4(0.7f, 0.8f, 1, 0.8f)));
                }
            }
            // Drawn after the panels, which start 24 from the centre, so the hull's ink reaching
            // to 26 covers their inner ends.
            p.RoundRect(sat + vec2(-26, -26) * S, sat + vec2(26, 22) * S, 10 * S, Solid(kInk));
            p.RoundRect(sat + vec2(-22, -22) * S, sat + vec2(22, 18) * S, 8 * S, Paints::Linear(sat + vec2(0, -22) * S, kSteelLight, sat + vec2(0, 18) * S, kSteelDark));
            p.Circle(sat + vec2(0, 12) * S, 9 * S, Solid(vec4(0.6f, 0.95f, 1, 1)));
            break;
        }
        case W::MeteorRain: {
            struct Rock {
                vec2 at;
                float r;
            };
            for (const Rock& rock : {Rock{{38, 44}, 30}, Rock{{-40, 10}, 20}, Rock{{10, -50}, 16}}) {
                const vec2 m = c + rock.at * S;
                // Points up and to the left, back along the path of a rock that falls down and to
                // the right.
                const vec2 dir = glm::normalize(vec2(-1.0f, -1.25f));
                const vec2 side(-dir.y, dir.x);
                // The tail is a triangle as wide as the rock at its base and 3.6 radii long,
                // fading to an alpha of 0 at the tip. The rock is drawn next and covers the flat
                // base.
                p.Polygon({m + side * rock.r * S, m + dir * rock.r * 3.6f * S, m - side * rock.r * S},
                          Paints::Linear(m, vec4(1, 0.6f, 0.15f, 0.95f), m + dir * rock.r * 3.6f * S, vec4(1, 0.85f, 0.3f, 0)));
                p.Circle(m, (rock.r + 4) * S, Solid(kInk));
                p.Circle(m, rock.r * S, Paints::Radial(m + vec2(-0.3f, -0.3f) * rock.r * S, rock.r * 1.4f * S, vec4(0.95f, 0.6f, 0.3f, 1), vec4(0.45f, 0.2f, 0.1f, 1)));
                p.Circle(m + vec2(0.3f, 0.25f) * rock.r * S, rock.r * 0.28f * S, Solid(vec4(0.35f, 0.15f, 0.08f, 1)));
            }
            break;
        }
    }
    return image;
}

Image DrawCoin(int size) {
    Image image(size, size);
    Painter p(image);
    const vec2 c(size * 0.5f);
    // Less than half the size, so that the soft edge is not cut off: at 96 pixels R is about 45,
    // which leaves nearly 3 pixels on each side. The other parts are fractions of R and scale with
    // it.
    const float R = size * 0.47f;
    p.Circle(c, R, Solid(vec4(0.55f, 0.34f, 0.04f, 1)));
    p.Circle(c, R * 0.9f, Paints::Linear(c - vec2(0, R), vec4(1.0f, 0.9f, 0.42f, 1), c + vec2(0, R), vec4(0.9f, 0.6f, 0.1f, 1)));
    p.Ring(c, R * 0.72f, R * 0.07f, Solid(vec4(0.75f, 0.48f, 0.06f, 1)));
    p.Star(c, R * 0.45f, R * 0.2f, 0.0f, Solid(vec4(0.8f, 0.52f, 0.06f, 1)));
    p.Ellipse(c + vec2(-R * 0.3f, -R * 0.45f), vec2(R * 0.3f, R * 0.12f), Solid(vec4(1, 1, 1, 0.45f)));
    return image;
}

Image DrawStar(int size) {
    Image image(size, size);
    Painter p(image);
    // A star reaches R above its centre but only about 0.81 R below, so the centre is set lower.
    // At 96 pixels the star runs from about 4.8 to 88; centred at 48 it would sit much closer to
    // the top edge.
    const vec2 c(size * 0.5f, size * 0.53f);
    const float R = size * 0.48f;
    p.Star(c, R, R * 0.48f, 0.0f, Solid(vec4(0.62f, 0.36f, 0.02f, 1)));
    // The smaller star leaves the darker one showing around it as a border.
    p.Star(c, R * 0.84f, R * 0.4f, 0.0f, Paints::Linear(c - vec2(0, R), vec4(1.0f, 0.95f, 0.5f, 1), c + vec2(0, R), vec4(1.0f, 0.66f, 0.1f, 1)));
    return image;
}

// The shapes in DrawControl and Checkbox use plain pixel offsets from the centre. Changing this
// value moves the centre but does not scale them.
constexpr int kControlPixels = 128;

Image DrawControl(UiArt::Icon icon) {
    using I = UiArt::Icon;
    Image image(kControlPixels, kControlPixels);
    Painter p(image);
    const vec2 c(kControlPixels * 0.5f);
    const Paint white = Solid(vec4(1.0f));
    // Laid out pointing right, with both strokes meeting at (16, 0), and turned by the frame; 90
    // degrees therefore points down and 270 up. The round caps fill the corner.
    auto chevron = [&](float degrees) {
        const Frame2 f{c, degrees};
        p.Line(f(vec2(-14, -30)), f(vec2(16, 0)), 16, white);
        p.Line(f(vec2(16, 0)), f(vec2(-14, 30)), 16, white);
    };
    switch (icon) {
        case I::Pause:
            p.RoundRect(c + vec2(-34, -40), c + vec2(-10, 40), 6, white);
            p.RoundRect(c + vec2(10, -40), c + vec2(34, 40), 6, white);
            break;
        case I::Restart: {
            // The arc covers 290 degrees counter-clockwise and leaves a gap of 70 at the right,
            // into which the arrowhead points.
            p.Arc(c, 38, 15, 60.0f, 350.0f, white);
            const float a = glm::radians(60.0f);
            const vec2 end = c + 38.0f * vec2(std::cos(a), -std::sin(a));
            const vec2 tangent(-std::sin(a), -std::cos(a));  // along the arc, backwards
            const vec2 out(std::cos(a), -std::sin(a));
            // The tangent follows the arc away from its 60 degree end, so subtracting it puts the
            // tip in the gap, clockwise of that end. The base is 44 wide against a stroke of 15.
            p.Polygon({end + out * 22.0f, end - out * 22.0f, end - tangent * 26.0f}, white);
            break;
        }
        case I::ArrowRight: chevron(0); break;
        case I::ArrowDown: chevron(90); break;
        case I::ArrowLeft: chevron(180); break;
        case I::ArrowUp: chevron(270); break;
        case I::Lock: {
            // A half ring for the top of the shackle. The two lines lead its ends down to 0, below
            // the top of the body at -4, so the parts join without a gap.
            p.Arc(c + vec2(0, -14), 24, 11, 0.0f, 180.0f, white);
            p.Line(c + vec2(-24, -14), c + vec2(-24, 0), 11, white);
            p.Line(c + vec2(24, -14), c + vec2(24, 0), 11, white);
            p.RoundRect(c + vec2(-38, -4), c + vec2(38, 48), 10, white);
            // Must follow the body, as there would be nothing to cut before it. The rectangle has
            // to enclose the whole keyhole, since pixels outside it are not visited beyond a one
            // pixel margin.
            Erase(image, c + vec2(-10, 6), c + vec2(10, 38), [&](vec2 q) {
                const float hole = glm::length(q - (c + vec2(0, 16))) - 8.0f;
                const vec2 d = glm::abs(q - (c + vec2(0, 28))) - vec2(3.5f, 10.0f);
                const float slot = glm::length(glm::max(d, vec2(0.0f))) + std::min(std::max(d.x, d.y), 0.0f);
                // The smaller of two signed distances is the union of the shapes: a round hole of
                // radius 8 over a slot 7 wide and 20 tall.
                return std::min(hole, slot);
            });
            break;
        }
        case I::Warning: {
            const std::vector<vec2> tri = {c + vec2(0, -48), c + vec2(54, 44), c + vec2(-54, 44)};
            // The stroke has the same white as the fill, so it does not show as an outline: it
            // grows the triangle by 7 and rounds its corners.
            Stroke(p, tri, 14, vec4(1.0f));
            p.Polygon(tri, white);
            Erase(image, c + vec2(-10, -26), c + vec2(10, 36), [&](vec2 q) {
                // Divides by the squared length without a guard; the one call below passes ends 30
                // pixels apart.
                auto segment = [](vec2 x, vec2 a, vec2 b) {
                    const vec2 ab = b - a;
                    const float t = std::clamp(glm::dot(x - a, ab) / glm::dot(ab, ab), 0.0f, 1.0f);
                    return glm::length(x - (a + ab * t));
                };
                // The stem covers -22 to 20 and the dot 22.5 to 35.5 below the centre, so a strip
                // of 2.5 pixels stays white between them.
                return std::min(segment(q, c + vec2(0, -16), c + vec2(0, 14)) - 6.0f, glm::length(q - (c + vec2(0, 29))) - 6.5f);
            });
            break;
        }
        case I::Target:
            p.Ring(c, 40, 10, white);
            // The four lines cross the ring, which covers 35 to 45 from the centre. With their
            // caps they end at 62.5, just inside the half width of 64.
            for (vec2 d : {vec2(1, 0), vec2(-1, 0), vec2(0, 1), vec2(0, -1)}) p.Line(c + d * 22.0f, c + d * 58.0f, 9, white);
            p.Circle(c, 9, white);
            break;
        case I::Tick:
            p.Line(c + vec2(-34, 2), c + vec2(-10, 28), 16, white);
            p.Line(c + vec2(-10, 28), c + vec2(36, -26), 16, white);
            break;
    }
    return image;
}

Image Checkbox(bool ticked) {
    Image image(kControlPixels, kControlPixels);
    Painter p(image);
    const vec2 c(kControlPixels * 0.5f);
    // The frame is the same in both states, so switching between the two pictures does not move
    // it. The stroke lies inside the 100 pixel square, which leaves 41 pixels on each side of the
    // centre for the tick.
    p.RoundRectOutline(c - vec2(50), c + vec2(50), 16, 9, Solid(vec4(1.0f)));
    if (ticked) {
        p.Line(c + vec2(-26, 2), c + vec2(-8, 22), 13, Solid(vec4(1.0f)));
        p.Line(c + vec2(-8, 22), c + vec2(28, -20), 13, Solid(vec4(1.0f)));
    }
    return image;
}

// A small deterministic random source for the pictures.
struct Dice {
    uint32_t state;
    float Next() {
        // Unsigned arithmetic wraps at 32 bits, which the sequence relies on.
        state = state * 1664525u + 1013904223u;
        // The upper 24 bits fit a float exactly; dividing by 2 to the power of 24 gives a value
        // from 0 up to but not including 1.
        return static_cast<float>(state >> 8) / 16777216.0f;
    }
    float Range(float a, float b) { return a + (b - a) * Next(); }
};

// Fills whole pixels with hard edges, unlike the painter's shapes. The maximum is left out, so
// rectangles that share an edge do not overlap: x from 2.7 to 5.2 fills columns 2, 3 and 4.
void FillRect(Image& image, vec2 min, vec2 max, vec4 color) {
    for (int y = std::max(0, static_cast<int>(min.y)); y < std::min(image.height, static_cast<int>(max.y)); ++y)
        for (int x = std::max(0, static_cast<int>(min.x)); x < std::min(image.width, static_cast<int>(max.x)); ++x)
            image.Blend(x, y, color, 1.0f);
}

Image DrawSkyline() {
    constexpr int w = 1600, h = 420;
    Image image(w, h);
    Painter p(image);
    Dice dice{7u};
    // Far towers, hazy purple.
    for (float x = -20; x < w;) {
        const float bw = dice.Range(40, 110), bh = dice.Range(120, 300);
        FillRect(image, vec2(x, h - bh), vec2(x + bw, h), vec4(0.24f, 0.14f, 0.26f, 1));
        x += bw + dice.Range(-10, 14);
    }
    // Smoke rising from the fires, behind the near blocks, lit from below.
    const float fires[] = {260, 720, 1180, 1460};
    for (float fx : fires)
        for (int k = 0; k < 10; ++k) {
            // Goes from 0 at the lowest puff to 1 at the top. Over that range the puff climbs from
            // y = 250 to 0, drifts right by up to 140, grows from 30 to 90 and fades.
            const float t = static_cast<float>(k) / 9.0f;
            const vec2 at(fx + std::sin(t * 3.0f + fx) * 26.0f + t * t * 140.0f, h - 170 - t * 250);
            const float r = 30 + t * 60;
            p.Circle(at, r, Paints::Radial(at + vec2(0, r * 0.5f), r * 1.4f, vec4(0.42f, 0.26f, 0.24f, 0.5f - t * 0.35f),
                                           vec4(0.2f, 0.15f, 0.18f, 0.3f - t * 0.22f)));
        }
    // Near blocks, dark, with lit windows; some broken off by the bombing.
    for (float x = -10; x < w;) {
        const float bw = dice.Range(60, 150), bh = dice.Range(80, 230);
        const bool broken = dice.Next() < 0.3f;
        const vec4 wall(0.07f, 0.06f, 0.1f, 1);
        if (broken) {
            std::vector<vec2> outline = {vec2(x, h), vec2(x, h - bh)};
            // Five points between the walls, each at a random 55 to 100 percent of the full
            // height, make the jagged top.
            for (int k = 1; k < 6; ++k) outline.push_back(vec2(x + bw * k / 6.0f, h - bh * dice.Range(0.55f, 1.0f)));
            outline.push_back(vec2(x + bw, h - bh * 0.7f));
            outline.push_back(vec2(x + bw, h));
            p.Polygon(outline, Solid(wall));
        } else {
            FillRect(image, vec2(x, h - bh), vec2(x + bw, h), wall);
        }
        // Windows sit on a grid of 18 by 22 pixels. The number is drawn before the height test, so
        // each grid place uses one even where a broken block leaves its upper part dark. A lit
        // window uses a second one for its brightness.
        for (float wy = h - bh + 14; wy < h - 10; wy += 22)
            for (float wx = x + 10; wx < x + bw - 14; wx += 18)
                if (dice.Next() < (broken ? 0.15f : 0.45f) && !(broken && wy < h - bh * 0.7f))
                    FillRect(image, vec2(wx, wy), vec2(wx + 8, wy + 11), vec4(1.0f, 0.78f, 0.4f, dice.Range(0.5f, 0.95f)));
        x += bw + dice.Range(2, 24);
    }
    // Fires in the rubble: a glow, then tongues of flame from red to a yellow core.
    for (float fx : fires) {
        const vec2 base(fx, h - 34);
        p.Circle(base, 150, Paints::Radial(base, 150, vec4(1.0f, 0.5f, 0.15f, 0.5f), vec4(1.0f, 0.3f, 0.05f, 0.0f)));
        const vec4 layers[] = {{0.85f, 0.2f, 0.05f, 0.95f}, {1.0f, 0.55f, 0.1f, 0.95f}, {1.0f, 0.88f, 0.45f, 1.0f}};
        for (int k = 0; k < 4; ++k) {
            // Chosen once per tongue, so its three coloured layers share a centre and fit inside
            // one another.
            const float dx = dice.Range(-46, 46), tall = dice.Range(60, 120), wide = dice.Range(22, 34);
            for (int layer = 0; layer < 3; ++layer) {
                // The layers shrink to 1, 0.7 and 0.4 of the size, from the red outside to the
                // yellow core.
                const float s = 1.0f - 0.3f * static_cast<float>(layer);
                std::vector<vec2> flame;
                for (int i = 0; i <= 16; ++i) {  // a teardrop: round at the base, a flicking tip
                    const float t = static_cast<float>(i) / 16.0f * 2.0f * kPi;
                    // Height along the flame: 0 at the base for i = 0 and 16, and 1 at the tip for
                    // i = 8.
                    const float up = (1.0f - std::cos(t)) * 0.5f;
                    // The width narrows towards the tip, where the sine is also near 0. The random
                    // shift grows with the square of the height, so the tip flickers while the
                    // base holds still.
                    const float x = std::sin(t) * wide * s * (1.0f - up * 0.85f) + up * up * dice.Range(-6, 6);
                    flame.push_back(base + vec2(dx + x, 20 - up * tall * s));
                }
                p.Polygon(flame, Solid(layers[layer]));
            }
        }
    }
    return image;
}

// The picture's pixels for a point of a city's 1000 m terrain (x to the right, z down).
vec2 PreviewPoint(float x, float z) { return vec2((x + 500.0f) * 0.64f, (z + 500.0f) * 0.4f); }

float DistanceToPolyline(vec2 q, const std::vector<vec2>& line) {
    // A line with fewer than two points has no segments and returns this large value, which reads
    // as far away.
    float best = 1e9f;
    for (size_t i = 1; i < line.size(); ++i) {
        const vec2 ab = line[i] - line[i - 1];
        // The floor avoids dividing by zero when two points in a row coincide.
        const float t = std::clamp(glm::dot(q - line[i - 1], ab) / std::max(glm::dot(ab, ab), 1e-6f), 0.0f, 1.0f);
        best = std::min(best, glm::length(q - (line[i - 1] + ab * t)));
    }
    return best;
}

Image DrawCityPreview(int cityIndex) {
    constexpr int w = 640, h = 400;
    const bool harbour = cityIndex == 0;
    Image image(w, h, harbour ? vec4(0.52f, 0.6f, 0.44f, 1) : vec4(0.56f, 0.55f, 0.46f, 1));
    Painter p(image);
    Dice dice{harbour ? 11u : 23u};
    // The railway, the river and the sea where the city files lay them: Bayport's line runs
    // round the north of the city and its sea lies south of a straight quay; Ironvale's runs
    // across its north to the north-east corner over the river,
    // which runs from north to south through the east of the city.
    const std::vector<vec2> railway =
        harbour ? std::vector<vec2>{PreviewPoint(-410, -440), PreviewPoint(-410, -240), PreviewPoint(410, -240), PreviewPoint(410, -440)}
                : std::vector<vec2>{PreviewPoint(-500, -230), PreviewPoint(330, -230), PreviewPoint(490, -390)};
    const std::vector<vec2> river =
        harbour ? std::vector<vec2>{}
                : std::vector<vec2>{PreviewPoint(245, -500), PreviewPoint(238, -300), PreviewPoint(252, -120), PreviewPoint(240, 60),
                                    PreviewPoint(250, 240), PreviewPoint(242, 500)};
    // (150 + 500) * 0.4 puts the shore at y = 260.
    const float kQuay = PreviewPoint(0, 150).y;  // Bayport's shore
    // Tells whether a roof may stand at a pixel. The sleepers reach 7 from the railway's middle
    // and the river's stroke 9 from its own, so limits of 9 and 16 keep 2 and 7 pixels clear.
    auto land = [&](vec2 q) {
        if (DistanceToPolyline(q, railway) < 9.0f) return false;
        if (harbour) return q.y < kQuay - 6.0f;  // the sea lies south of the quay
        return DistanceToPolyline(q, river) > 16.0f;
    };
    // Streets on a grid, then blocks of roofs between them.
    constexpr float cell = 80.0f, street = 12.0f;
    // The starts of 40 and 30 are repeated in the block loops further down and must change
    // together, or the roofs would land on the streets.
    for (float x = 40; x < w; x += cell) FillRect(image, vec2(x, 0), vec2(x + street, h), vec4(0.3f, 0.3f, 0.32f, 1));
    for (float y = 30; y < h; y += cell) FillRect(image, vec2(0, y), vec2(w, y + street), vec4(0.3f, 0.3f, 0.32f, 1));
    // Water, over the streets that run into it.
    if (harbour) {
        FillRect(image, vec2(0, kQuay), vec2(w, h), vec4(0.2f, 0.42f, 0.62f, 1));
        for (int k = 0; k < 5; ++k) {
            // Five piers from x = 70 to 570, each starting on the shore and running 60 pixels out.
            const vec2 a(70.0f + 125.0f * k, kQuay);
            p.Line(a, a + vec2(0, 60), 12, Solid(vec4(0.5f, 0.47f, 0.42f, 1)));  // piers
        }
    } else {
        // The round caps of neighbouring segments fill the bends.
        for (size_t i = 1; i < river.size(); ++i) p.Line(river[i - 1], river[i], 18, Solid(vec4(0.24f, 0.44f, 0.58f, 1)));
    }
    // The railway, with sleepers, and its bridge over the river.
    for (size_t i = 1; i < railway.size(); ++i) {
        // Two equal points in a row would have no direction to normalise, so the points of the
        // railway must differ from their neighbours.
        const vec2 a = railway[i - 1], b = railway[i], along = glm::normalize(b - a), across(-along.y, along.x);
        p.Line(a, b, 7, Solid(vec4(0.45f, 0.4f, 0.34f, 1)));
        const float length = glm::length(b - a);
        for (float t = 0; t < length; t += 6.0f) {
            const vec2 m = a + along * t;
            // Sleepers within 12 pixels of the river's middle get the lighter bridge colour. The
            // water is 9 wide on each side, so the bridge reaches about 3 pixels onto the banks.
            const bool bridge = !harbour && DistanceToPolyline(m, river) < 12.0f;
            p.Line(m - across * 6.0f, m + across * 6.0f, 2, Solid(bridge ? vec4(0.62f, 0.6f, 0.56f, 1) : vec4(0.3f, 0.24f, 0.2f, 1)));
        }
        // The rails come after the sleepers so that they lie on top of them.
        for (float side : {-2.5f, 2.5f}) p.Line(a + across * side, b + across * side, 1.2f, Solid(vec4(0.7f, 0.7f, 0.72f, 1)));
    }
    for (float bx = 40 + street; bx < w; bx += cell)
        for (float by = 30 + street; by < h; by += cell) {
            // Leaves 4 pixels to the streets. For the first column, bx is 52 and the block runs
            // from 56 to 116, between the streets at 40 to 52 and 120 to 132.
            const vec2 blockMin(bx + 4, by + 4), blockMax(bx + cell - street - 4, by + cell - street - 4);
            bool dry = true;  // a river or the railway may run through a block's middle
            // Tests a 5 by 5 grid of points, 15 pixels apart on a 60 pixel block, and stops at the
            // first that is not land. Corners alone would miss a line that runs through the
            // middle.
            for (int i = 0; i <= 4 && dry; ++i)
                for (int j = 0; j <= 4 && dry; ++j) dry = land(glm::mix(blockMin, blockMax, vec2(i, j) / 4.0f));
            // Left before a random number is drawn, so moving the water or the railway also
            // changes the look of the blocks that follow.
            if (!dry) continue;
            if (dice.Next() < 0.14f) {  // a park
                p.RoundRect(blockMin, blockMax, 6, Solid(vec4(0.32f, 0.55f, 0.3f, 1)));
                for (int k = 0; k < 4; ++k)
                    p.Circle(vec2(dice.Range(blockMin.x + 8, blockMax.x - 8), dice.Range(blockMin.y + 8, blockMax.y - 8)), 7,
                             Solid(vec4(0.22f, 0.42f, 0.2f, 1)));
                continue;
            }
            // The harbour test comes first, so the harbour city draws no number here.
            const bool factory = !harbour && dice.Next() < 0.35f;
            const int split = factory ? 1 : 2;
            // A factory takes the whole 60 pixel block. Otherwise four plots of 30 share it, each
            // with a roof of 26 after the gap of 2 on every side.
            const vec2 size = (blockMax - blockMin) / static_cast<float>(split);
            for (int i = 0; i < split; ++i)
                for (int j = 0; j < split; ++j) {
                    const vec2 mn = blockMin + size * vec2(i, j) + vec2(2), mx = mn + size - vec2(4);
                    const float shade = dice.Range(0.55f, 0.85f);
                    const vec4 roof = factory ? vec4(0.5f, 0.42f, 0.36f, 1) * vec4(shade + 0.2f, shade + 0.2f, shade + 0.2f, 1)
                                              : vec4(0.86f, 0.8f, 0.7f, 1) * vec4(shade, shade, shade, 1);
                    // Drawn before its roof and shifted right and down, so only a strip of it
                    // shows.
                    p.RoundRect(mn + vec2(3, 3), mx + vec2(3, 3), 3, Solid(vec4(0, 0, 0, 0.3f)));  // shadow
                    p.RoundRect(mn, mx, 3, Solid(roof));
                    if (factory) p.Circle(mx - vec2(12, 12), 6, Solid(vec4(0.2f, 0.18f, 0.17f, 1)));  // a chimney
                }
        }
    // A border to frame it.
    p.RoundRectOutline(vec2(2), vec2(w - 2, h - 2), 8, 4, Solid(vec4(0.1f, 0.1f, 0.12f, 0.8f)));
    return image;
}
}  // namespace

namespace UiArt {

SpritePtr WeaponIcon(Enums::Weapon weapon) {
    // Indexed by the enum's value, which must stay below kWeaponCount.
    static std::array<SpritePtr, Enums::kWeaponCount> icons;
    return Cached(icons[static_cast<size_t>(weapon)], [weapon] { return ToSprite(DrawWeapon(weapon)); });
}

SpritePtr Coin() {
    static SpritePtr s;
    return Cached(s, [] { return ToSprite(DrawCoin(96)); });
}

SpritePtr Star() {
    static SpritePtr s;
    return Cached(s, [] { return ToSprite(DrawStar(96)); });
}

SpritePtr ControlIcon(Icon icon) {
    // Ten slots, one for each case in DrawControl; a further icon needs a larger array as well as
    // its own case.
    static std::array<SpritePtr, 10> icons;
    return Cached(icons[static_cast<size_t>(icon)], [icon] { return ToSprite(DrawControl(icon)); });
}

SpritePtr CheckboxEmpty() {
    static SpritePtr s;
    return Cached(s, [] { return ToSprite(Checkbox(false)); });
}

SpritePtr CheckboxFull() {
    static SpritePtr s;
    return Cached(s, [] { return ToSprite(Checkbox(true)); });
}

SpritePtr Box() {
    static SpritePtr s;
    return Cached(s, [] {
        Image image(64, 64);
        Painter p(image);
        p.RoundRect(vec2(1), vec2(63), 22, Solid(vec4(1.0f)));
        p.RoundRectOutline(vec2(1), vec2(63), 22, 3, Solid(vec4(1.0f, 1.0f, 1.0f, 1.0f)));
        // Inset by 3 with a radius 3 smaller, so the inner and outer corners share a centre and
        // the white edge keeps an even width.
        p.RoundRect(vec2(4), vec2(60), 19, Paints::Linear(vec2(0, 4), vec4(0.97f, 0.97f, 0.97f, 1), vec2(0, 60), vec4(0.86f, 0.86f, 0.86f, 1)));
        // The rounded corners end at 1 + 22 = 23, so a border of 24 holds them whole.
        return ToSprite(image, glm::vec4(24.0f));
    });
}

SpritePtr Outline() {
    static SpritePtr s;
    return Cached(s, [] {
        Image image(64, 64);
        Painter(image).RoundRectOutline(vec2(2), vec2(62), 22, 6, Solid(vec4(1.0f)));
        // The corners end at 2 + 22 = 24, inside the border of 26.
        return ToSprite(image, glm::vec4(26.0f));
    });
}

SpritePtr Shadow() {
    static SpritePtr s;
    return Cached(s, [] {
        constexpr int n = 96;
        Image image(n, n);
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                // Distance to a square of 8 pixels on each side of the centre. Pixels within it
                // get 0 and the full darkness.
                const vec2 q = glm::abs(vec2(x + 0.5f, y + 0.5f) - vec2(n * 0.5f)) - vec2(n * 0.5f - 40.0f);
                const float d = glm::length(glm::max(q, vec2(0.0f)));
                // Fades out over 36 pixels, so the shadow ends 44 from the centre along an axis
                // and leaves a clear margin of 4. Squaring it below softens the fall: halfway out
                // the alpha is 0.25 * 0.6 = 0.15.
                const float a = std::clamp(1.0f - d / 36.0f, 0.0f, 1.0f);
                image.Set(x, y, vec4(0, 0, 0, a * a * 0.6f));
            }
        // With a border of 44 the middle strip runs from 44 to 52, inside the flat part from 40 to
        // 56, where the alpha does not change along that axis.
        return ToSprite(image, glm::vec4(44.0f));
    });
}

SpritePtr Disc() {
    static SpritePtr s;
    return Cached(s, [] {
        Image image(128, 128);
        Painter(image).Circle(vec2(64), 62, Solid(vec4(1.0f)));
        return ToSprite(image);
    });
}

SpritePtr StickBase() {
    static SpritePtr s;
    return Cached(s, [] {
        Image image(256, 256);
        Painter p(image);
        const vec2 c(128);
        p.Circle(c, 122, Solid(vec4(1, 1, 1, 0.16f)));
        // Covers 114.5 to 121.5 from the centre, just within the faint disc of radius 122.
        p.Ring(c, 118, 7, Solid(vec4(1, 1, 1, 0.8f)));
        for (float degrees : {0.0f, 90.0f, 180.0f, 270.0f}) {
            const Frame2 f{c, degrees};
            // One arrowhead laid out at the right, pointing outwards, and turned to the four sides
            // by the frame.
            p.Polygon({f(vec2(100, 0)), f(vec2(84, -12)), f(vec2(84, 12))}, Solid(vec4(1, 1, 1, 0.7f)));
        }
        return ToSprite(image);
    });
}

SpritePtr StickKnob() {
    static SpritePtr s;
    return Cached(s, [] {
        Image image(128, 128);
        Painter p(image);
        const vec2 c(64);
        p.Circle(c, 62, Solid(vec4(0.1f, 0.1f, 0.12f, 0.35f)));
        // Leaves a 6 pixel rim of the translucent disc below. The gradient's centre is moved up
        // and to the left, which makes the knob look lit from there.
        p.Circle(c, 56, Paints::Radial(c - vec2(14, 16), 74, vec4(1, 1, 1, 1), vec4(0.78f, 0.8f, 0.84f, 1)));
        p.Ring(c, 40, 3, Solid(vec4(0.6f, 0.62f, 0.66f, 0.7f)));
        return ToSprite(image);
    });
}

SpritePtr MenuSky() {
    static SpritePtr s;
    return Cached(s, [] {
        // The colour changes only from row to row, so four columns are enough.
        Image image(4, 256);
        for (int y = 0; y < 256; ++y) {
            const float t = static_cast<float>(y) / 255.0f;
            const vec4 top(0.05f, 0.06f, 0.14f, 1), mid(0.3f, 0.12f, 0.28f, 1), low(0.95f, 0.45f, 0.2f, 1);
            // Both branches give mid at t = 0.6, which is row 153, so the two gradients meet
            // without a seam.
            const vec4 c = t < 0.6f ? glm::mix(top, mid, t / 0.6f) : glm::mix(mid, low, (t - 0.6f) / 0.4f);
            for (int x = 0; x < 4; ++x) image.Set(x, y, c);
        }
        return ToSprite(image);
    });
}

SpritePtr MenuSkyline() {
    static SpritePtr s;
    return Cached(s, [] { return ToSprite(DrawSkyline()); });
}

SpritePtr CityPreview(int cityIndex) {
    static std::array<SpritePtr, 2> previews;
    // An index outside the range gets the nearest preview. The lambda uses the limited value too,
    // so the slot and the picture drawn into it agree.
    const int i = std::clamp(cityIndex, 0, 1);
    return Cached(previews[static_cast<size_t>(i)], [i] { return ToSprite(DrawCityPreview(i)); });
}

}  // namespace UiArt
