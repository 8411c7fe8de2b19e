/*
 * Start records the ground's height at points under each piece that lies on the ground, and Update
 * compares the ground with those records whenever the terrain's height version changes. A piece
 * with one point sunk too far is switched off and its stretch reported to the RailTrack as broken.
 */
#include "traffic/RailBed.h"

#include <cmath>

#include "engine/GameObject.h"
#include "engine/render/Terrain.h"
#include "engine/TerrainData.h"
#include "traffic/RailTrack.h"

namespace Train {

// Pieces have to be added before Start: a later one gets no samples, so Update would never remove
// it.
void RailBed::AddPiece(GameObject* piece, float from, float to, bool onGround) {
    pieces_.push_back({piece, from, to, onGround, {}});
}

int RailBed::piecesLeft() const {
    int left = 0;
    for (const Piece& p : pieces_)
        if (GameObject* o = p.object.get(); o && o->activeSelf()) ++left;
    return left;
}

void RailBed::Sample(Piece& piece) const {
    const RailTrack* line = track.get();
    const Terrain* ground = terrain.get();
    piece.samples.clear();
    if (!line || !ground || !piece.onGround) return;
    // Both ends are sampled, with gaps of at most kSampleSpacing: a 6 m piece gets ceil(2.4) + 1 =
    // 4 points, 2 m apart. The minimum of 2 keeps the division by count - 1 valid.
    const int count = std::max(2, static_cast<int>(std::ceil((piece.to - piece.from) / kSampleSpacing)) + 1);
    for (int i = 0; i < count; ++i) {
        glm::vec3 p = line->PointAt(piece.from + (piece.to - piece.from) * static_cast<float>(i) / static_cast<float>(count - 1));
        p.y = ground->SampleHeight(p);
        piece.samples.push_back(p);
    }
}

void RailBed::Start() {
    if (Terrain* ground = terrain.get(); ground && ground->terrainData) heightsSeen_ = ground->terrainData->heightsVersion();
    for (Piece& piece : pieces_) Sample(piece);
}

void RailBed::Update() {
    Terrain* ground = terrain.get();
    if (!ground || !ground->terrainData) return;
    const uint64_t version = ground->terrainData->heightsVersion();
    if (version == heightsSeen_) return;  // nothing was cut since the last look
    heightsSeen_ = version;
    for (Piece& piece : pieces_) {
        GameObject* o = piece.object.get();
        if (!o || !o->activeSelf()) continue;
        for (const glm::vec3& s : piece.samples) {
            // The records are never renewed, so small cuts add up: two of 0.2 m at the same point
            // make 0.4 and take the piece.
            if (ground->SampleHeight(s) >= s.y - kSinkTolerance) continue;
            o->SetActive(false);
            if (RailTrack* line = track.get()) line->BreakStretch(piece.from, piece.to);
            break;
        }
    }
}

}  // namespace Train
