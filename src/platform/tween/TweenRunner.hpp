// Tweens: values, punches, shakes and timers animated over scaled (default) or unscaled frame time, and
// sequences of them. The runner ticks once a frame in the PlayerLoop's Tweens phase.
//
// A tween starts counting at the next tick after it is made; its start delay runs first, then each cycle
// (duration + end delay), `loops` times (-1: forever) as Restart, Yoyo or Incremental. A zero-length tween
// applies its end value and completes at its first tick. Callbacks run in this order within a tick:
// OnStart (once, when the delay ends; "from the current value" tweens read the value here), the setter,
// OnUpdate, OnComplete. Kill stops a tween where it is (or, with `complete`, jumps to its end and completes
// it) and calls OnKill; a killed or finished tween is inactive at once and freed at the next tick.
// Tweens of one tick run in creation order. A throwing callback is logged and kills its tween.
// Making a tween allocates its state and its std::functions; ticking allocates nothing. Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/core/Color.hpp"
#include "platform/core/CurrentChain.hpp"
#include "platform/core/PlayerLoop.hpp"
#include "platform/core/Quaternion.hpp"
#include "platform/core/Task.hpp"
#include "platform/tween/AnimationCurve.hpp"
#include "platform/tween/Ease.hpp"

namespace Platform::Tweening {

enum class LoopType { Restart, Yoyo, Incremental };

struct TweenHandle {
    std::uint64_t id = 0;
    bool IsValid() const { return id != 0; }
    friend bool operator==(TweenHandle a, TweenHandle b) { return a.id == b.id; }
};

struct TweenState;
class TweenRunner;

// Fluent settings of one tween; every call is a no-op once the tween is gone.
class TweenRef {
public:
    TweenRef() = default;
    // Every call is also a no-op once the runner is gone.
    TweenRef(TweenRunner* runner, TweenHandle handle);

    TweenRef& SetEase(Ease ease);
    // An authored curve replaces the ease (for punches and shakes: the strength envelope).
    TweenRef& SetCurve(AnimationCurve curve);
    TweenRef& SetDelay(float seconds);
    TweenRef& SetEndDelay(float seconds);
    TweenRef& SetLoops(int loops, LoopType type = LoopType::Restart);
    TweenRef& SetUnscaledTime(bool unscaled = true);
    // The end value is an offset from the start value (start + end; start * end for rotations).
    TweenRef& SetRelative(bool relative = true);
    // Identity for KillTarget (not owned, never dereferenced).
    TweenRef& SetTarget(const void* target);
    TweenRef& OnStart(std::function<void()> callback);
    TweenRef& OnUpdate(std::function<void()> callback);
    TweenRef& OnComplete(std::function<void()> callback);
    TweenRef& OnKill(std::function<void()> callback);

    TweenHandle Handle() const { return _handle; }
    operator TweenHandle() const { return _handle; }
    // Delay + cycles (one cycle for endless loops).
    float TotalDuration() const;

protected:
    TweenState* State() const;
    TweenRunner* _runner = nullptr;
    SourceWatch _runnerAlive;
    TweenHandle _handle;
};

// A timeline of tweens and callbacks; plays once by default, linearly, as one tween (delay, loops with
// Restart, callbacks, kill). Added tweens belong to the sequence and must not have ticked yet.
class SequenceRef : public TweenRef {
public:
    using TweenRef::TweenRef;
    // At the current end of the sequence.
    SequenceRef& Append(TweenHandle tween);
    SequenceRef& AppendInterval(float seconds);
    SequenceRef& AppendCallback(std::function<void()> callback);
    // At the start of the most recently appended tween (its own delay still applies).
    SequenceRef& Join(TweenHandle tween);
    SequenceRef& Insert(float time, TweenHandle tween);
    // Runs once when the playhead reaches `time` (in each loop).
    SequenceRef& InsertCallback(float time, std::function<void()> callback);
    float Duration() const;
};

// The tweening diagnostics the game switches off at start-up. This runner emits none of these warnings
// and validates no curves, so the switches are kept only to be read back.
struct TweenDiagnostics {
    bool asyncBoxingWarnings = true;
    bool disabledTargetWarnings = true;
    bool zeroDurationWarnings = true;
    bool benchmarkAssertionWarnings = true;
    bool sameEndValueWarnings = true;
    bool curveValidation = true;
};

class TweenRunner {
public:
    static void SetDiagnostics(TweenDiagnostics diagnostics) { _diagnostics = diagnostics; }
    static TweenDiagnostics Diagnostics() { return _diagnostics; }

