// Explodable: the content tool that pre-cuts a flat prop (a sprite, or a quad mesh such as a
// billboard face or a wall panel) with the fracture generator and arranges the result for
// play: "keeper" holding the intact "solid" prop, which swaps itself for the hidden
// "sliced" fragments when a blast first reaches it. The steps run one by one, as a content
// author would take them: slice (again, if the cut does not please), clear, finalise; then,
// when wanted, the solid's tiling material. Finalising removes the tool from the prop.
#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/Component.h"
#include "engine/Ref.h"

class GameObject;

class Explodable : public Component {
public:
    enum class ShatterType { Voronoi = 0, Triangle = 1 };

    bool resetScaleForPieces = false;  // bake the prop's scale into the fragment meshes
    int extraPoints = 0;               // random cut sites besides the outline's corners
    int subshatterSteps = 0;           // further passes over every fragment
    glm::vec2 materialOffset{0.0f};    // texture offset of the solid's own material
    ShatterType shatterType = ShatterType::Voronoi;
    std::vector<Ref<GameObject>> pieces;               // the fragments of the last cut
    std::vector<std::vector<glm::vec3>> polygons3D;    // their outlines in the world, for previews

    // Cuts the prop; the fragments become its hidden children. A second cut replaces the first.
    void ButtonSlice();
    // Removes the fragments of the last cut.
    void ButtonClear();
    // Builds keeper / solid / sliced from the prop and its fragments and removes this tool.
    void ButtonFinalize();
    // Gives the prop a copy of its material ("custom") whose texture tiles with the prop's size.
    void ButtonUpdateSolidMaterial();
    // Rebuilds polygons3D from the fragments' outlines: where each outline lies in the world.
    void RebuildOutlines();
};
