// FractureState: the state dump's view of what breaks into pieces: the pre-cut props
// (billboard faces, panes, facade panels, low walls) as props.{total,intact,sliced,fragments},
// the sidewalks and kerbs as sidewalks.{total,intact,segments}, the chunks loose segments
// leave as rubble.{chunks,static} (static: at rest for good); and groundZero.standing, the
// receivers still fixed in place near where the latest explosion went off.
#pragma once

void RegisterFractureState();
