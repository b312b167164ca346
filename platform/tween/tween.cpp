/*
 * Moves, turns and scales objects over time. Tween's static calls go to TweenSystem::add, which
 * stores a shared TweenState and returns a TweenDescr that refers to it weakly and can still
 * adjust it. step advances each live state, writes the result to the target's transform, and runs
 * the callbacks that came due once the walk is over. Cancelling only sets finished; step erases
 * such entries later, so no other call removes from the list. A rotation's path, and the start
 * value of a delayed tween, are settled when the delay has passed, not in add.
 */
#include "platform/tween/tween.h"

#include <algorithm>
#include <cmath>

#include "platform/core/registry.h"

namespace oto {

namespace {

// Game time is summed frame by frame, so sixty frames of 1/60 s can land a hair short of 1 s; this
// much slack (a microsecond, far below any frame) lets a tween end on the frame a person expects.
constexpr double kSlack = 1e-6;

bool isRotation(TweenProperty p) {
    return p == TweenProperty::Rotation || p == TweenProperty::LocalRotation;
}

// World and local variants share a channel because they write the same part of the transform. add
// relies on this to let moveLocal replace a running move.
int channelOf(TweenProperty p) {
    switch (p) {
        case TweenProperty::Position:
        case TweenProperty::LocalPosition:
            return 0;
        case TweenProperty::Rotation:
        case TweenProperty::LocalRotation:
            return 1;
        case TweenProperty::LocalScale:
            return 2;
    }
    return 0;
}

// t is not clamped, so the overshoot of the back and elastic curves comes through: 1.1 lands a
// tenth of the way past b.
Vector3 lerp(const Vector3& a, const Vector3& b, float t) {
    return a + (b - a) * t;
}

}  // namespace

// --- descriptor

TweenDescr& TweenDescr::setEase(Ease ease) {
    return edit([&](TweenState& s) { s.ease = ease; });
}

TweenDescr& TweenDescr::setDelay(float seconds) {
    // The delay counts from the tween's creation, not from this call. Negative and non-finite
    // values mean no delay.
    return edit([&](TweenState& s) { s.delay = std::isfinite(seconds) ? std::max(0.0f, seconds) : 0.0f; });
}

TweenDescr& TweenDescr::setTime(float seconds) {
    // Negative values are kept; advance treats whatever is not above 0 as an immediate jump.
    return edit([&](TweenState& s) { s.duration = std::isfinite(seconds) ? seconds : 0.0f; });
}

TweenDescr& TweenDescr::setFrom(const Vector3& from) {
    return edit([&](TweenState& s) {
        s.from = from;
        // Stops begin from replacing this value with the object's own once a delay has passed.
        s.fromGiven = true;
        s.started = false;  // the start step works out the rotation's short way again from this value
    });
}

// One cycle is the way there and back. A negative count runs without end, and 0 counts as one
// cycle; both follow from the test in advance.
TweenDescr& TweenDescr::setLoopPingPong(int cycles) {
    return edit([&](TweenState& s) {
        s.loop = TweenLoop::PingPong;
        s.cycles = cycles;
    });
}

TweenDescr& TweenDescr::setLoopClamp(int cycles) {
    return edit([&](TweenState& s) {
        s.loop = TweenLoop::Clamp;
        s.cycles = cycles;
    });
}

TweenDescr& TweenDescr::setLoopOnce() {
    return edit([&](TweenState& s) {
        s.loop = TweenLoop::Once;
        s.cycles = 1;
    });
}

TweenDescr& TweenDescr::setRepeat(int cycles) {
    return edit([&](TweenState& s) {
        // advance ignores the count of a Once tween, so the kind has to change for the repeat to
        // take effect. Ping-pong stays as it is.
        if (s.loop == TweenLoop::Once)
            s.loop = TweenLoop::Clamp;
        s.cycles = cycles;
    });
}

TweenDescr& TweenDescr::setOnComplete(std::function<void()> fn, const Object* guard) {
    return edit([&](TweenState& s) {
        s.onComplete = std::move(fn);
        // A guard that was never given and one since destroyed both read as null; this flag tells
        // them apart.
        s.hasGuard = guard != nullptr;
        s.guard = const_cast<Object*>(guard);  // only its liveness is read
    });
}

TweenDescr& TweenDescr::setOnCompleteOnRepeat(bool everyCycle) {
    return edit([&](TweenState& s) { s.onCompleteOnRepeat = everyCycle; });
}

TweenDescr& TweenDescr::setIgnoreTimeScale(bool ignore) {
    return edit([&](TweenState& s) { s.ignoreTimeScale = ignore; });
}

// Ends the tween where it stands, without its callback. A handle whose tween is gone does nothing.
void TweenDescr::cancel() {
    if (auto s = m_state.lock())
        s->finished = true;
}

bool TweenDescr::isTweening() const {
    auto s = m_state.lock();
    // The target is tested too, since a tween whose object died stays unfinished until the next
    // step notices.
    return s && !s->finished && s->target;
}

uint64_t TweenDescr::id() const {
    auto s = m_state.lock();
    return s ? s->id : 0;
}

// --- system

Vector3 TweenSystem::current(const TweenState& t) const {
    // Needs a living target: add and step check it before they get here.
    Transform* tr = t.target->transform();
    switch (t.property) {
        case TweenProperty::Position:
            return tr->position();
        case TweenProperty::LocalPosition:
            return tr->localPosition();
        case TweenProperty::Rotation:
            return tr->eulerAngles();
        case TweenProperty::LocalRotation:
            return tr->localEulerAngles();
        case TweenProperty::LocalScale:
            return tr->localScale();
    }
    return {};
}

void TweenSystem::apply(TweenState& t, const Vector3& value) const {
    Vector3 v = value;
    // Axes outside the mask are read back at this moment, so whatever else moves them keeps
    // control. With the object at (1, 2, 3), an X tween whose value is (4, 0, 0) writes (4, 2, 3).
    if (t.axes != TweenAxis::XYZ) {
        Vector3 now = current(t);
        constexpr TweenAxis kByIndex[3] = {TweenAxis::X, TweenAxis::Y, TweenAxis::Z};
        for (int i = 0; i < 3; ++i)
            if (!overlaps(t.axes, kByIndex[i]))
                v[i] = now[i];
    }
    Transform* tr = t.target->transform();
    switch (t.property) {
        case TweenProperty::Position:
            tr->setPosition(v);
            break;
        case TweenProperty::LocalPosition:
            tr->setLocalPosition(v);
            break;
        case TweenProperty::Rotation:
            tr->setEulerAngles(v);
            break;
        case TweenProperty::LocalRotation:
            tr->setLocalEulerAngles(v);
            break;
        case TweenProperty::LocalScale:
            tr->setLocalScale(v);
            break;
    }
}

// Runs on the first advance past the delay, and again after setFrom.
void TweenSystem::begin(TweenState& t) const {
    t.started = true;
    // The object may have moved during the delay, so its place is read afresh; without a delay the
    // value taken in add stands.
    if (!t.fromGiven && t.delay > 0)
        t.from = current(t);
    // Starts from the caller's value each time, so a second run does not build on angles already
    // adjusted.
    t.to = t.requestedTo;
    // Takes the shorter turn: from 350 to 10 degrees the difference is 20, so the end becomes 370
    // and the object does not swing back through 340 degrees.
    if (isRotation(t.property))
        for (int i = 0; i < 3; ++i)
            t.to[i] = t.from[i] + Mathf::DeltaAngle(t.from[i], t.requestedTo[i]);
}

// Returns true when the tween has ended and its last value is written. The position comes from the
// total time elapsed, not from adding up steps, so a long frame lands where it should.
bool TweenSystem::advance(TweenState& t, bool& cycleEnded) {
    cycleEnded = false;
    const TimeState& ts = Engine::get().timeState();
    // add records both clocks, so setIgnoreTimeScale can be applied after the tween was made.
    double elapsed = t.ignoreTimeScale ? ts.unscaledTime - t.madeAtUnscaled : ts.time - t.madeAtScaled;
    elapsed -= t.delay;
    if (elapsed + kSlack < 0)
        return false;  // still in its delay
    elapsed = std::max(0.0, elapsed);
    if (!t.started)
        begin(t);

    // A ping-pong finishes where it began.
    const Vector3 end = t.loop == TweenLoop::PingPong ? t.from : t.to;
    // With no time to fill, the tween goes straight to its target and ends, whatever its loop kind
    // or count.
    if (!(t.duration > 0)) {
        apply(t, t.to);
        return true;
    }
    const double leg = t.duration;
    const double cycle = t.loop == TweenLoop::PingPong ? 2 * leg : leg;
    if (t.cycles >= 0 || t.loop == TweenLoop::Once) {
        int cycles = t.loop == TweenLoop::Once ? 1 : std::max(1, t.cycles);
        // Three ping-pong cycles with a 0.5 s duration end at 3 s. The end value is written
        // directly, so rounding in the curve cannot leave the object slightly off.
        if (elapsed + kSlack >= cycle * cycles) {
            apply(t, end);
            return true;
        }
    }
    double whole = std::floor((elapsed + kSlack) / cycle);
    // The slack can count a cycle as done just before it is, leaving a tiny negative rest; it is
    // raised to 0.
    double local = std::max(0.0, elapsed - whole * cycle);
    // Reports at most once per call: a frame that crosses three cycle ends sets the flag once and
    // records all three.
    if (int64_t(whole) > t.cyclesReported) {
        t.cyclesReported = int64_t(whole);
        cycleEnded = true;
    }
    double u = local / leg;  // 0..1 going, 1..2 coming back
    // The return leg runs the same curve backwards: with a leg of 2 s, 3 s into the cycle gives u
    // = 1.5 and p = 0.5.
    float p = float(u <= 1.0 ? u : 2.0 - u);
    apply(t, lerp(t.from, t.to, Easing::evaluate(t.ease, p)));
    return false;
}

void TweenSystem::step() {
    if (m_tweens.empty())
        return;
    // Shared ownership keeps these states alive after the erase below.
    std::vector<std::shared_ptr<TweenState>> due;
    for (const std::shared_ptr<TweenState>& sp : m_tweens) {
        TweenState& t = *sp;
        if (t.finished)
            continue;
        if (!t.target) {
            t.finished = true;  // its object was destroyed: dropped without a callback
            continue;
        }
        bool cycleEnded = false;
        // The final cycle takes this branch, so its callback is queued once even when
        // onCompleteOnRepeat is set.
        if (advance(t, cycleEnded)) {
            t.finished = true;
            if (t.onComplete)
                due.push_back(sp);
        } else if (cycleEnded && t.onCompleteOnRepeat && t.onComplete) {
            due.push_back(sp);
        }
    }
    std::erase_if(m_tweens, [](const std::shared_ptr<TweenState>& t) { return t->finished; });
    // Callbacks last: they may start, cancel or destroy anything, tweens included.
    for (const std::shared_ptr<TweenState>& t : due) {
        // Tested just before each call, because an earlier callback may have destroyed the guard.
        if (t->hasGuard && !t->guard)
            continue;
        // Called through a copy, as the callback may use its handle to replace onComplete while it
        // is running.
        std::function<void()> fn = t->onComplete;
        fn();
    }
}

TweenDescr TweenSystem::add(GameObject* target, TweenProperty property, TweenAxis axes, const Vector3& to,
                            float time) {
    if (!target) {
        Log::warning("a tween was asked for with no object to move; check the reference it was given");
        return {};
    }
    const int channel = channelOf(property);
    // The new tween silently replaces live ones that write the same channel on a shared axis.
    // moveX and moveY run side by side, but move ends both.
    for (const std::shared_ptr<TweenState>& t : m_tweens)
        if (!t->finished && t->target == target && channelOf(t->property) == channel &&
            overlaps(t->axes, axes))
            t->finished = true;

    auto s = std::make_shared<TweenState>();
    s->id = m_nextId++;
    s->target = target;
    s->property = property;
    s->axes = axes;
    s->requestedTo = to;
    s->duration = std::isfinite(time) ? time : 0.0f;
    const TimeState& ts = Engine::get().timeState();
    s->madeAtScaled = ts.time;
    s->madeAtUnscaled = ts.unscaledTime;
    s->from = current(*s);
    m_tweens.push_back(s);
    return TweenDescr(s);
}

void TweenSystem::cancel(GameObject* target, bool callOnComplete) {
    if (!target)
        return;
    // All tweens are marked before the first callback runs. A callback can therefore add a tween
    // for the same object without this call cancelling it or the walk over m_tweens being
    // disturbed.
    std::vector<std::shared_ptr<TweenState>> due;
    for (const std::shared_ptr<TweenState>& t : m_tweens)
        if (!t->finished && t->target == target) {
            t->finished = true;
            if (callOnComplete && t->onComplete)
                due.push_back(t);
        }
    for (const std::shared_ptr<TweenState>& t : due) {
        if (t->hasGuard && !t->guard)
            continue;
        std::function<void()> fn = t->onComplete;
        fn();
    }
}

// Drops the tween without its callback; an unknown id changes nothing.
void TweenSystem::cancel(uint64_t id) {
    for (const std::shared_ptr<TweenState>& t : m_tweens)
        if (t->id == id)
            t->finished = true;
}

void TweenSystem::cancelAll() {
    for (const std::shared_ptr<TweenState>& t : m_tweens)
        t->finished = true;
}

bool TweenSystem::isTweening(const GameObject* target) const {
    if (!target)
        return false;
    for (const std::shared_ptr<TweenState>& t : m_tweens)
        if (!t->finished && t->target == target)
            return true;
    return false;
}

bool TweenSystem::isTweening() const {
    return count() > 0;
}

size_t TweenSystem::count() const {
    size_t n = 0;
    // Finished entries and those with a dead target stay in the list until step clears them, so
    // its size would count too many.
    for (const std::shared_ptr<TweenState>& t : m_tweens)
        if (!t->finished && t->target)
            ++n;
    return n;
}

TweenSystem& tweenSystem() {
    return Engine::get().requiredSystem<TweenSystem>("TweenSystem");
}

void registerTweenTypes() {
    // Tweens have no component types (the tween system is installed with the other systems), only
    // the default duration a caller may change.
    Registry::get().addHiddenStatic("Tween.defaultTime", &Tween::defaultTime);
}

// --- facade

TweenDescr Tween::move(GameObject* go, const Vector3& to, float time) {
    return tweenSystem().add(go, TweenProperty::Position, TweenAxis::XYZ, to, time);
}
TweenDescr Tween::moveLocal(GameObject* go, const Vector3& to, float time) {
    return tweenSystem().add(go, TweenProperty::LocalPosition, TweenAxis::XYZ, to, time);
}
// In the single-axis calls the zeros are only fillers: the axis mask makes apply put the object's
// current values in their place.
TweenDescr Tween::moveX(GameObject* go, float to, float time) {
    return tweenSystem().add(go, TweenProperty::Position, TweenAxis::X, {to, 0, 0}, time);
}
TweenDescr Tween::moveY(GameObject* go, float to, float time) {
    return tweenSystem().add(go, TweenProperty::Position, TweenAxis::Y, {0, to, 0}, time);
}
TweenDescr Tween::moveZ(GameObject* go, float to, float time) {
    return tweenSystem().add(go, TweenProperty::Position, TweenAxis::Z, {0, 0, to}, time);
}
TweenDescr Tween::moveLocalX(GameObject* go, float to, float time) {
    return tweenSystem().add(go, TweenProperty::LocalPosition, TweenAxis::X, {to, 0, 0}, time);
}
TweenDescr Tween::moveLocalY(GameObject* go, float to, float time) {
    return tweenSystem().add(go, TweenProperty::LocalPosition, TweenAxis::Y, {0, to, 0}, time);
}
TweenDescr Tween::moveLocalZ(GameObject* go, float to, float time) {
    return tweenSystem().add(go, TweenProperty::LocalPosition, TweenAxis::Z, {0, 0, to}, time);
}
// Because the shorter turn is taken, asking for 360 degrees from 0 does not move the object; a
// full spin has to be built from smaller turns.
TweenDescr Tween::rotate(GameObject* go, const Vector3& eulerDegrees, float time) {
    return tweenSystem().add(go, TweenProperty::Rotation, TweenAxis::XYZ, eulerDegrees, time);
}
TweenDescr Tween::rotateLocal(GameObject* go, const Vector3& eulerDegrees, float time) {
    return tweenSystem().add(go, TweenProperty::LocalRotation, TweenAxis::XYZ, eulerDegrees, time);
}
TweenDescr Tween::scale(GameObject* go, const Vector3& to, float time) {
    return tweenSystem().add(go, TweenProperty::LocalScale, TweenAxis::XYZ, to, time);
}

void Tween::cancel(GameObject* go, bool callOnComplete) {
    tweenSystem().cancel(go, callOnComplete);
}
void Tween::cancel(uint64_t id) {
    tweenSystem().cancel(id);
}
void Tween::cancelAll() {
    tweenSystem().cancelAll();
}
bool Tween::isTweening(const GameObject* go) {
    return tweenSystem().isTweening(go);
}
bool Tween::isTweening() {
    return tweenSystem().isTweening();
}

}  // namespace oto
