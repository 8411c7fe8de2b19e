/*
 * Cuts a flat object into fragment objects. GeneratePieces reads an outline and a rectangle from
 * the source, adds random sites, builds a VoronoiDiagram, clips its regions or triangles to the
 * outline and hands each resulting polygon to GeneratePiece, which makes the mesh, texture
 * coordinates and outline around a centred pivot. The source's local scale and rotation are
 * neutral during the cut and put back at the end; the measuring helpers depend on that. Further
 * passes run GeneratePieces on each fragment and replace it with the finer ones.
 */
#include "buildings/SpriteExploder.h"

#include <algorithm>
#include <cmath>

#include "buildings/ClipperHelper.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/World.h"
#include "engine/outline/BoxCollider2D.h"
#include "engine/outline/PolygonCollider2D.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"

namespace {
// A sprite wins over a mesh, the same preference as in SourceUV and CreateFragmentMaterial, so
// shape, texture and material come from one source. Null when the object has neither;
// GeneratePieces then cuts nothing.
Renderable* RendererOf(const GameObject& source) {
    if (auto* sprite = source.GetComponent<SpriteRenderer>()) return sprite;
    return source.GetComponent<MeshRenderer>();
}

// The texture coordinates the cut maps onto: the sprite's, else the mesh's (a fragment cut
// again carries no sprite, only its mesh).
std::vector<glm::vec2> SourceUV(const GameObject& source) {
    if (auto* sprite = source.GetComponent<SpriteRenderer>(); sprite && sprite->sprite) return sprite->sprite->uv();
    if (auto* filter = source.GetComponent<MeshFilter>(); filter && filter->mesh) return filter->mesh->uv();
    return {};
}

// Four vertices are the minimum because GetPoints takes the first four as the quad's corners.
bool HasMeshWithCorners(const GameObject& source) {
    const auto* filter = source.GetComponent<MeshFilter>();
    return filter && filter->mesh && filter->mesh->vertices().size() >= 4;
}

// Twice the signed area of the triangle, positive when a, b, c run counter-clockwise with y up:
// (0,0), (1,0), (0,1) gives 1.
float Cross(glm::vec2 a, glm::vec2 b, glm::vec2 c) { return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x); }
}  // namespace

