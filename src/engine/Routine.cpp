/*
 * Notes in a routine's promise what it is waiting for, each time it awaits; nothing here resumes
 * it. Each await_suspend starts a clean record through BeginWait, then adds the deadline,
 * predicate or routine id that its kind needs.
 */
#include "engine/Routine.h"

#include <exception>

#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/World.h"

void Routine::promise_type::unhandled_exception() {
    try {
        // Rethrown only to learn its type. Both handlers swallow it, so a failing routine goes on
        // to its final suspend like one that returned.
        throw;
    } catch (const std::exception& e) {
        Debug::LogError(std::string("Exception in a routine: ") + e.what());
    } catch (...) {
        Debug::LogError("Exception in a routine");
    }
}

bool Coroutine::IsRunning() const { return id_ != 0 && World::Exists() && World::Current().IsRoutineRunning(id_); }

namespace {
RoutineWait& BeginWait(Routine::Handle h, RoutineWait::Kind kind) {
    RoutineWait& wait = h.promise().wait;
    // Drops what the previous wait left, such as a predicate and its captures.
    wait = RoutineWait{};
    wait.kind = kind;
    wait.frame = Time::frameCount();
    return wait;
}
}  // namespace

void WaitForSeconds::await_suspend(Routine::Handle h) const {
    BeginWait(h, RoutineWait::Kind::Scaled).until = Time::time() + seconds;
}

void WaitForSecondsRealtime::await_suspend(Routine::Handle h) const {
    BeginWait(h, RoutineWait::Kind::Realtime).until = Time::realtimeSinceStartup() + seconds;
}

void WaitUntil::await_suspend(Routine::Handle h) const {
    BeginWait(h, RoutineWait::Kind::Until).predicate = predicate;
}

void NextFrame::await_suspend(Routine::Handle h) const { BeginWait(h, RoutineWait::Kind::NextFrame); }

void WaitForRoutine::await_suspend(Routine::Handle h) const {
    BeginWait(h, RoutineWait::Kind::Routine).routineId = coroutine.id();
}
