/*
 * Builds quads for UI meshes and ties each graphic to its object's UiParts from Awake to
 * OnDestroy. The rect and canvas are looked up on each call, not stored, so a graphic holds no
 * pointer to them that could go stale.
 */
#include "engine/ui/Graphic.h"

#include "engine/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiParts.h"

void UiMesh::AddQuad(glm::vec2 min, glm::vec2 max, glm::vec2 uvMin, glm::vec2 uvMax, glm::vec4 color) {
    // Grown once and written in place: every drawn frame makes thousands of these.
    const size_t v = vertices.size(), i = indices.size();
    vertices.resize(v + 4);
    indices.resize(i + 6);
    UiVertex* out = &vertices[v];
    out[0] = {{min.x, min.y, 0.0f}, {uvMin.x, uvMin.y}, color};
    out[1] = {{max.x, min.y, 0.0f}, {uvMax.x, uvMin.y}, color};
    out[2] = {{max.x, max.y, 0.0f}, {uvMax.x, uvMax.y}, color};
    out[3] = {{min.x, max.y, 0.0f}, {uvMin.x, uvMax.y}, color};
    // Indices count from the start of the whole mesh, so they are offset by the vertices already
    // there: a second quad has base 4 and adds triangles 4, 6, 5 and 4, 7, 6.
    const auto base = static_cast<uint32_t>(v);
    uint32_t* index = &indices[i];
    index[0] = base;
    index[1] = base + 2;
    index[2] = base + 1;
    index[3] = base;
    index[4] = base + 3;
    index[5] = base + 2;
}

RectTransform* Graphic::rectTransform() const { return RectTransform::Of(gameObject()); }

Canvas* Graphic::canvas() const { return Canvas::Of(transform()); }

void Graphic::Awake() { UiParts::Add(gameObject(), this); }
void Graphic::OnDestroy() { UiParts::Remove(gameObject(), this); }
