/*
 * Turns an explosion into a change of the terrain's height and paint maps that lasts until the
 * backup is put back. Awake caches the terrain's size, resolutions and limits and copies both
 * maps; the later work relies on that cache, and a null trnData means there is nothing to deform.
 * DestroyTerrain reduces the blast sphere to circles on the ground, applies its refusals and hands
 * radii and a depth to CreateCrater. That cuts the bowl and paints the disc, then lets RaiseRim
 * and FeatherPaint add their finish, with each step reading a block of a map, changing it and
 * writing it back.
 */
#include "explosions/TerrainDeformer.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/render/Terrain.h"
#include "frame/BaseScene.h"
#include "frame/SceneGameCtrl.h"

void TerrainDeformer::Awake() {
    // An object that is inactive in the hierarchy neither becomes Ins nor hears of the scene quit,
    // though the caching below still runs for it.
    if (gameObject()->activeInHierarchy()) {
        Ins = this;
        BaseScene::onSceneQuit.Subscribe(this, [this] { OnSceneQuit(); });
    }
    Terrain* terrain = GetComponent<Terrain>();
    if (!terrain || !terrain->terrainData) return;  // a content error: nothing to deform
    trnPos = transform()->position();
    trnData = terrain->terrainData;
    const glm::vec3 size = trnData->size();
    trnSizeX = size.x;
    trnSizeY = size.y;
    trnSizeZ = size.z;
    heightMapWidth = heightMapHeight = trnData->heightmapResolution();
    alphaMapWidth = trnData->alphamapWidth();
    alphaMapHeight = trnData->alphamapHeight();
    alphaLayersCount = trnData->alphamapLayers();
    // Needs the map sizes set above, and has to come before the first crater, or the copies would
    // hold the damage too.
    EditorFix(EditorAct::backup);
    CalcTrnLims();
}

// Restoring writes both maps whole from cell (0, 0) and leaves the copies in place, so it can run
// again, for instance on a scene quit and then on application quit.
void TerrainDeformer::EditorFix(EditorAct act) {
    if (!trnData) return;
    if (act == EditorAct::backup) {
        heightMapBackup = trnData->GetHeights(0, 0, heightMapWidth, heightMapHeight);
        alphaMapBackup = trnData->GetAlphamaps(0, 0, alphaMapWidth, alphaMapHeight);
    } else if (act == EditorAct::restore) {
        trnData->SetHeights(0, 0, heightMapBackup);
        trnData->SetAlphamaps(0, 0, alphaMapBackup);
    }
}

// trnPos is the terrain's low corner, so the limits come out as trnPos and trnPos plus the size.
// With trnPos.x at -500 and a width of 1000, the centre is 0 and the limits are -500 and 500.
void TerrainDeformer::CalcTrnLims() {
    const glm::vec3 half = glm::vec3(trnSizeX, trnSizeY, trnSizeZ) * 0.5f;
    const glm::vec3 centre = trnPos + half;
    limMinX = centre.x - half.x;
    limMaxX = centre.x + half.x;
    limMinZ = centre.z - half.z;
    limMaxZ = centre.z + half.z;
}

// Gives 0 at the low corner and 1 at the opposite one. Nothing is clamped, so a point off the
// terrain falls below 0 or above 1.
glm::vec3 TerrainDeformer::GetNormalizedPositionRelativeToTerrain(glm::vec3 pos) const {
    return {(pos.x - trnPos.x) / trnSizeX, (pos.y - trnPos.y) / trnSizeY, (pos.z - trnPos.z) / trnSizeZ};
}

// World x runs along the map's width and world z along its height. A point a quarter of the way
// across a 512-cell map gives 128; the result may be a fraction of a cell.
glm::vec3 TerrainDeformer::GetRelativeTerrainPositionFromPos(glm::vec3 pos, int mapWidth, int mapHeight) const {
    return {(pos.x - trnPos.x) / trnSizeX * static_cast<float>(mapWidth), 0.0f,
            (pos.z - trnPos.z) / trnSizeZ * static_cast<float>(mapHeight)};
}

