/*
 * Makes the meshes, colours and materials that buildings are put together from. Surface textures
 * are computed pixel by pixel from a hash, each built on first use and kept in a static. The
 * material functions pass their texture to one cache, which hands the same material to everyone
 * who asks for the same family, colour and tiling. Glass has a single shared material, while the
 * sea gets a fresh one per call.
 */
#include "content/buildings/BuildingArt.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <tuple>

#include "content/art/Image.h"
#include "content/art/MeshBuilder.h"
#include "content/art/Painter.h"
#include "engine/render/Texture.h"

namespace {
// A cheap hash noise in 0..1, so textures need no random state.
float Hash(int x, int y, uint32_t seed) {
    // Unsigned arithmetic wraps on overflow, so the same x, y and seed give the same value on
    // every run. The low 16 bits divided by 65535 cover 0 to 1, both ends included.
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return static_cast<float>((h ^ (h >> 16)) & 0xffffu) / 65535.0f;
}

TexturePtr ToTexture(const Image& image) { return Texture::FromPixels(image.width, image.height, image.rgba.data()); }

// Light grey with blotches and grain; the material colour tints it.
TexturePtr RoughTexture(uint32_t seed, float contrast) {
    constexpr int kSize = 64;
    Image image(kSize, kSize);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            // Integer division gives all pixels of an 8 by 8 or 4 by 4 cell the same hash, which
            // makes the blotches. The weights 0.5, 0.3 and 0.2 add up to 1, so v stays between 1 -
            // contrast and 1: a contrast of 0.18 gives 0.82 to 1.
            const float blotch = Hash(x / 8, y / 8, seed) * 0.5f + Hash(x / 4, y / 4, seed + 1) * 0.3f;
            const float grain = Hash(x, y, seed + 2) * 0.2f;
            const float v = 1.0f - contrast * (blotch + grain);
            image.Set(x, y, glm::vec4(v, v, v, 1.0f));
        }
    return ToTexture(image);
}

TexturePtr RibbedTexture() {
    constexpr int kSize = 64;
    Image image(kSize, kSize);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            // One rib every 8 pixels puts 8 whole ribs in the 64 pixel width, so the pattern
            // repeats without a seam. The cosine swings the brightness between 0.64 and 1.
            const float rib = 0.82f + 0.18f * std::cos(static_cast<float>(x) * 6.2831853f / 8.0f);
            const float v = rib - 0.06f * Hash(x, y, 7);
            image.Set(x, y, glm::vec4(v, v, v, 1.0f));
        }
    return ToTexture(image);
}

// One bay of one storey: wall around a window with a pale reflection at the top. The glass
// is marked by an alpha below 1, which the facade material turns into a mirror of the sky.
TexturePtr WindowTexture() {
    constexpr int kSize = 64;
    Image image(kSize, kSize, glm::vec4(0.92f, 0.92f, 0.9f, 1.0f));
    Painter p(image);
    p.RoundRect({10, 14}, {54, 52}, 1.5f,
                Paints::Linear({0, 14}, glm::vec4(0.45f, 0.55f, 0.62f, 1), {0, 52}, glm::vec4(0.12f, 0.17f, 0.24f, 1)));
    p.RoundRect({0, 58}, {64, 64}, 0.0f, Paints::Solid(glm::vec4(0.7f, 0.7f, 0.68f, 1)));
    // The loop starts one pixel inside the window's rectangle, which leaves its edge opaque. Only
    // alpha changes; the painted gradient is read back and kept.
    for (int y = 15; y < 52; ++y)
        for (int x = 11; x < 54; ++x) {
            glm::vec4 c = image.Get(x, y);
            c.a = 0.45f;
            image.Set(x, y, c);
        }
    return ToTexture(image);
}

MaterialPtr Make(const TexturePtr& texture, glm::vec4 color, float gloss) {
    MaterialPtr m = Material::Create("Standard");
    m->SetMainTexture(texture);
    m->SetColor(color);
    m->SetFloat("_Glossiness", gloss);
    return m;
}

