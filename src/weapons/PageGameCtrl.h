// PageGameCtrl: the page shown during play. Other parts reach it for the out-of-charges
// warning, the balance display and the weapon button's charge count.
#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"

class PanelBalance;

namespace SpaceGame {

class PageGameCtrl : public Component {
public:
    static inline Ref<PageGameCtrl> Ins;

    Ref<GameObject> imgWarning;  // shown when the current weapon has no charges
    Ref<GameObject> txtWarning;
    Ref<PanelBalance> panelBalance;

    void Awake() override { Ins = this; }
};

}  // namespace SpaceGame