// The crater's radius is one leg of a right triangle with the sphere's radius as hypotenuse and
// rayLength as the other leg. A diameter of 20 at height 6 gives sqrt(100 - 36) = 8, and a depth
// of 10 - 6 = 4, or 2 without maxPenetration. A refused crater is dropped whole, not made smaller.
void TerrainDeformer::DestroyTerrain(glm::vec3 pos, float maxDiameterMesh, float maxDiameterAlpha, float rayLength,
                                     bool maxPenetration) {
    if (!trnData) return;
    const float halfMesh = maxDiameterMesh * 0.5f;
    // Also keeps the square root below from a negative argument.
    if (halfMesh < rayLength) return;  // the sphere does not reach the ground
    const float radiusMesh = std::sqrt(halfMesh * halfMesh - rayLength * rayLength);
    // A paint sphere that does not reach the ground paints nothing (rather than a NaN circle).
    const float halfAlpha = maxDiameterAlpha * 0.5f;
    const float radiusAlpha = halfAlpha >= rayLength ? std::sqrt(halfAlpha * halfAlpha - rayLength * rayLength) : 0.0f;
    float depthWorld = halfMesh - rayLength;
    if (!maxPenetration) depthWorld *= 0.5f;
    // The height map stores fractions of the terrain's height: 4 units on a terrain 200 high
    // become 0.02.
    const float depth = depthWorld / trnSizeY;

    // Only the crater's centre is tested, and a point exactly on an area's edge counts as outside.
    // Without a scene controller or an active city, no area blocks.
    if (SceneGameCtrl* scene = SceneGameCtrl::Ins(); scene && scene->activeCity) {
        for (const CityData::Area& area : scene->activeCity->lockedAreas)
            if (area.isLocked && area.xMin < pos.x && pos.x < area.xMax && area.zMin < pos.z && pos.z < area.zMax)
                return;
    }

    // CreateCrater does not cut its blocks to the maps, so it relies on this distance from the
    // border. Radii of 8 and 12 give a margin of 13.
    const float margin = (radiusMesh > radiusAlpha ? radiusMesh : radiusAlpha) + 1.0f;
    if (pos.x < limMinX + margin || pos.x > limMaxX - margin || pos.z < limMinZ + margin || pos.z > limMaxZ - margin)
        return;
    CreateCrater(pos, 2.0f * radiusMesh, 2.0f * radiusAlpha, radiusMesh, radiusAlpha, depth);
}