// The returned fragments are new objects without a parent set here, and the source itself
// survives; placing or destroying either is up to the caller. A null source gives an empty list.
std::vector<GameObject*> SpriteExploder::GeneratePieces(GameObject* source, int extraPoints, int subshatterSteps,
                                                        bool resetScaleForPieces, bool isVoronoi) {
    std::vector<GameObject*> pieces;
    if (!source) return pieces;
    const MaterialPtr mat = CreateFragmentMaterial(*source);
    Transform* t = source->transform();
    const glm::vec3 origScale = t->localScale();
    const glm::quat origRotation = t->localRotation();
    // The renderer's bounds are read with the source's own scale and turn taken out, so they match
    // outlines kept in local units. No path may return between here and the restoring calls at the
    // end, or the source would stay altered.
    t->SetLocalScale(glm::vec3(1.0f));
    t->SetLocalRotation(glm::quat(1, 0, 0, 0));

    // `points` collects the cut sites and may grow below; `boundary` stays the bare outline that
    // the pieces are clipped against.
    Polygon points, boundary;
    Rect rect;
    std::vector<glm::vec2> uvs;
    ShapeDataSource shapeSource = ShapeDataSource::Empty;
    if (Renderable* rend = RendererOf(*source)) {
        // The first match decides: box, then polygon, then mesh. A fragment cut again takes the
        // polygon branch, since GeneratePiece gives it an outline.
        if (const auto* box = source->GetComponent<BoxCollider2D>()) {
            points = GetPoints(*box);
            boundary = GetPoints(*box);
            rect = getRect(*rend);
            shapeSource = ShapeDataSource::BoxOutline;
        } else if (const auto* polygon = source->GetComponent<PolygonCollider2D>()) {
            points = GetPoints(*polygon);
            boundary = GetPoints(*polygon);
            rect = getRect(*rend);
            shapeSource = ShapeDataSource::PolygonOutline;
        } else if (HasMeshWithCorners(*source)) {
            const Mesh& mesh = *source->GetComponent<MeshFilter>()->mesh;
            // A mesh is cut at its scaled size, so the cells follow the prop's real proportions: a
            // unit quad scaled 8 by 3 is cut as an 8 by 3 outline. GeneratePiece divides the scale
            // out again. The two collider branches stay unscaled.
            points = GetPoints(mesh, origScale);
            boundary = GetPoints(mesh, origScale);
            rect = getRect(*rend, origScale);
            shapeSource = ShapeDataSource::MeshQuad;
        }
        uvs = SourceUV(*source);
    }

    if (shapeSource != ShapeDataSource::Empty) {
        // A triangle alone would give one triangle: its centre makes it three.
        if (!isVoronoi && points.size() == 3) points.push_back((points[0] + points[1] + points[2]) / 3.0f);
        const glm::vec2 middle = rect.center();
        // These sites are spread over the rectangle, not the outline, so some may lie outside the
        // shape; clipping still holds the pieces to the boundary. A count of zero or less adds
        // none.
        for (int i = 0; i < extraPoints; ++i) {
            const float x = Random::Range(-rect.width * 0.5f, rect.width * 0.5f);
            const float y = Random::Range(-rect.height * 0.5f, rect.height * 0.5f);
            points.push_back(middle + glm::vec2(x, y));
        }
        const VoronoiDiagram diagram(points, rect);
        auto add = [&](const std::vector<Polygon>& clipped) {
            for (const Polygon& polygon : clipped)
                if (GameObject* piece = GeneratePiece(*source, polygon, origScale, origRotation, mat, shapeSource, uvs, isVoronoi))
                    pieces.push_back(piece);
        };
        if (isVoronoi) {
            for (const Polygon& region : diagram.regions())
                if (!region.empty()) add(ClipperHelper::clip(boundary, region));
        } else {
            // The triples are indices into the diagram's own site list, so the corners are read
            // from there and not from `points`.
            const std::vector<glm::vec2>& sites = diagram.sites();
            for (const std::array<int, 3>& tri : diagram.triangles())
                add(ClipperHelper::clip(boundary, std::array<glm::vec2, 3>{sites[static_cast<size_t>(tri[0])],
                                                                             sites[static_cast<size_t>(tri[1])],
                                                                             sites[static_cast<size_t>(tri[2])]}));
        }
        // Runs once the whole cut is built. It leaves each fragment at scale one, so a further
        // pass reads an origScale of one and does not apply the prop's scale twice.
        if (resetScaleForPieces)
            for (GameObject* piece : pieces) NormalizeObjScale(*piece);
    }

    // Each step cuts all fragments of the pass before with the same number of extra points, so
    // counts multiply quickly: with subshatterSteps at 2, the calls run with 2, 1 and 0, three
    // levels of cutting.
    if (subshatterSteps > 0 && !pieces.empty()) {
        std::vector<GameObject*> next;
        for (GameObject* piece : pieces) {
            // A fragment is cut along its own outline. Its outline stays in the units it was
            // cut in, so when the scale went into the mesh it goes into the outline too.
            if (resetScaleForPieces)
                if (auto* outline = piece->GetComponent<PolygonCollider2D>()) {
                    Polygon path = outline->GetPath(0);
                    for (glm::vec2& p : path) p *= glm::vec2(origScale);
                    outline->SetPath(0, std::move(path));
                }
            for (GameObject* finer : GeneratePieces(piece, extraPoints, subshatterSteps - 1, resetScaleForPieces, isVoronoi))
                next.push_back(finer);
            // Goes only after the recursive call, which reads this fragment's mesh, outline,
            // material and transform.
            DestroyImmediate(piece);
        }
        pieces = std::move(next);
    }

    t->SetLocalScale(origScale);
    t->SetLocalRotation(origRotation);
    // Meshes and materials are shared and go with their last user: nothing is left to release.
    return pieces;
}

