#include "content/buildings/CityDirectory.h"

#include "buildings/BuildCtrl.h"
#include "buildings/BuildSlicedCtrl.h"

void CityDirectory::Update() {
    bool waiting = false;
    for (Entry& entry : entries) {
        if (entry.building || !entry.proxy) continue;
        if (!entry.proxy->buildSliced.empty()) {
            entry.building = entry.proxy->buildSliced.front();
        } else {
            waiting = true;
        }
    }
    if (!waiting) SetEnabled(false);
}

bool CityDirectory::Destroyed(const Entry& entry) {
    if (entry.proxy) return false;
    return !entry.building || entry.building->buildDestroyed;
}

int CityDirectory::StandingStoreys(const Entry& entry) {
    if (entry.proxy) return entry.storeys;
    return Destroyed(entry) ? 0 : static_cast<int>(entry.building->levels.size());
}
