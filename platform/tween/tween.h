#pragma once
// Tweens: move, turn and scale objects over time along an easing curve, once, looping or ping-ponging,
// with a callback when they finish. Game code calls them the way the menu panels, the garage platform
// and the wipers need:
//   Tween::moveLocal(panel, target, 1.0f).setEase(Ease::EaseInOutExpo).setOnComplete([=] { ... }, this);
//   Tween::rotateLocal(blade, {-32, -10, 80}).setEase(Ease::Linear).setLoopPingPong();
//   Tween::rotate(platform, {0, angle, 0}, 3.0f);   // default easing: exponential ease-out
//
// Timing. Tweens run on game time (scaled by the time scale), so a paused game (time scale 0) holds
// them where they are. TweenSystem steps them at the start of every frame (its beginFrame), right after
// time has advanced and before the fixed steps: a tween made during a frame first moves at the start of
// the next one, reaches its end exactly when its duration of game time has passed since it was made,
// and physics, Update and drawing all see the tweened pose of the frame. Completion callbacks run
// there too, after every tween of the frame has been stepped.
//
// Start value. A tween starts from the value the object has when the tween is made, or, with a delay,
// when the delay runs out; setFrom gives it explicitly.
//
// One driver per value. A new tween of an object's position, rotation or scale cancels (without their
// callbacks) the tweens of that object already driving the same components, so a panel sent back in
// the middle of a slide turns round from where it stands, a slide it abandoned never fires its
// completion, and a blade given a move to rest stops its back-and-forth sweep.
//
// Tweens hold the object by a weak reference and drop out quietly once it is destroyed.
#include <cstdint>
#include <functional>
#include <memory>

#include "platform/core/engine.h"
#include "platform/math/math.h"
#include "platform/tween/easing.h"

namespace oto {

enum class TweenProperty { Position, LocalPosition, Rotation, LocalRotation, LocalScale };
// The components of the value a tween drives, as flags: moveX drives X only, a whole move XYZ. The
// others keep what the object has (or what another tween of them sets).
enum class TweenAxis : uint8_t { X = 1, Y = 2, Z = 4, XYZ = 7 };
constexpr TweenAxis operator|(TweenAxis a, TweenAxis b) {
    return TweenAxis(uint8_t(a) | uint8_t(b));
}
// True when the two sets share a component.
constexpr bool overlaps(TweenAxis a, TweenAxis b) {
    return (uint8_t(a) & uint8_t(b)) != 0;
}
enum class TweenLoop { Once, Clamp, PingPong };

struct TweenState {
    uint64_t id = 0;
    Ref<GameObject> target;
    TweenProperty property = TweenProperty::LocalPosition;
    TweenAxis axes = TweenAxis::XYZ;  // the components this tween drives
    Vector3 from{0, 0, 0};
    Vector3 to{0, 0, 0};
    Vector3 requestedTo{0, 0, 0};  // as asked; rotations are brought the short way round at the start
    bool fromGiven = false;
    bool started = false;
    float duration = 1;
    float delay = 0;
    Ease ease = Ease::EaseOutExpo;
    TweenLoop loop = TweenLoop::Once;
    int cycles = 1;  // < 0 forever
    bool ignoreTimeScale = false;
    double madeAtScaled = 0;    // game time when made
    double madeAtUnscaled = 0;  // real time when made
    int64_t cyclesReported = 0;
    std::function<void()> onComplete;
    bool hasGuard = false;
    Ref<Object> guard;
    bool onCompleteOnRepeat = false;
    bool finished = false;  // done or cancelled: dropped at the end of the next step
};

// The handle a tween call returns; its setters chain. Setters on a tween that has finished or been
// cancelled do nothing, so a kept handle is always safe to use.
class TweenDescr {
  public:
    TweenDescr() = default;

