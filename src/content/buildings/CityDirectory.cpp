/*
 * Keeps track of the city's buildings and answers what still stands and what lies at a point.
 * Update waits for each proxy to deliver its real building, records its segment count and then
 * switches itself off; the queries treat an entry that still has its proxy as intact.
 */
#include "content/buildings/CityDirectory.h"

#include "buildings/BuildCtrl.h"
#include "buildings/BuildSlicedCtrl.h"
#include "damage/HealthSegmentCtrl.h"
#include "engine/GameObject.h"
#include "engine/physics/Rigidbody.h"

namespace {
int Segments(const BuildSlicedCtrl& building, bool standingOnly) {
    int count = 0;
    for (HealthSegmentCtrl* segment : building.gameObject()->GetComponentsInChildren<HealthSegmentCtrl>(true)) {
        if (!segment->rgdBody) continue;  // a facade panel's fragment, hanging on a segment: not one itself
        // Segments are built kinematic, so one that no longer is has come loose.
        if (!standingOnly || segment->rgdBody->isKinematic()) ++count;
    }
    return count;
}
}  // namespace

void CityDirectory::Update() {
    bool waiting = false;
    for (Entry& entry : entries) {
        if (!entry.building && entry.proxy) {
            if (!entry.proxy->buildSliced.empty()) {
                entry.building = entry.proxy->buildSliced.front();
            } else {
                waiting = true;
            }
        }
        // Taken once, as the total to compare later counts with.
        if (entry.building && entry.segments == 0) entry.segments = Segments(*entry.building, false);
    }
    if (!waiting) SetEnabled(false);
}

bool CityDirectory::Destroyed(const Entry& entry) {
    // Checked first, because a missing building means destroyed only once the proxy is gone.
    if (entry.proxy) return false;
    return !entry.building || entry.building->buildDestroyed;
}

int CityDirectory::StandingStoreys(const Entry& entry) {
    if (entry.proxy) return entry.storeys;
    return Destroyed(entry) ? 0 : static_cast<int>(entry.building->levels.size());
}

int CityDirectory::StandingSegments(const Entry& entry) {
    return entry.building ? Segments(*entry.building, true) : 0;
}

const CityDirectory::Entry* CityDirectory::Find(const std::string& name) const {
    for (const Entry& entry : entries)
        if (entry.name == name) return &entry;
    return nullptr;
}

const CityDirectory::Entry* CityDirectory::FindAt(glm::vec2 point, float margin) const {
    // Edges count as inside and the first match wins. A footprint from 0 to 10 with a margin of 2
    // accepts -2 to 12.
    for (const Entry& entry : entries)
        if (glm::all(glm::greaterThanEqual(point, entry.footprintMin - margin)) &&
            glm::all(glm::lessThanEqual(point, entry.footprintMax + margin)))
            return &entry;
    return nullptr;
}
