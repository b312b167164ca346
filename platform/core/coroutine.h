#pragma once
// Timed routines as C++20 coroutines. A component starts one with StartCoroutine(Blink()); the body
// runs at once up to its first co_await, then the engine resumes it:
//   co_await NextFrame{};            after Update of the next frame
//   co_await WaitForSeconds{0.4f};   after that much game time (stands still while time scale is 0)
//   co_await WaitForSecondsRealtime{1};
//   co_await WaitUntil{[&] { return ready; }};   checked once a frame
//   co_await EndOfFrame{};           at the end of this frame, after rendering
//   co_await OtherRoutine();         runs the other routine inside this one to its end
// Routines stop with their component, when its object is deactivated and by StopAllCoroutines.
#include <coroutine>
#include <functional>
#include <memory>

namespace oto {

class Component;

enum class WaitKind { None, Frame, GameTime, RealTime, Until, EndOfFrame };

struct RoutineState;  // the engine's record of one running routine

class Coroutine {
  public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle h) noexcept;
        void await_resume() noexcept {}
    };

    struct promise_type {
        std::coroutine_handle<> continuation;  // the routine that awaits this one, if any
        Coroutine get_return_object() { return Coroutine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };

    Coroutine() = default;
    explicit Coroutine(Handle h) : m_handle(h) {}
    Coroutine(Coroutine&& o) noexcept : m_handle(o.m_handle) { o.m_handle = {}; }
    Coroutine& operator=(Coroutine&& o) noexcept;
    Coroutine(const Coroutine&) = delete;
    ~Coroutine();

    bool done() const { return !m_handle || m_handle.done(); }
    Handle release() {
        Handle h = m_handle;
        m_handle = {};
        return h;
    }

    // Awaiting a routine runs it as part of the awaiting one.
    bool await_ready() const noexcept { return done(); }
    std::coroutine_handle<> await_suspend(std::coroutine_handle<> awaiting) noexcept;
    void await_resume() const noexcept {}

  private:
    Handle m_handle;
};

// Sets how the routine being resumed now waits; used by the awaitables below.
void setCurrentWait(std::coroutine_handle<> resumeAt, WaitKind kind, double until,
                    std::function<bool()> predicate);

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h) { setCurrentWait(h, WaitKind::Frame, 0, {}); }
    void await_resume() const noexcept {}
};

struct EndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h) { setCurrentWait(h, WaitKind::EndOfFrame, 0, {}); }
    void await_resume() const noexcept {}
};

struct WaitForSeconds {
    float seconds;  // game time, scaled by the time scale
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h);
    void await_resume() const noexcept {}
};

struct WaitForSecondsRealtime {
    float seconds;  // unscaled
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h);
    void await_resume() const noexcept {}
};

struct WaitUntil {
    std::function<bool()> predicate;
    bool await_ready() const { return predicate(); }
    void await_suspend(std::coroutine_handle<> h) { setCurrentWait(h, WaitKind::Until, 0, predicate); }
    void await_resume() const noexcept {}
};

}  // namespace oto