    TweenDescr& setEase(Ease ease);
    // Seconds of game time before the tween begins (0 or more); the start value is taken then.
    TweenDescr& setDelay(float seconds);
    // Seconds for one run from start to end (more than 0; 0 or less finishes at the first step).
    TweenDescr& setTime(float seconds);
    TweenDescr& setFrom(const Vector3& from);
    // There and back again; one cycle is both legs. cycles < 0: forever.
    TweenDescr& setLoopPingPong(int cycles = -1);
    // Runs start → end, jumps back to the start, again. cycles < 0: forever.
    TweenDescr& setLoopClamp(int cycles = -1);
    TweenDescr& setLoopOnce();
    // Number of cycles (< 0: forever). On a tween that does not loop yet it makes it loop (clamp).
    TweenDescr& setRepeat(int cycles);
    // Runs once when the tween finishes (never for an endless loop, never when cancelled). With a
    // guard, the callback is skipped once that object or component is gone: pass the component whose
    // members the callback touches.
    TweenDescr& setOnComplete(std::function<void()> fn, const Object* guard = nullptr);
    // Also run the completion callback at the end of every cycle of a loop.
    TweenDescr& setOnCompleteOnRepeat(bool everyCycle);
    // Unscaled time: keeps moving while the game is paused (menus over a paused level).
    TweenDescr& setIgnoreTimeScale(bool ignore);

    void cancel();
    bool isTweening() const;  // registered and not finished
    uint64_t id() const;      // 0 for an empty handle

  private:
    friend class TweenSystem;
    explicit TweenDescr(std::weak_ptr<TweenState> s) : m_state(std::move(s)) {}
    template <class F>
    TweenDescr& edit(F&& change) {
        if (std::shared_ptr<TweenState> s = m_state.lock(); s && !s->finished)
            change(*s);
        return *this;
    }
    std::weak_ptr<TweenState> m_state;
};

// Steps every tween once a frame (see the top of this file).
class TweenSystem : public EngineSystem {
  public:
    void beginFrame() override { step(); }
    void step();

    TweenDescr add(GameObject* target, TweenProperty property, TweenAxis axes, const Vector3& to, float time);
    void cancel(GameObject* target, bool callOnComplete);
    void cancel(uint64_t id);
    void cancelAll();
    bool isTweening(const GameObject* target) const;
    bool isTweening() const;
    size_t count() const;  // live tweens, for tests and the runner

  private:
    Vector3 current(const TweenState& t) const;
    void apply(TweenState& t, const Vector3& value) const;
    void begin(TweenState& t) const;
    // Advances one tween; true when it finished now (its callback is due).
    bool advance(TweenState& t, bool& cycleEnded);
    std::vector<std::shared_ptr<TweenState>> m_tweens;
    uint64_t m_nextId = 1;
};

// The engine's tween system (installed with the other systems by installEngineSystems).
TweenSystem& tweenSystem();

struct Tween {
    // Seconds one tween takes when the caller gives no time (a wiper sweep uses it). More than 0.
    static inline float defaultTime = 1.0f;

    static TweenDescr move(GameObject* go, const Vector3& to, float time = defaultTime);
    static TweenDescr moveLocal(GameObject* go, const Vector3& to, float time = defaultTime);
    static TweenDescr moveX(GameObject* go, float to, float time = defaultTime);
    static TweenDescr moveY(GameObject* go, float to, float time = defaultTime);
    static TweenDescr moveZ(GameObject* go, float to, float time = defaultTime);
    static TweenDescr moveLocalX(GameObject* go, float to, float time = defaultTime);
    static TweenDescr moveLocalY(GameObject* go, float to, float time = defaultTime);
    static TweenDescr moveLocalZ(GameObject* go, float to, float time = defaultTime);
    // To world Euler angles in degrees; each angle turns the short way round (at most 180°).
    static TweenDescr rotate(GameObject* go, const Vector3& eulerDegrees, float time = defaultTime);
    static TweenDescr rotateLocal(GameObject* go, const Vector3& eulerDegrees, float time = defaultTime);
    static TweenDescr scale(GameObject* go, const Vector3& to, float time = defaultTime);

    // Stops every tween of the object, without callbacks unless asked.
    static void cancel(GameObject* go, bool callOnComplete = false);
    static void cancel(uint64_t id);
    static void cancelAll();
    static bool isTweening(const GameObject* go);
    static bool isTweening();  // any tween registered at all
};

// Tweens have no component types; registers the default duration as a static tests reset.
void registerTweenTypes();

}  // namespace oto
