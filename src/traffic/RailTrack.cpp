/*
 * Keeps the broken stretches as unsorted pairs, smaller distance first, which may overlap.
 */
#include "traffic/RailTrack.h"

#include <algorithm>

namespace Train {

void RailTrack::BreakStretch(float from, float to) {
    if (to < from) std::swap(from, to);
    broken_.push_back({from, to});
}

bool RailTrack::IsBroken(float from, float to) const {
    // Touching ends count: a break from 10 to 20 also breaks 20 to 25. The query needs from <= to.
    return std::any_of(broken_.begin(), broken_.end(), [&](glm::vec2 b) { return b.x <= to && from <= b.y; });
}

}  // namespace Train
