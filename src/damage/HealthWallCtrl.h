// HealthWallCtrl: a wall piece of a storey; its own type lets the storey count its walls.
#pragma once

#include "damage/HealthSegmentCtrl.h"

class HealthWallCtrl : public HealthSegmentCtrl {};
