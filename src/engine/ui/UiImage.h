// UiImage: the canvas's image (named apart from the content's in-memory picture): a rectangle
// of colour, or of a picture tinted by the colour. A Sliced image is a frame: its corners keep
// their size and its edges and centre stretch over the rect.
#pragma once

#include <glm/glm.hpp>

#include "engine/Rect.h"
#include "engine/ui/Graphic.h"

class UiImage : public Graphic {
public:
    enum class Type { Simple, Sliced };
    Type type = Type::Simple;
    bool fillCenter = true;  // Sliced: draw the middle too

    void Populate(UiMesh& mesh) override;
};

// The quads of a frame stretched over `rect`. `border` is the frame's left, bottom, right and
// top widths in the rect's units, `uvBorder` the same widths in the picture's uv; borders wider
// than the rect shrink in proportion so that opposite corners just meet.
void AddSlicedQuads(UiMesh& mesh, const Rect& rect, glm::vec4 border, const Rect& uv, glm::vec4 uvBorder,
                    glm::vec4 color, bool fillCenter);
