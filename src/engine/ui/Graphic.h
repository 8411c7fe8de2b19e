// Graphic: the base of everything the canvas draws (images, text): a colour, a material,
// whether it takes pointer hits, and the triangles it contributes, built in its own local
// space with the texture it samples.
#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/Component.h"
#include "engine/Rect.h"
#include "engine/render/Material.h"

class Canvas;
class RectTransform;

struct UiVertex {
    glm::vec3 position;  // the graphic's local space, canvas units
    glm::vec2 uv;
    glm::vec4 color;
};

struct UiMesh {
    std::vector<UiVertex> vertices;
    std::vector<uint32_t> indices;

    void Clear() {
        vertices.clear();
        indices.clear();
    }
    // Two triangles from min to max, clockwise as the camera sees them (x right, y up), the
    // winding the renderer takes for front faces, so that materials that cull back faces draw
    // them too.
    void AddQuad(glm::vec2 min, glm::vec2 max, glm::vec2 uvMin, glm::vec2 uvMax, glm::vec4 color);
};

class Graphic : public BuiltinComponent {
public:
    glm::vec4 color{1.0f};  // multiplies the texture (the tint)
    // Drawn with this material instead of the canvas's "UI/Default": a blur ("UI/Blur" blurs
    // what was drawn before it), a highlight, a screen capture on "Unlit/Texture"... Graphics
    // that share material and texture are drawn together.
    MaterialPtr material;
    // Whether pointer presses stop at this graphic. A press goes to the topmost target.
    bool raycastTarget = true;

    RectTransform* rectTransform() const;
    Canvas* canvas() const;
    // Whether a point of the rect (local space) counts as a hit; the rect test comes first.
    virtual bool HitTest(glm::vec2 /*local*/) const { return true; }
    // Appends this graphic's triangles to `mesh`.
    virtual void Populate(UiMesh& mesh) = 0;
    // The texture its uvs are in; null: the material's own main texture (white for the
    // default material).
    virtual Texture* mainTexture() const { return nullptr; }

    // Subclasses that need these call the base first.
    void Awake() override;
    void OnDestroy() override;
};
