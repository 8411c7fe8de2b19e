// SpriteExploder: cuts one flat object (a sprite with a box or polygon outline, or a quad
// mesh) into fragment objects, each with its own mesh, texture coordinates, material and
// outline. Points scattered over the source are turned into Voronoi cells or Delaunay
// triangles, which are clipped to the source's outline; each clipped polygon is one fragment.
// It is a content tool: props are cut when their templates are made, never during play.
//
// Everything happens in the source's own plane (local x and y; z is ignored). Random points
// come from the game's one random source, so a cut repeats for the same seed.
#pragma once

#include <array>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/Mesh.h"
#include "engine/Rect.h"
#include "engine/geometry/VoronoiDiagram.h"
#include "engine/render/Material.h"

class BoxCollider2D;
class GameObject;
class PolygonCollider2D;
class Renderable;
class Transform;

class SpriteExploder {
public:
    // Which outline of the source the cut follows.
    enum class ShapeDataSource { Empty = 0, BoxOutline = 1, PolygonOutline = 2, MeshQuad = 3 };
    using Polygon = std::vector<glm::vec2>;

    // Cuts `source` and returns the fragments: active, parentless objects named "piece" at
    // the source's place, which the caller owns. `extraPoints` random points join the
    // outline's corners as cut sites; isVoronoi picks cells over triangles;
    // resetScaleForPieces bakes the source's scale into each fragment's mesh; each of the
    // `subshatterSteps` further passes cuts every fragment again and keeps only the last
    // generation. The source ends with the scale and rotation it had. A source without an
    // outline, or without a renderer to size the cut by, gives no fragments.
    static std::vector<GameObject*> GeneratePieces(GameObject* source, int extraPoints, int subshatterSteps,
                                                   bool resetScaleForPieces, bool isVoronoi);

    // One fragment cut to `shape` (in the source's plane, world-sized for a quad mesh).
    static GameObject* GeneratePiece(GameObject& source, Polygon shape, glm::vec3 origScale, glm::quat origRotation,
                                     const MaterialPtr& mat, ShapeDataSource shapeSource, const std::vector<glm::vec2>& uvs,
                                     bool isVoronoi);

    // The outline's corners: of a box outline (four, from its lower left, clockwise); of a
    // polygon outline (path 0); of a quad mesh (its first four vertices in order around
    // their centre, from the lower left, clockwise, each multiplied by `scale`).
    static Polygon GetPoints(const BoxCollider2D& box);
    static Polygon GetPoints(const PolygonCollider2D& polygon);
    static Polygon GetPoints(const Mesh& mesh, glm::vec3 scale);
    // Plot bounds as large as the renderer's world bounds, centred on the middle of what it
    // draws (the local origin for a source pivoted on its middle), times `scale` for a quad
    // mesh; and around a polygon: corner at the mean of its points, as wide and high as the
    // points spread. Random sites are drawn over the plot bounds.
    static Rect getRect(Renderable& rend);
    static Rect getRect(Renderable& rend, glm::vec3 scale);
    static Rect getRect(const Polygon& polygon);

    // A fragment's mesh by the Voronoi method, from the diagram of its polygon's corners: the
    // sites as vertices (z = 0), in the diagram's order, and its Delaunay triangles over them.
    static std::vector<glm::vec3> calcVerts(const VoronoiDiagram& region);
    static std::vector<uint32_t> calcTriangles(const VoronoiDiagram& region);

    // Texture coordinates of `vertices` (in the source's space): the renderer's bounds mapped
    // linearly onto the rectangle that `sourceUV` spans.
    static std::vector<glm::vec2> CalcUV(const std::vector<glm::vec3>& vertices, Renderable& rend, const Transform& sTransform,
                                         const std::vector<glm::vec2>& sourceUV);
    static std::array<glm::vec2, 2> getUVRange(const std::vector<glm::vec2>& uv);
    static float scaleRange(float target, float oldMin, float oldMax, float newMin, float newMax);

    // Recentring: the offset that brings the mesh's vertex mean to the object's origin, and
    // applying it so that the object's pivot sits on that mean with nothing moving on screen.
    static glm::vec3 CalcPivotCenterDiff(const GameObject& target);
    static void CenterMeshPivot(GameObject& target, glm::vec3 diff);
    static Polygon CalcPolyColliderPoints(const Polygon& points, glm::vec3 offset);

    // A sprite's fragments draw with a new "Sprites/Default" material of its picture and
    // colour; a mesh's share the source's own material.
    static MaterialPtr CreateFragmentMaterial(GameObject& source);
    // Bakes the local scale into a copy of the mesh ("Mesh (Clone)") and resets the scale to 1.
    static void NormalizeObjScale(GameObject& objToNormalize);
    static MeshPtr GetScaledMesh(const Mesh& sharedMesh, glm::vec3 scale);
};
