// IBuildLevel: what a building segment knows of the storey it belongs to. The segment asks it
// to check whether it still stands each time the segment comes loose or is pushed. The storeys
// of buildings/ implement it; it sits here so that segments need not know buildings.
#pragma once

class IBuildLevel {
public:
    virtual ~IBuildLevel() = default;
    virtual void LevelIntegrityCheck() = 0;
};
