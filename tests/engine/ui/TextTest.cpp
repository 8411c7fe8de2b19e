// Text layout with the UI font: wrapping a label, breaks, alignment, truncation, the glyphs the
// game prints, and the quads a label draws.
#include <gtest/gtest.h>

#include <string>

#include "UiFixture.h"
#include "engine/Math.h"
#include "engine/render/Camera.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextLayout.h"

namespace {

// Lays out strings with the UI font and checks the lines, glyphs and quads that come out. The
// layout tests call LayoutText() directly with settings and a rect, and use Utf8() to turn its
// UTF-32 lines back into bytes for comparing or measuring again; it writes one to three bytes per
// character, which covers code points below U+10000. The TextGraphic tests go one step further:
// they put a Text on a canvas, collect its mesh with Populate(), and compare vertex positions with
// texture coordinates. Those depend on the canvas scale, so a frame runs between a screen resize
// and Populate().
std::string Utf8(const std::u32string& s) {
    std::string out;
    for (char32_t c : s) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

TEST(TextLayoutTest, AWrappedLabelBreaksBetweenWordsAndFitsItsWidth) {
    ASSERT_NE(Font::Get(FontStyle::Normal), nullptr);
    TextSettings s;
    s.fontSize = 40;
    s.alignment = TextAnchor::UpperCenter;
    // Spans -150 to 150 in x, so a centred line has its middle at 0.
    const Rect rect{-150, -200, 300, 400};
    const std::string message = "Watch a video ad to get 500 coins";
    const TextLayout layout = LayoutText(message, s, rect);

    ASSERT_GE(layout.lines.size(), 3u);
    std::string joined;
    for (const TextLine& line : layout.lines) {
        EXPECT_LE(line.width, rect.width + 1e-3f) << Utf8(line.text);
        EXPECT_NEAR(line.left + line.width * 0.5f, 0.0f, 1e-3f) << "centred";
        EXPECT_NE(line.text.front(), U' ');
        if (!joined.empty()) joined += ' ';
        // A line may keep the space it was broken at. Trailing spaces are cut and one is put back
        // between lines, so the joined text can equal the message exactly.
        std::string text = Utf8(line.text);
        while (!text.empty() && text.back() == ' ') text.pop_back();
        joined += text;
    }
    EXPECT_EQ(joined, message);  // no word was split or lost
    // Each line but the last would have overflowed with the next line's first word.
    for (size_t i = 0; i + 1 < layout.lines.size(); ++i) {
        std::u32string longer = layout.lines[i].text;
        // Adds the space just when the line did not keep it, so the pair is measured with a single
        // gap.
        if (longer.back() != U' ') longer += U' ';
        const std::u32string& next = layout.lines[i + 1].text;
        // When the next line is one word, find() returns npos and substr() takes the whole line.
        longer += next.substr(0, next.find(U' '));
        // preferredWidth is the width without wrapping, so the empty rect does not affect it.
        EXPECT_GT(LayoutText(Utf8(longer), s, {0, 0, 0, 0}).preferredWidth, rect.width);
    }
    // Lines go down the rect from its top, one line height apart.
    EXPECT_LT(layout.lines[0].baseline, rect.yMax());
    // y points up, so a lower line has a smaller baseline and the step is positive.
    const float step = layout.lines[0].baseline - layout.lines[1].baseline;
    EXPECT_GT(step, 40.0f);
    EXPECT_NEAR(layout.lines[1].baseline - layout.lines[2].baseline, step, 1e-3f);
    EXPECT_GT(layout.preferredWidth, rect.width);
}

TEST(TextLayoutTest, BreaksAlignmentAndTruncation) {
    TextSettings s;
    s.fontSize = 30;
    s.horizontalOverflow = HorizontalWrapMode::Overflow;
    s.alignment = TextAnchor::LowerRight;
    const Rect rect{0, 0, 400, 1000};
    // "\r\n", "\n" and a lone "\r" each count as one break, which gives four lines. Counting
    // "\r\n" twice would add an empty one.
    const TextLayout layout = LayoutText("About\r\nVersion 0.1.6\nx\ry", s, rect);
    ASSERT_EQ(layout.lines.size(), 4u);
    EXPECT_EQ(layout.lines[1].text, U"Version 0.1.6");
    for (const TextLine& line : layout.lines) EXPECT_NEAR(line.left + line.width, rect.xMax(), 1e-3f);
    EXPECT_GT(layout.lines.back().baseline, rect.yMin());  // the descent fits above the bottom
    EXPECT_LT(layout.lines.back().baseline, rect.yMin() + 15.0f);

    // Room for two lines only: the rest is dropped; with Overflow it is kept.
    const float twoLines = layout.lines[0].baseline - layout.lines[2].baseline;
    s.alignment = TextAnchor::UpperLeft;
    EXPECT_EQ(LayoutText("a\nb\nc\nd", s, {0, 0, 100, twoLines}).lines.size(), 2u);
    s.verticalOverflow = VerticalWrapMode::Overflow;
    EXPECT_EQ(LayoutText("a\nb\nc\nd", s, {0, 0, 100, twoLines}).lines.size(), 4u);
}

TEST(TextLayoutTest, AWordWiderThanTheRectBreaksInsideAndTheGamesSymbolsExist) {
    TextSettings s;
    s.fontSize = 40;
    // One word with no space to break at, in a rect just three times the font size wide, so the
    // breaks have to fall between letters.
    const TextLayout layout = LayoutText("Wwwwwwwwwwwwwwww", s, {0, 0, 120, 500});
    EXPECT_GE(layout.lines.size(), 3u);
    for (const TextLine& line : layout.lines) EXPECT_LE(line.width, 120.0f + 1e-3f);

    for (FontStyle style : {FontStyle::Normal, FontStyle::Bold}) {
        Font* font = Font::Get(style);
        ASSERT_NE(font, nullptr);
        EXPECT_TRUE(font->HasGlyph(U'∞'));
        EXPECT_TRUE(font->HasGlyph(U'%'));
        const AtlasGlyph infinity = font->Rasterize(U'∞', 48);
        EXPECT_GT(infinity.size.x, infinity.size.y);  // wider than tall
    }
    // The literal is split because a hex escape takes every hex digit after it: "\x9E5" would be
    // read as one character. The three bytes carry the bits 2, 08 and 1E, which join to U+221E.
    EXPECT_EQ(DecodeUtf8("\xE2\x88\x9E" "5"), U"∞5");
    // The bad byte becomes a single replacement character and decoding goes on with the next byte.
    // The `b` is split off because it is a hex digit too.
    EXPECT_EQ(DecodeUtf8("a\xFF" "b"), U"a\uFFFDb");
}

class TextGraphic : public UiFixture {};

TEST_F(TextGraphic, ALabelDrawsOneInkedQuadPerVisibleCharacterAtScreenResolution) {
    RectTransform* r = AddRect("label", root(), {0, 0}, {600, 100});
    Text* text = r->gameObject()->AddComponent<Text>();
    text->text = "500 coins";
    text->fontSize = 50;
    UiMesh mesh;
    text->Populate(mesh);
    // Nine characters less the space leave 8 quads, each with 4 vertices and two triangles of 3
    // indices.
    EXPECT_EQ(mesh.vertices.size(), 8u * 4u);  // the space has no ink
    EXPECT_EQ(mesh.indices.size(), 8u * 6u);
    for (const UiVertex& v : mesh.vertices) {
        // Positions count from the middle of the 600 by 100 rect, so its left side is at -300 and
        // its top at 50.
        EXPECT_GE(v.position.x, -300.0f);
        EXPECT_LE(v.position.y, 50.0f);
        EXPECT_GE(v.uv.x, 0.0f);
        EXPECT_LE(v.uv.x, 1.0f);
    }
    // On a screen twice as tall the glyphs are rasterised twice as large, at the same layout size.
    const float width = mesh.vertices[1].position.x - mesh.vertices[0].position.x;
    // Vertices 0 and 1 share a horizontal edge, so their uv distance is the glyph's width in the
    // atlas. At scale 2 that doubles while the width in canvas units stays.
    const float uvWidth = mesh.vertices[1].uv.x - mesh.vertices[0].uv.x;
    Display::Resized(3840, 2160);
    Frame();
    mesh.Clear();
    text->Populate(mesh);
    EXPECT_NEAR(mesh.vertices[1].position.x - mesh.vertices[0].position.x, width, width * 0.1f);
    EXPECT_NEAR(mesh.vertices[1].uv.x - mesh.vertices[0].uv.x, uvWidth * 2.0f, uvWidth * 0.2f);
}

TEST_F(TextGraphic, ALabelAtRestPutsEveryGlyphOnWholePixelsTexelForPixel) {
    // 4:3, so a canvas unit is 0.711 pixels and the layout falls between pixels.
    Display::Resized(1024, 768);
    GameObject* eye = GameObject::Create("ui camera");
    // Off the origin and turned, so the canvas no longer lines up with the world axes and a
    // skipped conversion would show.
    eye->transform()->SetPositionAndRotation({7, -3, 2}, Math::Euler(0, 20, 0));
    Camera* camera = eye->AddComponent<Camera>();
    // The fractions keep the label off the pixel grid: 13.3 units are about 9.46 pixels here.
    RectTransform* r = AddRect("label", root(), {13.3f, -7.7f}, {600, 100});
    Text* text = r->gameObject()->AddComponent<Text>();
    text->text = "Watch 500 coins";
    text->fontSize = 37;
    const float texels = static_cast<float>(FontAtlas::kSize);
    // The cast gives both entries the type Camera*, which the braced list needs to have an element
    // type.
    for (Camera* through : {static_cast<Camera*>(nullptr), camera}) {
        SCOPED_TRACE(through ? "through a UI camera" : "in pixels");
        canvas->uiCamera = through;
        // Undoes the half scale left by the previous pass; the frame after it lets the label come
        // to rest before its mesh is taken.
        r->transform()->SetLocalScale(glm::vec3(1.0f));
        Frame();
        UiMesh mesh;
        text->Populate(mesh);
        ASSERT_FALSE(mesh.vertices.empty());
        const float atRestWidth = (mesh.vertices[1].uv.x - mesh.vertices[0].uv.x) * texels;
        // Vertex q is a quad's lower left corner, q + 1 the lower right and q + 2 the upper right.
        for (size_t q = 0; q < mesh.vertices.size(); q += 4) {
            const glm::vec2 min(canvas->WorldToScreenPoint(r->transform()->TransformPoint(mesh.vertices[q].position)));
            const glm::vec2 max(canvas->WorldToScreenPoint(r->transform()->TransformPoint(mesh.vertices[q + 2].position)));
            EXPECT_NEAR(min.x, std::round(min.x), 0.01f);
            EXPECT_NEAR(min.y, std::round(min.y), 0.01f);
            // uv values are fractions of the atlas side, so times kSize they are texels. Equal
            // sizes in texels and pixels mean that each texel covers one pixel, with no blur from
            // resampling.
            EXPECT_NEAR(max.x - min.x, (mesh.vertices[q + 1].uv.x - mesh.vertices[q].uv.x) * texels, 0.01f);
            EXPECT_NEAR(max.y - min.y, (mesh.vertices[q + 2].uv.y - mesh.vertices[q].uv.y) * texels, 0.01f);
        }
        // Being scaled (popping in), the same glyphs are stretched, not rasterised anew.
        r->transform()->SetLocalScale(glm::vec3(0.5f));
        mesh.Clear();
        text->Populate(mesh);
        const glm::vec2 a(canvas->WorldToScreenPoint(r->transform()->TransformPoint(mesh.vertices[0].position)));
        const glm::vec2 b(canvas->WorldToScreenPoint(r->transform()->TransformPoint(mesh.vertices[1].position)));
        // An unchanged uv width shows that the same atlas glyph is still in use, and the next
        // check that it covers half as many pixels.
        EXPECT_NEAR((mesh.vertices[1].uv.x - mesh.vertices[0].uv.x) * texels, atRestWidth, 1e-3f);
        EXPECT_NEAR(b.x - a.x, atRestWidth * 0.5f, atRestWidth * 0.03f);
    }
}

}  // namespace
