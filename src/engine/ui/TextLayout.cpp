/*
 * Turns UTF-8 text into positioned lines and characters. LayoutText decodes the bytes, splits them
 * into paragraphs, wraps each one if asked, drops the lines that do not fit the height, and then
 * places what remains from the top down. Measure supplies the widths for both wrapping and
 * alignment, and the final placement adds the same advances and kerning, so the measured and
 * placed widths agree. The preferred sizes are taken before any line is dropped.
 */
#include "engine/ui/TextLayout.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr uint32_t kReplacement = 0xFFFD;

bool IsSpace(uint32_t c) { return c == ' ' || c == '\t' || c == 0x00A0; }

// The paragraphs of a text: split at "\r\n", "\n" and "\r".
std::vector<std::u32string> Paragraphs(const std::u32string& text) {
    // Starting with one paragraph means empty text still gives one empty line, and "a\n" gives "a"
    // and an empty paragraph.
    std::vector<std::u32string> paragraphs(1);
    for (size_t i = 0; i < text.size(); ++i) {
        const char32_t c = text[i];
        if (c == U'\r' || c == U'\n') {
            if (c == U'\r' && i + 1 < text.size() && text[i + 1] == U'\n') ++i;
            paragraphs.emplace_back();
        } else {
            paragraphs.back().push_back(c);
        }
    }
    return paragraphs;
}

class Measure {
public:
    Measure(Font& font, float size) : font_(font), size_(size) {}
    // Advance of `c` after `previous` (0: none), kerning included.
    float Step(uint32_t previous, uint32_t c) {
        return font_.Advance(c, size_) + (previous ? font_.Kerning(previous, c, size_) : 0.0f);
    }
    // Trailing spaces are left out, so a space hanging at a wrap does not shift centred or
    // right-aligned lines.
    float Width(const std::u32string& line) {
        size_t end = line.size();
        while (end > 0 && IsSpace(line[end - 1])) --end;
        float width = 0.0f;
        for (size_t i = 0; i < end; ++i) width += Step(i ? line[i - 1] : 0, line[i]);
        return width;
    }

private:
    Font& font_;
    float size_;
};

// Greedy wrapping: a line takes characters while they fit; it breaks after its last space, or
// before the character that overflows when the line has no space. Spaces may hang past the
// edge, and the spaces a line breaks at do not start the next one.
std::vector<std::u32string> Wrap(const std::u32string& paragraph, Measure& measure, float maxWidth) {
    std::vector<std::u32string> lines;
    size_t start = 0;
    const size_t n = paragraph.size();
    // The body runs at least once, so an empty paragraph yields an empty line and blank lines keep
    // their height.
    do {
        float width = 0.0f;
        size_t breakAt = 0;  // 0: no space seen on this line
        size_t end = n;
        for (size_t j = start; j < n; ++j) {
            const uint32_t c = paragraph[j];
            const float step = measure.Step(j > start ? paragraph[j - 1] : 0, c);
            // The first character of a line is taken even if it is too wide; otherwise `start`
            // would never advance. The small tolerance absorbs rounding in the summed widths. With
            // advances of 10, no kerning and maxWidth 45, "ab cdef" overflows at 'd' (50), goes
            // back to breakAt = 3, and gives "ab " and "cdef".
            if (!IsSpace(c) && j > start && width + step > maxWidth + 1e-3f) {
                end = breakAt > start ? breakAt : j;
                break;
            }
            width += step;
            if (IsSpace(c)) breakAt = j + 1;
        }
        lines.push_back(paragraph.substr(start, end - start));
        start = end;
        if (start < n)
            while (start < n && IsSpace(paragraph[start])) ++start;
    } while (start < n);
    return lines;
}
}  // namespace

