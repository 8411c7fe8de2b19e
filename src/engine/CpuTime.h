// CpuTime: the processor time the calling thread has used, for cost figures. Unlike the wall
// clock it leaves out the time other programs had the core (a shared or busy machine) and the
// time spent waiting (vertical sync), so a step's figure is what the step itself cost.
#pragma once

namespace CpuTime {
// Milliseconds of processor time this thread has used; the wall clock where the platform has no
// per-thread clock.
double ThreadMs();
}  // namespace CpuTime