// Expects depth as a fraction of the terrain's height. The bowl and the disc come first because
// the finish builds on them: the rim is added to heights already lowered, and the feather
// continues the paint outwards from the disc.
void TerrainDeformer::CreateCrater(glm::vec3 pos, float diameterMesh, float diameterAlpha, float radiusMesh,
                                   float radiusAlpha, float depth) {
    // Heights: a paraboloid bowl, `depth` deep at the centre, roughened by up to 10 % per sample.
    {
        // Samples per world unit: multiplying turns a length into samples, dividing turns a sample
        // offset back into world units.
        const float sx = static_cast<float>(heightMapWidth) / trnSizeX;
        const float sz = static_cast<float>(heightMapHeight) / trnSizeZ;
        // A crater narrower than one sample truncates to 0 and is skipped below. At 0.5 samples
        // per unit, a diameter of 16 gives 8 columns and halfCols 4, so the offsets run from -8 to
        // 6 units.
        const int cols = static_cast<int>(sx * diameterMesh), rows = static_cast<int>(sz * diameterMesh);
        const int halfCols = cols / 2, halfRows = rows / 2;
        // Starts the block half its width before the centre's sample, so that index halfCols lands
        // on the crater's centre.
        const int col0 = static_cast<int>((pos.x - trnPos.x) / trnSizeX * static_cast<float>(heightMapWidth) -
                                          static_cast<float>(halfCols));
        const int row0 = static_cast<int>((pos.z - trnPos.z) / trnSizeZ * static_cast<float>(heightMapHeight) -
                                          static_cast<float>(halfRows));
        if (cols > 0 && rows > 0) {
            TerrainData::Grid2 heights = trnData->GetHeights(col0, row0, cols, rows);
            const float r2 = radiusMesh * radiusMesh;
            for (int i = 0; i < static_cast<int>(heights.size()); ++i)
                for (int j = 0; j < cols; ++j) {
                    const float dz = static_cast<float>(i - halfRows) / sz;
                    const float dx = static_cast<float>(j - halfCols) / sx;
                    const float d2 = dz * dz + dx * dx;
                    // The bowl's share is 1 at the centre, 0.75 halfway out and 0 at the edge. The
                    // strict test also keeps a zero radius from dividing by zero.
                    if (d2 < r2) heights[i][j] -= ((r2 - d2) / r2 + 0.1f * Random::value()) * depth;
                }
            if (!heights.empty()) trnData->SetHeights(col0, row0, heights);
        }
    }
    // Paint: a solid disc of the crater layer with a hard edge.
    {
        // The paint map has its own resolution, so the scales and the block are worked out afresh.
        const float ax = static_cast<float>(alphaMapWidth) / trnSizeX;
        const float az = static_cast<float>(alphaMapHeight) / trnSizeZ;
        const int cols = static_cast<int>(ax * diameterAlpha), rows = static_cast<int>(az * diameterAlpha);
        const int halfCols = cols / 2, halfRows = rows / 2;
        const int col0 = static_cast<int>((pos.x - trnPos.x) / trnSizeX * static_cast<float>(alphaMapWidth) -
                                          static_cast<float>(halfCols));
        const int row0 = static_cast<int>((pos.z - trnPos.z) / trnSizeZ * static_cast<float>(alphaMapHeight) -
                                          static_cast<float>(halfRows));
        if (cols > 0 && rows > 0 && alphaLayersCount > 0) {
            TerrainData::Grid3 weights = trnData->GetAlphamaps(col0, row0, cols, rows);
            const float r2 = radiusAlpha * radiusAlpha;
            for (int i = 0; i < static_cast<int>(weights.size()); ++i)
                for (int j = 0; j < cols; ++j) {
                    const float dz = static_cast<float>(i - halfRows) / az;
                    const float dx = static_cast<float>(j - halfCols) / ax;
                    if (dz * dz + dx * dx >= r2) continue;
                    // The old mix is replaced, not blended: with four layers and crater layer 1, a
                    // cell becomes 0, 1, 0, 0.
                    for (int k = 0; k < alphaLayersCount; ++k)
                        weights[i][j][k] = k == trnDeformationTextureNum ? 1.0f : 0.0f;
                }
            if (!weights.empty()) trnData->SetAlphamaps(col0, row0, weights);
        }
    }
    if (rimHeight > 0.0f) RaiseRim(pos, radiusMesh, depth);
    if (paintFeather > 0.0f) FeatherPaint(pos, radiusAlpha);
}

