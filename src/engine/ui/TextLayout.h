// Text layout: breaks a UTF-8 string into lines that fit a rect and places each character on
// its line, in canvas units. Line breaks are "\n", "\r\n" and a lone "\r"; wrapping breaks
// after spaces, and inside a word only when the word alone is wider than the rect.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Rect.h"
#include "engine/ui/Font.h"

enum class TextAnchor {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight,
};
enum class HorizontalWrapMode { Wrap, Overflow };
enum class VerticalWrapMode { Truncate, Overflow };  // Truncate drops lines that do not fit

struct TextSettings {
    FontStyle style = FontStyle::Normal;
    float fontSize = 14.0f;    // canvas units per em
    float lineSpacing = 1.0f;  // multiple of the font's line height
    TextAnchor alignment = TextAnchor::UpperLeft;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
};

struct PlacedCharacter {
    uint32_t codepoint;
    glm::vec2 pen;  // on the baseline, at the character's left edge
};

struct TextLine {
    std::u32string text;  // without the break
    float width = 0.0f;   // without trailing spaces
    float baseline = 0.0f;
    float left = 0.0f;
};

struct TextLayout {
    std::vector<TextLine> lines;          // the lines shown
    std::vector<PlacedCharacter> characters;  // every shown character but the spaces
    float preferredWidth = 0.0f;   // the widest line with no wrapping
    float preferredHeight = 0.0f;  // the height of all lines at the rect's width
};

std::u32string DecodeUtf8(std::string_view text);

// Lays out `text` in `rect` (in the rect's own space). Empty when the font is missing.
TextLayout LayoutText(std::string_view text, const TextSettings& settings, const Rect& rect);
