// UiImage: the canvas's image (named apart from the content's in-memory picture): a rectangle
// of colour, or of a sprite tinted by the colour. A Sliced image is a frame: the sprite's
// borders (Sprite::border) keep their size and its edges and centre stretch over the rect.
#pragma once

#include <glm/glm.hpp>

#include "engine/Rect.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"

class UiImage : public Graphic {
public:
    enum class Type { Simple, Sliced };
    // Null: a plain rectangle of colour (or of the material's own texture).
    SpritePtr sprite;
    Type type = Type::Simple;
    bool fillCenter = true;       // Sliced: draw the middle too
    bool preserveAspect = false;  // Simple: the sprite keeps its shape, as large as fits, centred
    // Sliced: borders in canvas units are the sprite's border pixels × 100 ÷ its pixelsPerUnit
    // (one pixel, one unit, at the usual 100), divided by this.
    float pixelsPerUnitMultiplier = 1.0f;

    void Populate(UiMesh& mesh) override;
    Texture* mainTexture() const override { return sprite ? sprite->texture().get() : nullptr; }
};

// The quads of a frame stretched over `rect`. `border` is the frame's left, bottom, right and
// top widths in the rect's units, `uvBorder` the same widths in the picture's uv; borders wider
// than the rect shrink in proportion so that opposite corners just meet.
void AddSlicedQuads(UiMesh& mesh, const Rect& rect, glm::vec4 border, const Rect& uv, glm::vec4 uvBorder,
                    glm::vec4 color, bool fillCenter);
