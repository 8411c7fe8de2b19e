// SidewalkSlicer: the content tool that cuts a long box prop laid along one axis (a sidewalk,
// a kerb, a low wall) into a row of equal box segments and arranges them for play like every
// pre-cut prop: the intact "solid" with a HealthStaticSlicedObj and, beside it, the hidden
// "sliced" segments, each a fixed receiver with its own box collider. Its one action removes
// the tool from the prop.
//
// The arithmetic is in world axes: the prop is expected unrotated, cut along x or z.
#pragma once

#include <string>

#include <glm/glm.hpp>

#include "engine/Component.h"
#include "engine/Mesh.h"
#include "engine/render/Material.h"

class GameObject;
class Transform;

class SidewalkSlicer : public Component {
public:
    enum class Direction { X = 0, Z = 1 };

    Direction mainDir = Direction::X;
    float segmentLength = 7.0f;  // wanted length in metres; the length cut, once cut
    int segmentsXcount = 0;      // segments along x (0 counts as 1); set by a cut along x
    int segmentsZcount = 0;      // the same along z
    MeshPtr mesh;                // what every segment shows (a unit box)
    std::string prefix = "sw";   // the new parent is named prefix + "X" or "Z"

    // Cuts the prop. Logs "mesh == null" and changes nothing without a mesh; logs
    // "slicedObj childCount == 0, maybe wrong direction" when the prop is shorter than one
    // segment, after building the arrangement all the same.
    void CustomAction();
    // Lays out the segments under `parent`, drawn with `mat`.
    void InitSegments(Transform* parent, const MaterialPtr& mat);
    // One segment at world position `pos` of size (scaleX, scaleY, scaleZ); `i` is not used.
    GameObject* CreateSegment(int i, float scaleX, float scaleY, float scaleZ, glm::vec3 pos, Transform* parent,
                              const MaterialPtr& mat);
    // Removes at once every game-logic component of `obj` except `exeptScript`.
    static void DropScripts(GameObject& obj, const Component* exeptScript);
};
