// SavesNotice: tells the player what the saves have to report (a damaged store moved aside,
// progress that cannot be saved) in a message panel over the page on screen, each report
// once. It sits on the scene object of every scene, so a report made in one scene is shown in
// whichever scene is on screen next.
#pragma once

#include "engine/Component.h"

class SavesNotice : public Component {
public:
    void Update() override;
};
