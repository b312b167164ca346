/*
 * Runs coroutines as routines that belong to components. startRoutine() runs a coroutine at once
 * up to its first wait; the awaitable then calls setCurrentWait(), which stores on the current
 * routine where and when to continue, and resumeRoutines() checks that on later passes.
 * g_currentRoutine links the two sides and is set around each resume. Stopping only marks a
 * routine, and the coroutine is destroyed when resumeRoutines() erases the finished entries.
 */
#include <cassert>

#include "platform/core/engine.h"
#include "platform/core/engine_routine.h"

// Routines: the coroutine plumbing, starting, stopping and resuming the components' routines.

namespace oto {

namespace {
// The routine being resumed now, so an awaitable knows whose wait it sets.
Engine::Routine* g_currentRoutine = nullptr;
}  // namespace

// --- coroutine plumbing

void Coroutine::promise_type::unhandled_exception() {
    try {
        // Rethrowing the exception in flight is how its type is recovered for the log. Nothing
        // escapes from here, so a failing routine does not break the loop that resumed it.
        throw;
    } catch (const std::exception& e) {
        Log::error(std::string("a routine stopped on an exception: ") + e.what());
    } catch (...) {
        Log::error("a routine stopped on an exception");
    }
}

std::coroutine_handle<> Coroutine::FinalAwaiter::await_suspend(Handle h) noexcept {
    // An inner routine that ends passes control straight to the one awaiting it. An outermost
    // routine has no continuation, and the no-op handle returns control to whoever called
    // resume().
    if (h.promise().continuation)
        return h.promise().continuation;
    return std::noop_coroutine();
}

Coroutine& Coroutine::operator=(Coroutine&& o) noexcept {
    if (this != &o) {
        // The coroutine held so far would leak if it were overwritten, so it goes first; clearing
        // the source leaves a single owner.
        if (m_handle)
            m_handle.destroy();
        m_handle = o.m_handle;
        o.m_handle = {};
    }
    return *this;
}

Coroutine::~Coroutine() {
    if (m_handle)
        m_handle.destroy();
}

std::coroutine_handle<> Coroutine::await_suspend(std::coroutine_handle<> awaiting) noexcept {
    m_handle.promise().continuation = awaiting;
    return m_handle;  // run the inner routine now; it hands control back when it ends
}

constexpr double kWaitSlack = 1e-6;  // seconds

void setCurrentWait(std::coroutine_handle<> resumeAt, WaitKind kind, double until,
                    std::function<bool()> predicate) {
    Engine::Routine* r = g_currentRoutine;
    assert(r && "co_await outside a routine started with StartCoroutine");
    if (!r)
        return;
    r->resumeAt = resumeAt;
    r->wait = kind;
    r->until = until;
    r->predicate = std::move(predicate);
    // resumeRoutines() wants a later frame than this one, so even a wait of 0 seconds set in frame
    // 10 continues in frame 11 at the earliest. End-of-frame waits ignore the stamp.
    r->stampFrame = Engine::get().timeState().frameCount;
}

void WaitForSeconds::await_suspend(std::coroutine_handle<> h) {
    setCurrentWait(h, WaitKind::GameTime, Engine::get().timeState().time + double(seconds), {});
}

void WaitForSecondsRealtime::await_suspend(std::coroutine_handle<> h) {
    setCurrentWait(h, WaitKind::RealTime, Engine::get().timeState().unscaledTime + double(seconds), {});
}

// --- routines

RoutineId Engine::startRoutine(Component& owner, Coroutine routine) {
    if (routine.done())
        return 0;
    // On refusal the coroutine is destroyed with the routine parameter, which still owns it.
    if (!owner.m_gameObject->m_activeInHierarchy || owner.m_destroying) {
        Log::warning("a routine cannot start on " + owner.m_gameObject->name + ": the object is inactive");
        return 0;
    }
    auto r = std::make_unique<Routine>();
    r->id = m_nextRoutineId++;
    r->owner = &owner;
    // Ownership passes to the Routine, whose destructor destroys the coroutine. root stays the
    // outermost one, while resumeAt moves to whichever inner routine is waiting.
    r->root = routine.release();
    r->resumeAt = r->root;
    Routine* raw = r.get();
    m_routines.push_back(std::move(r));
    // A routine may start another one while it runs, so the outer one is put back afterwards;
    // otherwise its next wait would be stored on the wrong routine.
    Routine* saved = g_currentRoutine;
    g_currentRoutine = raw;
    raw->running = true;
    raw->wait = WaitKind::None;
    raw->resumeAt.resume();
    raw->running = false;
    g_currentRoutine = saved;
    if (raw->root.done() || raw->stopRequested)
        raw->finished = true;
    return raw->id;
}

void Engine::stopRoutine(RoutineId id) {
    for (auto& r : m_routines)
        if (r->id == id) {
            // A routine that stops itself is still executing, so the request is only noted and
            // takes effect once it suspends and control returns to the code that resumed it.
            if (r->running)
                r->stopRequested = true;
            else
                r->finished = true;
        }
}

void Engine::stopRoutines(Component& owner) {
    // Routines whose owner no longer exists are stopped along with those of this owner.
    for (auto& r : m_routines)
        if (r->owner.get() == &owner || !r->owner) {
            if (r->running)
                r->stopRequested = true;
            else
                r->finished = true;
        }
}

size_t Engine::runningRoutineCount() const {
    size_t n = 0;
    for (const auto& r : m_routines)
        if (!r->finished)
            ++n;
    return n;
}

void Engine::resumeRoutines(bool endOfFrame) {
    const TimeState& t = m_time;
    // The count is fixed up front: a routine started during this pass has already run to its first
    // wait and is not visited until the next one.
    for (size_t i = 0, n = m_routines.size(); i < n; ++i) {
        Routine* r = m_routines[i].get();
        if (r->finished || r->running)
            continue;
        bool ready = false;
        if (endOfFrame) {
            ready = r->wait == WaitKind::EndOfFrame;
        } else if (r->stampFrame < t.frameCount) {
            switch (r->wait) {
                case WaitKind::None:
                case WaitKind::Frame:
                    ready = true;
                    break;
                // A microsecond of slack: frame steps summed in binary fall just short of round
                // times (24 frames of 1/60 s), which would hold a 0.4 s wait one frame too long.
                case WaitKind::GameTime:
                    ready = t.time + kWaitSlack >= r->until;
                    break;
                case WaitKind::RealTime:
                    ready = t.unscaledTime + kWaitSlack >= r->until;
                    break;
                case WaitKind::Until:
                    ready = r->predicate && r->predicate();
                    break;
                case WaitKind::EndOfFrame:
                    break;
            }
        }
        if (!ready)
            continue;
        Component* owner = r->owner.get();
        if (!owner) {
            r->finished = true;
            continue;
        }
        Routine* saved = g_currentRoutine;
        g_currentRoutine = r;
        r->running = true;
        // Reset so that an old wait cannot linger; if the coroutine suspends without setting a new
        // one, None lets it continue in a later pass.
        r->wait = WaitKind::None;
        r->resumeAt.resume();
        r->running = false;
        g_currentRoutine = saved;
        if (r->root.done() || r->stopRequested)
            r->finished = true;
        r = nullptr;  // m_routines may have grown: do not touch r after resuming
    }
    // Erased only after the loop, so indices stay valid while routines run and stop each other.
    std::erase_if(m_routines, [](const std::unique_ptr<Routine>& r) { return r->finished; });
}

}  // namespace oto
