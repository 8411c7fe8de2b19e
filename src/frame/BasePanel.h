// BasePanel: a panel of the scene's chain of panels over the page. The last one opened has
// the focus; the ones that stop the game do it through PauseStart and PauseEnd. A panel that
// pops in and out has its AnimUI on its own object.
#pragma once

#include "engine/Action.h"
#include "engine/Component.h"
#include "engine/Ref.h"

class BasePanel : public Component {
public:
    Action OnEnterFocus;  // the panel became the top of the chain (a frame after it opened)
    Action OnLostFocus;   // another panel opened over it

    // Time scale 0 and the sound effects paused; PauseEnd undoes both. No nesting count: the
    // last call decides.
    static void PauseStart();
    static void PauseEnd();

    // The back key (Escape) while this panel has the focus.
    virtual void OnBack() {}
};
