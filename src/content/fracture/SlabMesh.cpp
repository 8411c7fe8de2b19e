/*
 * Thickens a flat mesh in the xy plane into a closed slab centred on z = 0. The face's vertices
 * are laid down twice, front then back, and its triangles are reused for both. Edges that belong
 * to one triangle form the outline, and each gets a side quad. A quad face of 4 vertices and 2
 * triangles becomes 24 vertices and 12 triangles.
 */
#include "content/fracture/SlabMesh.h"

#include <map>
#include <utility>

MeshPtr SlabFromFace(const Mesh& face, float thickness) {
    const std::vector<glm::vec3>& v = face.vertices();
    const std::vector<glm::vec2>& uv = face.uv();
    const std::vector<uint32_t>& t = face.GetTriangles();
    const float half = thickness * 0.5f;
    std::vector<glm::vec3> vertices;
    std::vector<glm::vec2> uvs;
    std::vector<uint32_t> triangles;
    auto add = [&](glm::vec3 p, size_t from) {
        vertices.push_back(p);
        // A vertex without a texture coordinate gets zero, so both arrays stay the same length.
        uvs.push_back(from < uv.size() ? uv[from] : glm::vec2(0.0f));
        return static_cast<uint32_t>(vertices.size() - 1);
    };
    const size_t n = v.size();
    // The front copies must come first and in order: the face's indices then fit them unchanged,
    // and adding the vertex count reaches the back copies.
    for (size_t i = 0; i < n; ++i) add({v[i].x, v[i].y, -half}, i);
    for (size_t i = 0; i < n; ++i) add({v[i].x, v[i].y, half}, i);
    const auto count = static_cast<uint32_t>(n);
    for (size_t i = 0; i + 2 < t.size(); i += 3) {
        triangles.insert(triangles.end(), {t[i], t[i + 1], t[i + 2]});                          // front
        // Two corners are swapped to reverse the winding, so the back faces away from the front.
        triangles.insert(triangles.end(), {t[i] + count, t[i + 2] + count, t[i + 1] + count});  // back
    }
    // The outline: edges that only one triangle has.
    std::map<std::pair<uint32_t, uint32_t>, int> uses;
    // The smaller index goes first, so both directions of an edge count as one. In triangles 0,1,2
    // and 0,2,3 the edge 0-2 is counted twice and is inner. Neighbours must share vertex indices,
    // or their common edge would pass for outline.
    for (size_t i = 0; i + 2 < t.size(); i += 3)
        for (int e = 0; e < 3; ++e) {
            const uint32_t a = t[i + static_cast<size_t>(e)], b = t[i + static_cast<size_t>((e + 1) % 3)];
            ++uses[{std::min(a, b), std::max(a, b)}];
        }
    glm::vec2 centre(0.0f);
    for (const glm::vec3& p : v) centre += glm::vec2(p) / static_cast<float>(n);
    for (const auto& [edge, times] : uses) {
        if (times != 1) continue;
        // Sides face away from the middle: run the edge so that the side's normal does.
        uint32_t from = edge.first, to = edge.second;
        // For a bottom edge from (-0.5, -0.5) to (0.5, -0.5) around centre 0, along is (1, 0) and
        // outward (0, -0.5). The test gives 0.5, so the order stays and the side faces down.
        // Measuring from the middle suits convex faces.
        const glm::vec2 along = glm::vec2(v[to]) - glm::vec2(v[from]);
        const glm::vec2 outward = (glm::vec2(v[from]) + glm::vec2(v[to])) * 0.5f - centre;
        // The quad from, to in front and back behind faces along (along.y, -along.x).
        if (along.y * outward.x - along.x * outward.y < 0.0f) std::swap(from, to);
        const glm::vec3 a = v[from], b = v[to];
        // Sides get vertices of their own, so the recalculated normals are not blended with the
        // front and back and the rim stays sharp.
        const uint32_t i0 = add({a.x, a.y, -half}, from), i1 = add({b.x, b.y, -half}, to);
        const uint32_t i2 = add({b.x, b.y, half}, to), i3 = add({a.x, a.y, half}, from);
        triangles.insert(triangles.end(), {i0, i1, i2, i0, i2, i3});
    }
    auto slab = std::make_shared<Mesh>();
    slab->name = face.name;
    slab->SetVertices(std::move(vertices));
    slab->SetUV(std::move(uvs));
    slab->SetTriangles(std::move(triangles));
    slab->RecalculateNormals();
    slab->RecalculateTangents();
    return slab;
}
