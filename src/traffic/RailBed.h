// RailBed: the track laid along a railway's line, in pieces that lie on the ground. When a
// crater sinks the ground under a piece, that piece goes and the line is broken there, so that
// a train running onto the gap leaves the rails instead of rolling on over the hole. Pieces
// on a bridge stand on the bridge, not on the ground.
#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/Component.h"
#include "engine/Ref.h"

class Terrain;

namespace Train {

class RailTrack;

class RailBed : public Component {
public:
    static constexpr float kSinkTolerance = 0.3f;  // metres the ground may sink under a piece
    static constexpr float kSampleSpacing = 2.5f;  // metres between the ground's samples under a piece

    Ref<Terrain> terrain;
    Ref<RailTrack> track;

    struct Piece {
        Ref<GameObject> object;
        float from, to;  // metres along the line
        bool onGround;
        std::vector<glm::vec3> samples;  // points of the line under it, with the ground's height there
    };

    // `piece` covers the line from `from` to `to` (metres along it).
    void AddPiece(GameObject* piece, float from, float to, bool onGround);
    int piecesLeft() const;
    // In the order they were laid, from the line's start.
    const std::vector<Piece>& pieces() const { return pieces_; }

    void Start() override;
    void Update() override;

private:
    void Sample(Piece& piece) const;

    std::vector<Piece> pieces_;
    uint64_t heightsSeen_ = 0;
};

}  // namespace Train