namespace {
// A repeatable number in 0..1 for a crater's place and a salt, so that the rim's lumps are
// the same every run without drawing on the game's random numbers.
float Lump(glm::vec3 pos, uint32_t salt) {
    // Positions are counted in eighths of a unit, so points within the same small square share a
    // value. Rounding down keeps the squares equal on both sides of zero, and the unsigned
    // products may wrap.
    uint32_t h = static_cast<uint32_t>(static_cast<int32_t>(std::floor(pos.x * 8.0f))) * 73856093u ^
                 static_cast<uint32_t>(static_cast<int32_t>(std::floor(pos.z * 8.0f))) * 19349663u ^ salt * 83492791u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    // Keeps the low 24 bits and divides by their largest value, so both 0 and 1 can be reached.
    return static_cast<float>(h & 0xffffffu) / 16777215.0f;
}

// How whole the rim is in the direction `angle` (radians): mostly high, with lower stretches
// and a few gaps, from two waves of lumps at the crater's own phases.
float Wholeness(glm::vec3 pos, float angle) {
    // Rounding down gives a whole number of waves round the circle, so the rim meets itself
    // without a step where the angle jumps from pi to -pi.
    const float a = std::sin(angle * (3.0f + std::floor(Lump(pos, 1) * 3.0f)) + Lump(pos, 2) * 6.2832f);
    const float b = std::sin(angle * (7.0f + std::floor(Lump(pos, 3) * 5.0f)) + Lump(pos, 4) * 6.2832f);
    // Both waves at -1 give 0.6 - 0.35 - 0.25 = 0, a gap; both at 1 would give 1.2 and are held to
    // 1.
    return std::clamp(0.6f + 0.35f * a + 0.25f * b, 0.0f, 1.0f);
}

// A rectangle of map cells; zero columns or rows mean that the circle misses the grid.
struct Block {
    int col0, row0, cols, rows;
};

// The grid block around a circle of `radius` world units at `pos`, cut to the grid.
Block Around(glm::vec3 pos, float radius, glm::vec3 trnPos, float sizeX, float sizeZ, int width, int height) {
    const float cx = (pos.x - trnPos.x) / sizeX * static_cast<float>(width);
    const float cz = (pos.z - trnPos.z) / sizeZ * static_cast<float>(height);
    // The extra cell keeps rounding from losing the circle's edge. With cx at 100 and 4 cells of
    // radius, rx is 5, c0 is 95 and the exclusive end c1 is 106.
    const float rx = radius / sizeX * static_cast<float>(width) + 1.0f, rz = radius / sizeZ * static_cast<float>(height) + 1.0f;
    const int c0 = std::max(0, static_cast<int>(std::floor(cx - rx))), c1 = std::min(width, static_cast<int>(std::ceil(cx + rx)) + 1);
    const int r0 = std::max(0, static_cast<int>(std::floor(cz - rz))), r1 = std::min(height, static_cast<int>(std::ceil(cz + rz)) + 1);
    return {c0, r0, std::max(0, c1 - c0), std::max(0, r1 - r0)};
}
}  // namespace

// The ring straddles the bowl's edge: its inner half lies on the bowl's slope, its outer half on
// the ground around it. Around cuts the block to the map, because the ring may reach past the
// margin that DestroyTerrain keeps.
void TerrainDeformer::RaiseRim(glm::vec3 pos, float radiusMesh, float depth) {
    if (radiusMesh <= 0.0f || depth <= 0.0f) return;
    // The lower bound keeps the division by spread valid when rimWidth is 0. A radius of 8 and a
    // width of 0.35 give 2.8, a ring from 5.2 to 10.8.
    const float spread = std::max(rimWidth, 0.05f) * radiusMesh;
    const Block b = Around(pos, radiusMesh + spread, trnPos, trnSizeX, trnSizeZ, heightMapWidth, heightMapHeight);
    if (b.cols == 0 || b.rows == 0) return;
    TerrainData::Grid2 heights = trnData->GetHeights(b.col0, b.row0, b.cols, b.rows);
    // Sample (column, row) lies at this world point: the same mapping the bowl uses.
    const float sx = static_cast<float>(heightMapWidth) / trnSizeX, sz = static_cast<float>(heightMapHeight) / trnSizeZ;
    for (int i = 0; i < b.rows; ++i)
        for (int j = 0; j < b.cols; ++j) {
            const float dx = static_cast<float>(b.col0 + j) / sx + trnPos.x - pos.x;
            const float dz = static_cast<float>(b.row0 + i) / sz + trnPos.z - pos.z;
            const float u = (std::sqrt(dx * dx + dz * dz) - radiusMesh) / spread;
            if (u <= -1.0f || u >= 1.0f) continue;
            // Is 1 on the bowl's edge, 0.5625 at u = 0.5, and flattens out to 0 at both sides, so
            // the ring ends without a crease.
            const float bump = (1.0f - u * u) * (1.0f - u * u);
            // Varies each sample by 0.8 to 1.2; salt 5 keeps it apart from the salts Wholeness
            // uses.
            const float clod = 0.8f + 0.4f * Lump(pos + glm::vec3(dx, 0.0f, dz), 5);
            heights[static_cast<size_t>(i)][static_cast<size_t>(j)] += rimHeight * depth * bump * Wholeness(pos, std::atan2(dz, dx)) * clod;
        }
    trnData->SetHeights(b.col0, b.row0, heights);
}

