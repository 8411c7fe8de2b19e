// Text: a label drawn with the UI font, laid out inside its rect (see TextLayout.h).
#pragma once

#include <string>

#include "engine/ui/Graphic.h"
#include "engine/ui/TextLayout.h"

class Text : public Graphic {
public:
    std::string text;
    FontStyle fontStyle = FontStyle::Normal;
    int fontSize = 14;  // canvas units per em
    float lineSpacing = 1.0f;
    TextAnchor alignment = TextAnchor::UpperLeft;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;

    // The layout for the current text, settings and rect (kept until one of them changes).
    const TextLayout& layout();
    float preferredWidth() { return layout().preferredWidth; }
    float preferredHeight() { return layout().preferredHeight; }

    void Populate(UiMesh& mesh) override;
    Texture* mainTexture() const override;

private:
    // How the label's plane lies on the screen: when `aligned`, local (x, y) is at screen
    // origin + (x, y) × pixelsPerUnit.
    struct PixelGrid {
        bool aligned = false;
        glm::vec2 origin{0.0f};
        float pixelsPerUnit = 1.0f;
    };
    PixelGrid ScreenGrid(float pixelsPerUnit) const;
    TextSettings Settings() const;

    TextLayout layout_;
    std::string laidOutText_;
    TextSettings laidOutSettings_;
    Rect laidOutRect_{};
    bool laidOut_ = false;
};
