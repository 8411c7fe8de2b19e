// TerrainDeformer: cuts craters into the scene's terrain (a bowl in the heights, crater paint
// on the ground), refuses them in locked areas and near the edges, and puts the terrain back
// as it was when the scene is left or the application quits.
#pragma once

#include <glm/glm.hpp>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/TerrainData.h"

class TerrainDeformer : public Component {
public:
    enum class EditorAct : int32_t { backup = 0, restore = 1 };

    static inline Ref<TerrainDeformer> Ins;  // the scene's deformer; never cleared

    int trnDeformationTextureNum = 1;  // the paint layer craters are painted with
    // The crater's finish, set by the content (0 leaves the bare bowl and the hard-edged
    // disc): a rim thrown up round the bowl, `rimHeight` of the bowl's depth at its crest,
    // spread over `rimWidth` of the radius either side of the bowl's edge and broken into
    // lumps and gaps; and the paint's edge blended outwards over `paintFeather` of the paint
    // radius (at least two paint cells), ragged in the same way.
    float rimHeight = 0.0f;
    float rimWidth = 0.35f;
    float paintFeather = 0.0f;
    TerrainDataPtr trnData;
    int heightMapWidth = 0, heightMapHeight = 0;
    int alphaMapWidth = 0, alphaMapHeight = 0;
    int alphaLayersCount = 0;
    TerrainData::Grid2 heightMapBackup;
    TerrainData::Grid3 alphaMapBackup;
    glm::vec3 trnPos{0.0f};
    float trnSizeX = 0, trnSizeY = 0, trnSizeZ = 0;
    float limMinX = 0, limMaxX = 0, limMinZ = 0, limMaxZ = 0;

    void Awake() override;
    void OnApplicationQuit() override { EditorFix(EditorAct::restore); }

    // The crater contract: `pos` is the ground point under the explosion, `rayLength` the
    // explosion's height above it; the sphere of diameter maxDiameterMesh cuts the bowl.
    void DestroyTerrain(glm::vec3 pos, float maxDiameterMesh, float maxDiameterAlpha, float rayLength,
                        bool maxPenetration);
    void CreateCrater(glm::vec3 pos, float diameterMesh, float diameterAlpha, float radiusMesh, float radiusAlpha,
                      float depth);
    // Subscribed to the scene framework's scene quit: another scene is about to load.
    void OnSceneQuit() { EditorFix(EditorAct::restore); }
    void EditorFix(EditorAct act);
    void CalcTrnLims();
    glm::vec3 GetNormalizedPositionRelativeToTerrain(glm::vec3 pos) const;
    glm::vec3 GetRelativeTerrainPositionFromPos(glm::vec3 pos, int mapWidth, int mapHeight) const;

private:
    void RaiseRim(glm::vec3 pos, float radiusMesh, float depth);
    void FeatherPaint(glm::vec3 pos, float radiusAlpha);
};
