// RailwayBuilder: a city's railway put into its scene from its plan: the track in pieces along
// the line (rails and sleepers in one mesh, drawn as one batch), level crossings with barriers
// and the gates where cars wait, bridges over the river, the station's platform with the stop
// triggers for each direction of travel, the spawner zones at both ends, the city's train and
// the railway's controller, which sends the first train.
#pragma once

#include <string>

#include "content/city/CityLayout.h"
#include "content/city/RailwayPlan.h"

class Terrain;
namespace Train {
class RailwayCtrl;
}

// Builds `city`'s railway (planned as `plan`) on ground at the city's ground height.
Train::RailwayCtrl* BuildRailway(const std::string& cityName, const CityLayout& city, const RailwayPlan& plan,
                                 Terrain* terrain);
// The railway's zones meet train vehicles only: no other body stops a train's engine or
// reaches its spawner zones.
void ApplyRailwayLayerMatrix();
// trains.{vehicles,moving,stopped,hit,burning,spawned}, the leading vehicle's place
// (trains.{x,y,z,along,speed}), the level crossings closed and the cars waiting at them
// (trains.{crossingsClosed,carsWaiting}) in the state dump.
void RegisterTrainState();