// `shape` is taken by value because it is rescaled and reversed in place. Null means there was
// nothing to build, and the caller skips it.
GameObject* SpriteExploder::GeneratePiece(GameObject& source, Polygon shape, glm::vec3 origScale, glm::quat origRotation,
                                          const MaterialPtr& mat, ShapeDataSource shapeSource,
                                          const std::vector<glm::vec2>& uvs, bool isVoronoi) {
    if (shape.size() < 3) return nullptr;
    Renderable* rend = RendererOf(source);
    if (!rend) return nullptr;
    const bool meshSource = source.GetComponent<SpriteRenderer>() == nullptr;
    if (shapeSource == ShapeDataSource::MeshQuad) {
        // Back from the scaled size to mesh units, since the fragment's transform carries the
        // scale again below. Only a mesh source was scaled up, and its x and y scale must not be
        // zero.
        for (glm::vec2& p : shape) p /= glm::vec2(origScale);
        if (!isVoronoi) std::reverse(shape.begin(), shape.end());
    }

    std::vector<glm::vec3> vertices;
    std::vector<uint32_t> triangles;
    if (isVoronoi) {
        // The cell's corners become the sites of a second diagram, whose triangulation supplies
        // the fragment's mesh.
        const VoronoiDiagram region(shape, getRect(shape));
        vertices = calcVerts(region);
        triangles = calcTriangles(region);
    } else {
        vertices = {glm::vec3(shape[0], 0.0f), glm::vec3(shape[1], 0.0f), glm::vec3(shape[2], 0.0f)};
        triangles = {0, 1, 2};
        // Meshes are seen from -Z (sprites from both sides): keep the triangle facing there.
        if (meshSource && Cross(shape[0], shape[1], shape[2]) > 0.0f) std::swap(triangles[1], triangles[2]);
    }
    // Checked before the object is created, so a shape without triangles leaves nothing behind to
    // destroy.
    if (triangles.empty()) return nullptr;

    GameObject* piece = GameObject::Create("piece");
    Transform* pt = piece->transform();
    pt->SetPositionAndRotation(source.transform()->position(), source.transform()->rotation());
    pt->SetLocalScale(source.transform()->localScale());
    auto mesh = std::make_shared<Mesh>();
    mesh->name = "piece";
    auto* filter = piece->AddComponent<MeshFilter>(mesh);
    piece->AddComponent<MeshRenderer>(mat);

    mesh->SetVertices(vertices);
    mesh->SetTriangles(std::move(triangles));
    // Has to come before the pivot moves: CalcUV measures the vertices from the source's lower
    // left corner, in the source's local space.
    mesh->SetUV(CalcUV(vertices, *rend, *source.transform(), uvs));

    // The real scale and rotation return before the pivot is centred, because CenterMeshPivot
    // sends its offset through this transform; with the neutral one the fragment would land in the
    // wrong place.
    pt->SetLocalScale(origScale);
    pt->SetLocalRotation(origRotation);
    const glm::vec3 diff = CalcPivotCenterDiff(*piece);
    CenterMeshPivot(*piece, diff);

    // Derived data is rebuilt now that the vertices have reached their final positions.
    mesh->RecalculateBounds();
    mesh->RecalculateNormals();
    mesh->RecalculateTangents();
    filter->mesh = mesh;

    auto* outline = piece->AddComponent<PolygonCollider2D>();
    // The outline moves by the same offset as the vertices, so both share the new pivot.
    outline->SetPath(0, CalcPolyColliderPoints(shape, diff));
    // Kept as data for a further cut and for Explodable's previews, not for collisions.
    outline->SetEnabled(false);
    return piece;
}

// Corners run clockwise from the lower left: size (2, 1) with no offset gives (-1, -0.5), (-1,
// 0.5), (1, 0.5), (1, -0.5).
SpriteExploder::Polygon SpriteExploder::GetPoints(const BoxCollider2D& box) {
    const glm::vec2 o = box.offset, h = box.size * 0.5f;
    return {{o.x - h.x, o.y - h.y}, {o.x - h.x, o.y + h.y}, {o.x + h.x, o.y + h.y}, {o.x + h.x, o.y - h.y}};
}

SpriteExploder::Polygon SpriteExploder::GetPoints(const PolygonCollider2D& polygon) { return polygon.GetPath(0); }

// Needs at least one vertex, as the centre is a mean; the caller makes sure of four. Corners are
// sorted in mesh units and scaled afterwards.
SpriteExploder::Polygon SpriteExploder::GetPoints(const Mesh& mesh, glm::vec3 scale) {
    Polygon corners;
    for (size_t i = 0; i < 4 && i < mesh.vertices().size(); ++i) corners.emplace_back(mesh.vertices()[i]);
    glm::vec2 centre(0.0f);
    for (glm::vec2 c : corners) centre += c;
    centre /= static_cast<float>(corners.size());
    // Around the centre, clockwise from the lower left: a proper outline whatever order the
    // mesh keeps its corners in.
    auto turn = [&](glm::vec2 p) {
        const float lowerLeft = -2.35619449f;  // -135°
        // The clockwise angle from the lower left, brought into one full turn. On a centred square
        // the lower left gets 0°, the upper left -270° + 360° = 90°, the upper right 180° and the
        // lower right 270°.
        float a = lowerLeft - std::atan2(p.y - centre.y, p.x - centre.x);
        while (a < 0.0f) a += 6.28318531f;
        while (a >= 6.28318531f) a -= 6.28318531f;
        return a;
    };
    std::stable_sort(corners.begin(), corners.end(), [&](glm::vec2 a, glm::vec2 b) { return turn(a) < turn(b); });
    for (glm::vec2& c : corners) c *= glm::vec2(scale);
    return corners;
}

