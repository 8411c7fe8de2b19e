// TrainCarriageCtrl: marks a train's carriage; the locomotive pulls it through the couplings.
#pragma once

#include "traffic/TrainBaseCtrl.h"

namespace Train {

class TrainCarriageCtrl : public TrainBaseCtrl {};

}  // namespace Train
