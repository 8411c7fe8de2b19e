// SegmentSmoke: the dust puff a building segment leaves where it was destroyed. Every segment
// keeps one hidden copy from load; shown, it plays once and removes itself.
#pragma once

void RegisterSegmentSmoke();
