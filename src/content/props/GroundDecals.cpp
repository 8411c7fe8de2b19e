/*
 * Records the terrain height under each child once at the start, then samples again only when the
 * terrain's heights version has changed, and switches off the children whose ground has sunk.
 */
#include "content/props/GroundDecals.h"

#include "engine/GameObject.h"
#include "engine/render/Terrain.h"

void GroundDecals::Start() {
    if (!terrain || !terrain->terrainData) return;
    for (Transform* child : transform()->children()) {
        const glm::vec3 p = child->position();
        pieces_.push_back({child->gameObject(), terrain->SampleHeight(p)});
    }
    heightsSeen_ = terrain->terrainData->heightsVersion();
}

void GroundDecals::Update() {
    if (!terrain || !terrain->terrainData) return;
    const uint64_t version = terrain->terrainData->heightsVersion();
    if (version == heightsSeen_) return;  // nothing was cut since the last look
    heightsSeen_ = version;
    for (Piece& piece : pieces_) {
        GameObject* o = piece.object.get();
        if (!o || !o->activeSelf()) continue;
        // With the default tolerance, a piece recorded at 2.0 goes once its ground drops below
        // 1.85; raised ground leaves it alone.
        if (terrain->SampleHeight(o->transform()->position()) < piece.groundY - tolerance) o->SetActive(false);
    }
}