// Only ever raises the crater layer's weight, so an older crater nearby keeps its paint.
void TerrainDeformer::FeatherPaint(glm::vec3 pos, float radiusAlpha) {
    const int layer = trnDeformationTextureNum;
    if (radiusAlpha <= 0.0f || layer < 0 || layer >= alphaLayersCount) return;
    const float ax = static_cast<float>(alphaMapWidth) / trnSizeX, az = static_cast<float>(alphaMapHeight) / trnSizeZ;
    // The second term is two cells of the coarser axis in world units: at 0.5 cells per unit it is
    // 4, which wins over 0.2 of a radius of 8.
    const float band = std::max(paintFeather * radiusAlpha, 2.0f / std::min(ax, az));
    const Block b = Around(pos, radiusAlpha + band, trnPos, trnSizeX, trnSizeZ, alphaMapWidth, alphaMapHeight);
    if (b.cols == 0 || b.rows == 0) return;
    TerrainData::Grid3 weights = trnData->GetAlphamaps(b.col0, b.row0, b.cols, b.rows);
    for (int i = 0; i < b.rows; ++i)
        for (int j = 0; j < b.cols; ++j) {
            // Paint cells are sampled at their centres.
            const float dx = (static_cast<float>(b.col0 + j) + 0.5f) / ax + trnPos.x - pos.x;
            const float dz = (static_cast<float>(b.row0 + i) + 0.5f) / az + trnPos.z - pos.z;
            const float d = std::sqrt(dx * dx + dz * dz);
            // Inside the disc too: its cells are counted from the block's corner, which may
            // leave a cell at the edge unpainted.
            if (d > radiusAlpha + band) continue;
            // Full crater paint at the disc's edge, nothing `band` further out (less where the rim is broken).
            const float reach = band * (0.35f + 0.65f * Wholeness(pos + glm::vec3(1.0f, 0.0f, 0.0f), std::atan2(dz, dx)));
            // With a radius of 8 and a reach of 4, d = 10 gives t = 0.5 and d = 11 gives 0.25,
            // which the smoothing below turns into about 0.16. Inside the disc t is held at 1.
            const float t = std::clamp((radiusAlpha + reach - d) / reach, 0.0f, 1.0f);
            std::vector<float>& cell = weights[static_cast<size_t>(i)][static_cast<size_t>(j)];
            const float before = cell[static_cast<size_t>(layer)];
            const float after = std::max(before, t * t * (3.0f - 2.0f * t));
            if (after <= before) continue;
            // The other layers keep their proportions in what is left.
            const float keep = before < 1.0f ? (1.0f - after) / (1.0f - before) : 0.0f;
            // Raising the layer from 0.2 to 0.6 scales the others by 0.4 / 0.8 = 0.5, so weights
            // that summed to 1 still do.
            for (int k = 0; k < alphaLayersCount; ++k) cell[static_cast<size_t>(k)] = k == layer ? after : cell[static_cast<size_t>(k)] * keep;
        }
    trnData->SetAlphamaps(b.col0, b.row0, weights);
}