Rect SpriteExploder::getRect(Renderable& rend) {
    // Centred on the middle of what is drawn, which for a sprite or quad pivoted on its
    // middle is the local origin. A fragment cut again is pivoted on its vertex mean, off its
    // middle: a rectangle around the origin would miss part of it.
    const Bounds b = rend.bounds();
    // Only the centre is converted to local space; the extents are used as they come, which relies
    // on the neutral scale and rotation set by GeneratePieces. A centre of 1 with an extent of 2
    // gives x = -1 and width 4.
    const glm::vec3 middle = rend.transform()->InverseTransformPoint(b.center);
    return {middle.x - b.extents.x, middle.y - b.extents.y, 2.0f * b.extents.x, 2.0f * b.extents.y};
}

// Matches the scaled corners from GetPoints: a unit square around the origin at scale 8 by 3
// becomes x -4, y -1.5, width 8, height 3.
Rect SpriteExploder::getRect(Renderable& rend, glm::vec3 scale) {
    const Rect r = getRect(rend);
    return {r.x * scale.x, r.y * scale.y, r.width * scale.x, r.height * scale.y};
}

Rect SpriteExploder::getRect(const Polygon& polygon) {
    if (polygon.empty()) return {};
    glm::vec2 lo = polygon[0], hi = polygon[0], sum(0.0f);
    for (glm::vec2 p : polygon) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
        sum += p;
    }
    const glm::vec2 mean = sum / static_cast<float>(polygon.size());
    return {mean.x, mean.y, hi.x - lo.x, hi.y - lo.y};
}

// Keeps one vertex per site in the same order, so the indices from calcTriangles address this list
// directly. Both must be given the same diagram.
std::vector<glm::vec3> SpriteExploder::calcVerts(const VoronoiDiagram& region) {
    std::vector<glm::vec3> vertices;
    vertices.reserve(region.sites().size());
    for (glm::vec2 site : region.sites()) vertices.emplace_back(site, 0.0f);
    return vertices;
}

std::vector<uint32_t> SpriteExploder::calcTriangles(const VoronoiDiagram& region) {
    std::vector<uint32_t> triangles;
    triangles.reserve(region.triangles().size() * 3);
    for (const std::array<int, 3>& t : region.triangles())
        for (int i : t) triangles.push_back(static_cast<uint32_t>(i));
    return triangles;
}

// Finds where each vertex lies between the lower left and upper right of the drawn bounds and maps
// that onto the source's texture range. Just the lowest and highest source coordinates count, so a
// fragment shows the part of the picture it was cut from when the texture lies upright on the
// source.
std::vector<glm::vec2> SpriteExploder::CalcUV(const std::vector<glm::vec3>& vertices, Renderable& rend,
                                              const Transform& sTransform, const std::vector<glm::vec2>& sourceUV) {
    const Bounds b = rend.bounds();
    const glm::vec3 s = sTransform.localScale();
    const glm::vec3 corner = sTransform.InverseTransformPoint({b.center.x - b.extents.x, b.center.y - b.extents.y, 0.0f});
    const float width = 2.0f * b.extents.x / s.x, height = 2.0f * b.extents.y / s.y;
    const std::array<glm::vec2, 2> range = getUVRange(sourceUV);
    std::vector<glm::vec2> uv;
    uv.reserve(vertices.size());
    for (const glm::vec3& v : vertices)
        uv.emplace_back(scaleRange(v.x - corner.x, 0.0f, width, range[0].x, range[1].x),
                        scaleRange(v.y - corner.y, 0.0f, height, range[0].y, range[1].y));
    return uv;
}

