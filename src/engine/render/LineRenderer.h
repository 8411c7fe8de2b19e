// LineRenderer: a ribbon through a list of points (scorch marks, beams, trails), drawn with
// its material. Width runs from startWidth to endWidth along the line, times
// widthMultiplier; colour from startColor to endColor. The ribbon faces the camera (View), or
// lies across the object's Z axis (TransformZ: a line on the ground with its object turned to
// look down lies flat). Points are in world space unless useWorldSpace is off.
#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/render/Material.h"
#include "engine/render/Renderable.h"

enum class LineAlignment { View, TransformZ };

class LineRenderer final : public Renderable {
public:
    MaterialPtr material;  // null: "Sprites/Default" in the line colours
    float widthMultiplier = 1.0f;
    float startWidth = 1.0f;  // world units
    float endWidth = 1.0f;
    glm::vec4 startColor{1.0f};
    glm::vec4 endColor{1.0f};
    bool useWorldSpace = true;
    bool loop = false;
    LineAlignment alignment = LineAlignment::View;

    int positionCount() const { return static_cast<int>(positions_.size()); }
    // New points start at the origin.
    void SetPositionCount(int count);
    void SetPosition(int index, glm::vec3 position);
    glm::vec3 GetPosition(int index) const;
    void SetPositions(std::vector<glm::vec3> positions);
    const std::vector<glm::vec3>& positions() const { return positions_; }

    void Collect(DrawList& list) override;
    void Prepare(DrawContext& context, DrawItem& item) override;
    void Draw(DrawContext& context, const DrawItem& item) override;

protected:
    Bounds LocalBounds() override;
    bool boundsInWorld() const override { return useWorldSpace; }
    uint64_t ContentVersion() override;

private:
    std::vector<glm::vec3> positions_;
    uint64_t version_ = 1;
};
