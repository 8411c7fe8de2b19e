// Timed routines as C++20 coroutines. A routine is a function returning Routine that awaits
// WaitForSeconds (scaled time), WaitForSecondsRealtime, WaitUntil, NextFrame or another
// routine. Components start them with StartCoroutine, which runs the routine at once up to its
// first wait. Write routines as member or free functions; a capturing lambda would be gone
// before the routine resumes.
#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>

struct RoutineWait {
    enum class Kind { None, NextFrame, Scaled, Realtime, Until, Routine };
    Kind kind = Kind::None;
    uint64_t frame = 0;   // the frame the wait began in; nothing resumes in that same frame
    double until = 0.0;   // Scaled: Time::time; Realtime: Time::realtimeSinceStartup
    std::function<bool()> predicate;
    uint64_t routineId = 0;
};

class Routine {
public:
    struct promise_type {
        RoutineWait wait;
        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine(Routine&& other) noexcept : handle_(other.handle_) { other.handle_ = {}; }
    Routine& operator=(Routine&&) = delete;
    ~Routine() {
        if (handle_) handle_.destroy();
    }
    Handle Release() {
        Handle h = handle_;
        handle_ = {};
        return h;
    }

private:
    explicit Routine(Handle handle) : handle_(handle) {}
    Handle handle_;
};

// A handle on a started routine; it reads as finished once the routine ends or is stopped.
class Coroutine {
public:
    Coroutine() = default;
    explicit Coroutine(uint64_t id) : id_(id) {}
    bool IsRunning() const;
    explicit operator bool() const { return IsRunning(); }
    uint64_t id() const { return id_; }

private:
    uint64_t id_ = 0;
};

struct WaitAwaiter {
    bool await_ready() const noexcept { return false; }
    void await_resume() const noexcept {}
};

// Waits this many seconds of scaled game time (halted while the time scale is 0).
struct WaitForSeconds : WaitAwaiter {
    explicit WaitForSeconds(float s) : seconds(s) {}
    void await_suspend(Routine::Handle h) const;
    float seconds;
};

// Waits this many seconds of real time, whatever the time scale.
struct WaitForSecondsRealtime : WaitAwaiter {
    explicit WaitForSecondsRealtime(float s) : seconds(s) {}
    void await_suspend(Routine::Handle h) const;
    float seconds;
};

// Waits until the predicate holds, tested once a frame from the next frame on.
struct WaitUntil : WaitAwaiter {
    explicit WaitUntil(std::function<bool()> p) : predicate(std::move(p)) {}
    void await_suspend(Routine::Handle h) const;
    std::function<bool()> predicate;
};

// Waits for the next frame.
struct NextFrame : WaitAwaiter {
    void await_suspend(Routine::Handle h) const;
};

// Waits until another routine has finished.
struct WaitForRoutine : WaitAwaiter {
    explicit WaitForRoutine(Coroutine c) : coroutine(c) {}
    void await_suspend(Routine::Handle h) const;
    Coroutine coroutine;
};