    TweenRunner();
    // Ticks in `loop`'s Tweens phase and becomes the current runner until destroyed (then the latest
    // runner made before it that still lives is current again).
    explicit TweenRunner(PlayerLoop& loop);
    ~TweenRunner();
    TweenRunner(const TweenRunner&) = delete;
    TweenRunner& operator=(const TweenRunner&) = delete;

    static TweenRunner* Current();

    void Tick(float deltaTime, float unscaledDeltaTime);

    TweenRef To(float from, float to, float duration, std::function<void(float)> setter);
    TweenRef To(Vector2 from, Vector2 to, float duration, std::function<void(Vector2)> setter);
    TweenRef To(Vector3 from, Vector3 to, float duration, std::function<void(Vector3)> setter);
    TweenRef To(Color from, Color to, float duration, std::function<void(Color)> setter);
    // Spherical interpolation.
    TweenRef To(Quaternion from, Quaternion to, float duration, std::function<void(Quaternion)> setter);
    // From the current value, read when the tween starts.
    TweenRef To(std::function<float()> getter, std::function<void(float)> setter, float to, float duration);
    TweenRef To(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 to, float duration);
    TweenRef To(std::function<Color()> getter, std::function<void(Color)> setter, Color to, float duration);
    // Spherical, the short way round (a rotation and its negation are the same rotation).
    TweenRef To(std::function<Quaternion()> getter, std::function<void(Quaternion)> setter, Quaternion to,
                float duration);
    // Euler angles in degrees from the ones read at start, each axis turning the short way round (at
    // most 180 degrees; read-back angles lie in [0, 360), so 350 -> 10 turns by +20, not -340). The end
    // value is start + turn, equal to `toEuler` modulo 360. With SetRelative the angles turn by `toEuler`
    // as given (a 360-degree spin stays a spin); Incremental loops add the turn each cycle.
    TweenRef RotateTo(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 toEuler,
                      float duration);

    // Damped sinusoid around the value read at start: `frequency` oscillations over the duration, the
    // amplitude falling linearly to 0 (or held with fallOff false); negative half-waves are scaled by
    // (1 - asymmetry). Ends exactly on the start value.
    TweenRef Punch(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 strength,
                   float duration, float frequency = 10.0f, bool fallOff = true, float asymmetry = 0.0f);
    // Smooth random offsets within +-strength per axis, `frequency` new directions over the duration, the
    // amplitude falling as for Punch; seeded from the shared random source. Ends on the start value.
    TweenRef Shake(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 strength,
                   float duration, float frequency = 10.0f, bool fallOff = true, float asymmetry = 0.0f);
    // Calls `callback` after `seconds`.
    TweenRef Delay(float seconds, std::function<void()> callback);
    SequenceRef Sequence();

    bool IsActive(TweenHandle handle) const;
    void Kill(TweenHandle handle, bool complete = false);
    // Kills every tween (top level or in a sequence) whose target is `target`; returns how many.
    int KillTarget(const void* target, bool complete = false);
    void KillAll();
    // Active top-level tweens and sequences.
    int ActiveCount() const;
    // Ends when the tween completes (true) or is killed or unknown (false).
    Task<bool> WaitForCompletion(TweenHandle handle);

private:
    friend class TweenRef;
    friend class SequenceRef;
    TweenState* Find(TweenHandle handle) const;
    TweenRef Add(std::unique_ptr<TweenState> state);
    std::unique_ptr<TweenState> Detach(TweenHandle handle);
    void Forget(TweenState& state);
    void KillState(TweenState& state, bool complete);

    // Creation order; a tween moved into a sequence during a tick leaves a null until the tick ends.
    std::vector<std::unique_ptr<TweenState>> _active;
    bool _ticking = false;
    std::unordered_map<std::uint64_t, TweenState*> _byId;
    std::uint64_t _nextId = 1;
    Subscription _loopTick;
    CurrentChain<TweenRunner>::Link _current;
    SubscriptionSource _life{this};  // tells handles when the runner is gone
    static inline TweenDiagnostics _diagnostics;
};

}  // namespace Platform::Tweening
