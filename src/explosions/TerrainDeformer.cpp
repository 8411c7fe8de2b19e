#include "explosions/TerrainDeformer.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/render/Terrain.h"
#include "frame/BaseScene.h"
#include "frame/SceneGameCtrl.h"

void TerrainDeformer::Awake() {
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
    EditorFix(EditorAct::backup);
    CalcTrnLims();
}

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

void TerrainDeformer::CalcTrnLims() {
    const glm::vec3 half = glm::vec3(trnSizeX, trnSizeY, trnSizeZ) * 0.5f;
    const glm::vec3 centre = trnPos + half;
    limMinX = centre.x - half.x;
    limMaxX = centre.x + half.x;
    limMinZ = centre.z - half.z;
    limMaxZ = centre.z + half.z;
}

glm::vec3 TerrainDeformer::GetNormalizedPositionRelativeToTerrain(glm::vec3 pos) const {
    return {(pos.x - trnPos.x) / trnSizeX, (pos.y - trnPos.y) / trnSizeY, (pos.z - trnPos.z) / trnSizeZ};
}

glm::vec3 TerrainDeformer::GetRelativeTerrainPositionFromPos(glm::vec3 pos, int mapWidth, int mapHeight) const {
    return {(pos.x - trnPos.x) / trnSizeX * static_cast<float>(mapWidth), 0.0f,
            (pos.z - trnPos.z) / trnSizeZ * static_cast<float>(mapHeight)};
}

void TerrainDeformer::DestroyTerrain(glm::vec3 pos, float maxDiameterMesh, float maxDiameterAlpha, float rayLength,
                                     bool maxPenetration) {
    if (!trnData) return;
    const float halfMesh = maxDiameterMesh * 0.5f;
    if (halfMesh < rayLength) return;  // the sphere does not reach the ground
    const float radiusMesh = std::sqrt(halfMesh * halfMesh - rayLength * rayLength);
    // A paint sphere that does not reach the ground paints nothing (rather than a NaN circle).
    const float halfAlpha = maxDiameterAlpha * 0.5f;
    const float radiusAlpha = halfAlpha >= rayLength ? std::sqrt(halfAlpha * halfAlpha - rayLength * rayLength) : 0.0f;
    float depthWorld = halfMesh - rayLength;
    if (!maxPenetration) depthWorld *= 0.5f;
    const float depth = depthWorld / trnSizeY;

    if (SceneGameCtrl* scene = SceneGameCtrl::Ins(); scene && scene->activeCity) {
        for (const CityData::Area& area : scene->activeCity->lockedAreas)
            if (area.isLocked && area.xMin < pos.x && pos.x < area.xMax && area.zMin < pos.z && pos.z < area.zMax)
                return;
    }

    const float margin = (radiusMesh > radiusAlpha ? radiusMesh : radiusAlpha) + 1.0f;
    if (pos.x < limMinX + margin || pos.x > limMaxX - margin || pos.z < limMinZ + margin || pos.z > limMaxZ - margin)
        return;
    CreateCrater(pos, 2.0f * radiusMesh, 2.0f * radiusAlpha, radiusMesh, radiusAlpha, depth);
}

void TerrainDeformer::CreateCrater(glm::vec3 pos, float diameterMesh, float diameterAlpha, float radiusMesh,
                                   float radiusAlpha, float depth) {
    // Heights: a paraboloid bowl, `depth` deep at the centre, roughened by up to 10 % per sample.
    {
        const float sx = static_cast<float>(heightMapWidth) / trnSizeX;
        const float sz = static_cast<float>(heightMapHeight) / trnSizeZ;
        const int cols = static_cast<int>(sx * diameterMesh), rows = static_cast<int>(sz * diameterMesh);
        const int halfCols = cols / 2, halfRows = rows / 2;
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
                    if (d2 < r2) heights[i][j] -= ((r2 - d2) / r2 + 0.1f * Random::value()) * depth;
                }
            if (!heights.empty()) trnData->SetHeights(col0, row0, heights);
        }
    }
    // Paint: a solid disc of the crater layer with a hard edge.
    {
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
                    for (int k = 0; k < alphaLayersCount; ++k)
                        weights[i][j][k] = k == trnDeformationTextureNum ? 1.0f : 0.0f;
                }
            if (!weights.empty()) trnData->SetAlphamaps(col0, row0, weights);
        }
    }
}
