// The look of the scene's lingering smoke (LingeringSmoke): big, soft, lit puffs that fade in
// slowly, grow to about four times their size, rise and drift with a light breeze, and thin
// out towards the end of their lives.
#pragma once

class LingeringSmoke;

LingeringSmoke* BuildSmokeLayer();
