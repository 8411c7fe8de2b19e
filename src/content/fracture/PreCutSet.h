// PreCutSet: what cutting a prop leaves, kept once per prop kind and size, so that every copy
// of the prop is built from it and nothing is cut twice: the hidden pieces of a keeper /
// solid / sliced arrangement (fragments with meshes of their own, or box segments), placed
// in the keeper's space.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/Mesh.h"

class GameObject;
class PreCutProp;
class Transform;

struct PreCutPiece {
    MeshPtr mesh;
    glm::vec3 position{0.0f};  // in the keeper's space
    glm::quat rotation{1, 0, 0, 0};
    glm::vec3 scale{1.0f};
    bool box = false;          // a box collider (segments) or its mesh as collider (fragments)
    float health = 100.0f;
};

struct PreCutSet {
    std::vector<PreCutPiece> pieces;
};

namespace PreCut {
// The set kept for `key` (a prop kind and its size). The first time, `cut` makes it, with
// the game's random source seeded from the key and given back as it was afterwards, so the
// cut is the same on every run and the game's own draws are untouched.
const PreCutSet& Cached(const std::string& key, const std::function<PreCutSet()>& cut);
// How many sets have been cut since the process started.
int cutsMade();

// The pieces below `sliced`, the hidden half of an arrangement a content tool finalised,
// in the space of its `keeper`. Their health is drawn around `health` (from half to one and
// a half of it), so that the pieces of one prop go one by one.
PreCutSet Record(const Transform& keeper, const Transform& sliced, float health);

// Makes `solid`, a built part of a prop with its collider, the solid of an arrangement of
// `set`: a keeper (named `keeperName`) in its place holding it and the hidden "sliced"
// pieces, drawn as the solid is. Returns the keeper's marker.
PreCutProp* Arrange(GameObject& solid, const PreCutSet& set, std::string kind, const std::string& keeperName = "keeper");
}  // namespace PreCut