// Without source coordinates the whole texture, 0 to 1, is used.
std::array<glm::vec2, 2> SpriteExploder::getUVRange(const std::vector<glm::vec2>& uv) {
    if (uv.empty()) return {glm::vec2(0.0f), glm::vec2(1.0f)};
    glm::vec2 lo = uv[0], hi = uv[0];
    for (glm::vec2 p : uv) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    return {lo, hi};
}

float SpriteExploder::scaleRange(float target, float oldMin, float oldMax, float newMin, float newMax) {
    // A source with no extent, or a texture range of one point, maps everything to its start.
    if (oldMax == oldMin || newMax == newMin) return newMin;
    // `target` is already a distance from the start of the old range; both calls pass 0 as oldMin.
    // A target of 1 in 0 to 2, mapped to 0.25 to 0.75, gives 1 / (2 / 0.5) + 0.25 = 0.5.
    return target / ((oldMax - oldMin) / (newMax - newMin)) + newMin;
}

// The object's position in its own space is the local origin, so the result is minus the mean of
// the vertices. It is zero when there is no mesh or no vertex.
glm::vec3 SpriteExploder::CalcPivotCenterDiff(const GameObject& target) {
    const auto* filter = target.GetComponent<MeshFilter>();
    if (!filter || !filter->mesh || filter->mesh->vertices().empty()) return glm::vec3(0.0f);
    glm::vec3 mean(0.0f);
    for (const glm::vec3& v : filter->mesh->vertices()) mean += v;
    mean /= static_cast<float>(filter->mesh->vertices().size());
    const Transform* t = target.transform();
    return t->InverseTransformPoint(t->position()) - mean;
}

// Shifts the vertices one way and the object the other, so the drawn shape stays put. With the
// object at 10, scale 2, a vertex at 3 and a diff of -2, the vertex moves to 1 and the object to
// 14: 10 + 6 and 14 + 2 are both 16. The filter's mesh itself is changed, so it must not be shared
// with another object.
void SpriteExploder::CenterMeshPivot(GameObject& target, glm::vec3 diff) {
    auto* filter = target.GetComponent<MeshFilter>();
    if (!filter || !filter->mesh) return;
    std::vector<glm::vec3> vertices = filter->mesh->vertices();
    for (glm::vec3& v : vertices) v += diff;
    filter->mesh->SetVertices(std::move(vertices));
    Transform* t = target.transform();
    t->SetPosition(t->TransformPoint(-diff));
}

SpriteExploder::Polygon SpriteExploder::CalcPolyColliderPoints(const Polygon& points, glm::vec3 offset) {
    Polygon moved;
    moved.reserve(points.size());
    for (glm::vec2 p : points) moved.emplace_back(p.x + offset.x, p.y + offset.y);
    return moved;
}

// A sprite gets a new material carrying its texture and colour, while a mesh hands on its shared
// one. Fragments of a sprite are meshes, so later passes reuse the material made in the first.
MaterialPtr SpriteExploder::CreateFragmentMaterial(GameObject& source) {
    if (const auto* sprite = source.GetComponent<SpriteRenderer>()) {
        MaterialPtr material = Material::Create("Sprites/Default");
        if (sprite->sprite) material->SetTexture("_MainTex", sprite->sprite->texture());
        material->SetColor(sprite->color);
        return material;
    }
    if (const auto* renderer = source.GetComponent<MeshRenderer>()) return renderer->sharedMaterial();
    return nullptr;
}

// Moves the scale from the transform into the mesh, so the object keeps its size. The outline is
// not touched here; GeneratePieces scales it before a further cut.
void SpriteExploder::NormalizeObjScale(GameObject& objToNormalize) {
    auto* filter = objToNormalize.GetComponent<MeshFilter>();
    if (!filter || !filter->mesh) return;
    filter->mesh = GetScaledMesh(*filter->mesh, objToNormalize.transform()->localScale());
    objToNormalize.transform()->SetLocalScale(glm::vec3(1.0f));
}

// Scales a copy, so other holders of the mesh passed in see no change, and rebuilds the bounds to
// fit the new vertices.
MeshPtr SpriteExploder::GetScaledMesh(const Mesh& sharedMesh, glm::vec3 scale) {
    auto copy = std::make_shared<Mesh>(sharedMesh);
    copy->name = "Mesh (Clone)";
    std::vector<glm::vec3> vertices = copy->vertices();
    for (glm::vec3& v : vertices) v *= scale;
    copy->SetVertices(std::move(vertices));
    copy->RecalculateBounds();
    return copy;
}