// Materials keyed by what tells them apart; the texture is shared by each family.
using Key = std::tuple<int, float, float, float, float, float, float>;
// The key leaves out texture and gloss, so a family number must always come with the same pair;
// otherwise the first caller's choice wins. A new kind of material needs a number of its own. The
// result is shared: a change made to it shows on everything that uses it.
MaterialPtr Cached(int family, glm::vec4 color, glm::vec2 tiles, const TexturePtr& texture, float gloss) {
    static std::map<Key, MaterialPtr> cache;
    const Key key{family, color.r, color.g, color.b, color.a, tiles.x, tiles.y};
    auto it = cache.find(key);
    if (it != cache.end()) return it->second;
    MaterialPtr m = Make(texture, color, gloss);
    m->SetMainTextureScale(tiles);
    return cache.emplace(key, m).first->second;
}

// Splits 0xRRGGBB into channels from 0 to 1 with full alpha: 0xe8dcc4 becomes 232, 220 and 196
// over 255, about 0.91, 0.86 and 0.77.
glm::vec4 Rgb(int hex) {
    return {static_cast<float>((hex >> 16) & 255) / 255.0f, static_cast<float>((hex >> 8) & 255) / 255.0f,
            static_cast<float>(hex & 255) / 255.0f, 1.0f};
}
}  // namespace