std::u32string DecodeUtf8(std::string_view text) {
    std::u32string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        const auto byte = static_cast<unsigned char>(text[i]);
        int extra = byte < 0x80 ? 0 : (byte >> 5) == 0x6 ? 1 : (byte >> 4) == 0xE ? 2 : (byte >> 3) == 0x1E ? 3 : -1;
        // Rejects a byte that cannot start a sequence, and a sequence that runs past the end of
        // the text, before the loop below reads its later bytes.
        if (extra < 0 || (extra > 0 && i + static_cast<size_t>(extra) >= text.size())) {
            out.push_back(kReplacement);
            ++i;
            continue;
        }
        // The shifted mask keeps only the payload bits of the lead byte: 0x1F, 0x0F or 0x07 for
        // one, two or three extra bytes. E2 82 AC builds up as 0x2, 0x82, 0x20AC.
        uint32_t c = extra == 0 ? byte : byte & (0x3Fu >> extra);
        bool valid = true;
        for (int k = 1; k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(text[i + static_cast<size_t>(k)]);
            if ((next & 0xC0) != 0x80) {
                valid = false;
                break;
            }
            c = (c << 6) | (next & 0x3F);
        }
        if (!valid) {
            out.push_back(kReplacement);
            // Only the lead byte is skipped, so the byte that broke the sequence is decoded
            // afresh: C3 41 gives the replacement character and then 'A'.
            ++i;
            continue;
        }
        out.push_back(c);
        i += static_cast<size_t>(extra) + 1;
    }
    return out;
}

TextLayout LayoutText(std::string_view text, const TextSettings& settings, const Rect& rect) {
    TextLayout layout;
    Font* font = Font::Get(settings.style);
    if (!font || settings.fontSize <= 0.0f) return layout;
    const float size = settings.fontSize;
    Measure measure(*font, size);

    const std::vector<std::u32string> paragraphs = Paragraphs(DecodeUtf8(text));
    // A rect without width turns wrapping off instead of breaking at nearly every character.
    const bool wrap = settings.horizontalOverflow == HorizontalWrapMode::Wrap && rect.width > 0.0f;
    std::vector<std::u32string> lines;
    for (const std::u32string& p : paragraphs) {
        layout.preferredWidth = std::max(layout.preferredWidth, measure.Width(p));
        if (wrap) {
            for (std::u32string& line : Wrap(p, measure, rect.width)) lines.push_back(std::move(line));
        } else {
            lines.push_back(p);
        }
    }

    const float ascent = font->Ascent(size), descent = font->Descent(size);
    const float inkHeight = ascent - descent;  // one line's height without spacing
    const float lineStep = (inkHeight + font->LineGap(size)) * settings.lineSpacing;
    auto blockHeight = [&](size_t count) { return count ? inkHeight + lineStep * static_cast<float>(count - 1) : 0.0f; };
    layout.preferredHeight = blockHeight(lines.size());

    if (settings.verticalOverflow == VerticalWrapMode::Truncate) {
        size_t fit = 0;
        // The first line needs only inkHeight and each further one a full lineStep: with 12 and
        // 15, a height of 45 fits 1 + floor(33 / 15) = 3 lines. A rect lower than one line shows
        // none. The lower limit on lineStep prevents division by zero when the spacing is 0.
        if (rect.height + 1e-3f >= inkHeight)
            fit = 1 + static_cast<size_t>(std::floor((rect.height - inkHeight + 1e-3f) / std::max(lineStep, 1e-6f)));
        if (lines.size() > fit) lines.resize(fit);
    }

    // Both values rely on the order of TextAnchor, three columns to a row: MiddleRight is 5, so
    // column 2 and row 1.
    const int column = static_cast<int>(settings.alignment) % 3;  // 0 left, 1 centre, 2 right
    const int row = static_cast<int>(settings.alignment) / 3;     // 0 upper, 1 middle, 2 lower
    const float height = blockHeight(lines.size());
    // y grows upwards, so the block hangs down from `top`; the height used here counts only the
    // lines left after truncation.
    const float top = row == 0 ? rect.yMax() : row == 1 ? rect.center().y + height * 0.5f : rect.yMin() + height;

    for (size_t i = 0; i < lines.size(); ++i) {
        TextLine line;
        line.text = std::move(lines[i]);
        line.width = measure.Width(line.text);
        line.baseline = top - ascent - lineStep * static_cast<float>(i);
        line.left = column == 0 ? rect.xMin() : column == 1 ? rect.center().x - line.width * 0.5f : rect.xMax() - line.width;
        float pen = line.left;
        for (size_t k = 0; k < line.text.size(); ++k) {
            const uint32_t c = line.text[k];
            // Kerning moves the pen before the character is placed, its advance afterwards. Spaces
            // get no entry but still move the pen.
            if (k > 0) pen += font->Kerning(line.text[k - 1], c, size);
            if (!IsSpace(c)) layout.characters.push_back({c, {pen, line.baseline}});
            pen += font->Advance(c, size);
        }
        layout.lines.push_back(std::move(line));
    }
    return layout;
}
