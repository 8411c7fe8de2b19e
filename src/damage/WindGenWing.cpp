/*
 * Forwards a broken blade joint to its turbine, if one is set.
 */
#include "damage/WindGenWing.h"

void WindGenWing::OnJointBreak(float) {
    if (WindGenerator* main = windGenMain.get()) main->BreakAllWings();
}