namespace BuildingArt {

MeshPtr Box() { return Shapes::Cube(); }

// A prism with a 1 by 1 base at y = 0 and its ridge at y = 1 along x, so an object's scale sets
// the roof's size directly. The corners of each face are ordered so that the cross product of its
// first two edges points outward; keep that order when changing a face.
MeshPtr Gable() {
    static MeshPtr mesh = [] {
        MeshBuilder b;
        const glm::vec3 l0(-0.5f, 0, -0.5f), l1(-0.5f, 0, 0.5f), lt(-0.5f, 1, 0);
        const glm::vec3 r0(0.5f, 0, -0.5f), r1(0.5f, 0, 0.5f), rt(0.5f, 1, 0);
        b.Quad(l0, lt, rt, r0);  // slope facing -z
        b.Quad(r1, rt, lt, l1);  // slope facing +z
        b.Triangle(l0, l1, lt);  // gable ends
        b.Triangle(r1, r0, rt);
        b.Quad(l0, r0, r1, l1);  // underside
        return b.Build("Gable");
    }();
    return mesh;
}

MeshPtr Tank() {
    static MeshPtr mesh = Shapes::Cylinder(20);
    return mesh;
}

MeshPtr Dome() {
    static MeshPtr mesh = [] {
        MeshBuilder b;
        b.Sphere(0.5f, 12, 20);
        return b.Build("Dome");
    }();
    return mesh;
}

Palette PaletteFor(const char* kind, uint32_t seed) {
    const std::string k = kind;
    // The seed modulo the list's length picks the entry, so a building keeps its colours for a
    // given seed: seed 7 takes index 2 of the five house palettes and index 3 of the four office
    // ones. Adding or removing an entry reshuffles the picks for that kind. The palette is
    // returned by value because the list dies with the call.
    auto pick = [seed](std::initializer_list<Palette> list) { return *(list.begin() + seed % list.size()); };
    if (k == "house")
        return pick({{Rgb(0xe8dcc4), Rgb(0xf4f0e6), Rgb(0x9a4a34)},
                     {Rgb(0xd9c3a0), Rgb(0xffffff), Rgb(0x6b5b52)},
                     {Rgb(0xc7d3d9), Rgb(0xf0f0f0), Rgb(0x7a3b2e)},
                     {Rgb(0xe3b98f), Rgb(0xf6efe2), Rgb(0x54493f)},
                     {Rgb(0xbfc9a6), Rgb(0xf2f2ea), Rgb(0x8c3f2c)}});
    if (k == "office")
        return pick({{Rgb(0xb9b4aa), Rgb(0x8e8a82), Rgb(0x6f6f6f)},
                     {Rgb(0xcfc6b4), Rgb(0x9c927f), Rgb(0x6a6a66)},
                     {Rgb(0xa8b3ba), Rgb(0x6e7c86), Rgb(0x5f6265)},
                     {Rgb(0xd6cfc2), Rgb(0xb08a6a), Rgb(0x676360)}});
    if (k == "tower")
        return pick({{Rgb(0x9aa3ab), Rgb(0x5d6872), Rgb(0x4f5359)},
                     {Rgb(0xc2c6c8), Rgb(0x3f4a55), Rgb(0x555555)},
                     {Rgb(0xb4aa98), Rgb(0x5a5048), Rgb(0x4d4a47)}});
    if (k == "hall" || k == "warehouse")
        return pick({{Rgb(0x8fa3ad), Rgb(0x5f6f78), Rgb(0x9a9a96)},
                     {Rgb(0xb5533f), Rgb(0x7a3426), Rgb(0x8d8d88)},
                     {Rgb(0xc9b27a), Rgb(0x8a7448), Rgb(0x9c9c98)},
                     {Rgb(0x6f8f6a), Rgb(0x4b6248), Rgb(0x8e8e8a)}});
    if (k == "reactor") return {Rgb(0xd4d2cc), Rgb(0xa9a59c), Rgb(0xbfbcb4)};
    // Any kind not matched above ends here too, without an error.
    return {Rgb(0x9b948a), Rgb(0x7c766d), Rgb(0x6a645c)};  // ruins: weathered and sooty
}

MaterialPtr Plaster(glm::vec4 color) {
    static TexturePtr texture = RoughTexture(11, 0.18f);
    return Cached(0, color, {1, 1}, texture, 0.08f);
}

MaterialPtr Concrete(glm::vec4 color) { return Concrete(color, {1, 1}); }

MaterialPtr Concrete(glm::vec4 color, glm::vec2 tiles) {
    static TexturePtr texture = RoughTexture(23, 0.3f);
    return Cached(1, color, tiles, texture, 0.05f);
}

MaterialPtr Cladding(glm::vec4 color) {
    static TexturePtr texture = RibbedTexture();
    // Four repeats of the 8-rib texture give 32 ribs across a face whose texture coordinates run
    // from 0 to 1.
    return Cached(2, color, {4, 1}, texture, 0.3f);
}

MaterialPtr Glass() {
    static MaterialPtr glass = [] {
        MaterialPtr m = Material::Create("Standard");
        m->SetColor(Rgb(0x35566e));
        m->SetFloat("_Glossiness", 0.92f);
        m->SetFloat("_Reflectivity", 0.6f);
        return m;
    }();
    return glass;
}

// Plain white texture, so the colour shows unmodulated.
MaterialPtr Metal(glm::vec4 color) { return Cached(3, color, {1, 1}, Texture::White(), 0.55f); }

// One texture repeat is one bay of one storey, so tiles of {6, 10} give six bays and ten storeys
// on a face mapped from 0 to 1.
MaterialPtr Facade(glm::vec4 color, glm::vec2 tiles) {
    static TexturePtr texture = WindowTexture();
    MaterialPtr m = Cached(4, color, tiles, texture, 0.2f);
    // Set on the shared material after the lookup; repeated calls write the same values again.
    m->SetFloat("_Reflectivity", 1.0f);
    m->SetFloat("_ReflectionMask", 1.0f);
    return m;
}

// Not cached, because the shore position is stored in the material itself and a shared one would
// carry the last caller's shoreZ.
MaterialPtr Sea(float shoreZ) {
    MaterialPtr m = Material::Create("FX/Water");
    m->SetColor(glm::vec4(0.1f, 0.3f, 0.42f, 1.0f));
    m->SetVector("_SeaFrom", glm::vec4(0.0f, 1.0f, shoreZ, 0.0f));
    return m;
}
}  // namespace BuildingArt
