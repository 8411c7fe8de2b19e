// AirDefenceState: the state dump's view of air defence and aircraft:
// airDefence.{guns,missiles,shots,targetsReached} and aircraft.{flying,downed,sections,burning,turbinesBurst}.
#pragma once

void RegisterAirDefenceState();
