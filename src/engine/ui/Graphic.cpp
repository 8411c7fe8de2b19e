#include "engine/ui/Graphic.h"

#include "engine/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiParts.h"

void UiMesh::AddQuad(glm::vec2 min, glm::vec2 max, glm::vec2 uvMin, glm::vec2 uvMax, glm::vec4 color) {
    const auto base = static_cast<uint32_t>(vertices.size());
    vertices.push_back({{min.x, min.y, 0.0f}, {uvMin.x, uvMin.y}, color});
    vertices.push_back({{max.x, min.y, 0.0f}, {uvMax.x, uvMin.y}, color});
    vertices.push_back({{max.x, max.y, 0.0f}, {uvMax.x, uvMax.y}, color});
    vertices.push_back({{min.x, max.y, 0.0f}, {uvMin.x, uvMax.y}, color});
    indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

RectTransform* Graphic::rectTransform() const { return RectTransform::Of(gameObject()); }

Canvas* Graphic::canvas() const { return Canvas::Of(transform()); }

void Graphic::Awake() { UiParts::Add(gameObject(), this); }
void Graphic::OnDestroy() { UiParts::Remove(gameObject(), this); }
