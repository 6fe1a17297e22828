/*
 * Runs tweens, timers and sequences from a per-frame Tick. TweenRunner owns the top-level states
 * in _active, and _byId finds a state by id, including those that have moved into a sequence. Tick
 * adds the frame's time to each top-level state and calls Advance, which works out cycle and
 * progress and then calls the state's apply closure or drives a sequence's children. TweenRef and
 * SequenceRef hold only a handle and look the state up on each call. Kills and completions just
 * mark a state; the end of a Tick removes it from both containers.
 */
#include "platform/tween/TweenRunner.hpp"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>
#include <type_traits>

#include <fmt/format.h>

#include "platform/core/Awaitables.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Mathf.hpp"
#include "platform/core/Random.hpp"
#include "platform/tween/TweenState.hpp"

namespace Platform::Tweening {

namespace {

void Call(const std::function<void()>& callback) {
    if (callback) callback();
}

// Tells waiting coroutines the outcome. Each flag is shared with its WaitForCompletion call, so it
// can still be read after the tween is gone.
void Finish(TweenState& s, bool completed) {
    for (auto& flag : s.waiters) {
        flag->done = true;
        flag->completed = completed;
    }
    s.waiters.clear();
}

// Readies a sequence for its next cycle, nested sequences included. Killed children stay dead.
// Clearing `started` makes the others capture their start values and call onStart again, and cycle
// -1 means that none has been shown yet. Their `time` needs no reset, because the parent hands
// them their time.
void ResetChildren(TweenState& s) {
    for (auto& child : s.children) {
        TweenState& c = *child.tween;
        if (c.killed) continue;
        c.started = c.finished = false;
        c.cycle = -1;
        ResetChildren(c);
    }
    for (auto& cb : s.callbacks) cb.fired = false;
}

// Declared ahead because Advance and AdvanceSequence call each other for nested sequences.
bool Advance(TweenState& s, double t);

// Children get the time since their own start, which is negative before it, so Advance leaves them
// waiting. Finished children are skipped and do not write their end value again. Callbacks run
// after the children, in the order they were added; one whose time was jumped over in a long frame
// still fires.
void AdvanceSequence(TweenState& s, double sequenceTime) {
    for (auto& child : s.children)
        if (child.tween->Alive()) Advance(*child.tween, sequenceTime - child.start);
    for (auto& cb : s.callbacks) {
        if (!cb.fired && sequenceTime >= cb.time) {
            cb.fired = true;
            Call(cb.callback);
        }
    }
}

// Moves `s` to local time `t` (its delay included); true once it has finished.
bool Advance(TweenState& s, double t) {
    if (!s.Alive()) return true;
    // The delay is waited out once, before the first cycle; nothing is captured, applied or
    // reported until then.
    if (t < s.delay) return false;
    if (!s.started) {
        s.started = true;
        // Capture comes before onStart, so the start value is the one from before that callback
        // ran.
        Call(s.capture);
        Call(s.onStart);
    }
    double local = t - s.delay;
    // The end delay belongs to each cycle, so it is also waited out between loops.
    double cycleLength = double(s.duration) + double(s.endDelay);
    int cycles = s.loops > 0 ? s.loops : 1;
    bool done = false;
    int cycle = 0;
    float progress = 1.0f;
    // A tween without length finishes in its first step, showing its last cycle at full progress,
    // even when it is set to loop endlessly.
    if (cycleLength <= 0.0) {
        cycle = cycles - 1;
        done = true;
    } else {
        // A cycle owns its end instant: at exactly one cycle the first one shows its end value.
        double whole = local > 0.0 ? std::ceil(local / cycleLength) - 1.0 : 0.0;
        // Example with duration 1, end delay 0.5 and two loops, so cycles of 1.5: local 1.5 is
        // still cycle 0 at progress 1, local 2.0 is cycle 1 at progress 0.5, and local 3.0 is
        // done. Endless tweens never take this branch.
        if (s.loops >= 0 && local >= double(cycles) * cycleLength) {
            cycle = cycles - 1;
            done = true;
        } else {
            // Limited before the cast, since converting a double too large for int is undefined.
            cycle = int(std::min(whole, double(std::numeric_limits<int>::max() - 1)));
            double inCycle = local - double(cycle) * cycleLength;
            // The limit of 1 holds the end value through the end delay.
            progress = s.duration > 0.0f ? float(std::min(inCycle / double(s.duration), 1.0)) : 1.0f;
        }
    }
    if (cycle != s.cycle) {
        // The first cycle needs no reset, which the check for a cycle of at least 0 leaves out.
        if (s.kind == TweenState::Kind::Sequence && s.cycle >= 0) ResetChildren(s);
        s.cycle = cycle;
    }
    // Odd cycles run backwards, the last one too: a value tween with two Yoyo loops finishes at
    // progress 0, on its start value.
    if (s.loopType == LoopType::Yoyo && cycle % 2 == 1) progress = 1.0f - progress;
    switch (s.kind) {
        case TweenState::Kind::Value: {
            float eased = s.curve ? s.curve->Evaluate(progress) : Evaluate(s.ease, progress);
            // Only Incremental passes the cycle on, so that each loop continues from where the
            // last one ended.
            if (s.apply) s.apply(eased, s.loopType == LoopType::Incremental ? cycle : 0);
            break;
        }
        case TweenState::Kind::Oscillation:
            // Gets raw progress; the punch and shake closures use the curve as an envelope instead
            // of as easing.
            if (s.apply) s.apply(progress, cycle);
            break;
        case TweenState::Kind::Sequence:
            AdvanceSequence(s, double(progress) * double(s.duration));
            break;
        case TweenState::Kind::Timer:
            break;
    }
    Call(s.onUpdate);
    // The setter or a callback may have killed the tween during this step; then it must not report
    // completion as well.
    if (done && s.Alive()) {
        s.finished = true;
        Call(s.onComplete);
        Finish(s, true);
    }
    return done;
}

// The end value of a relative tween. Rotations are combined by multiplying, the other types by
// adding.
template <typename V>
V Offset(V from, V by) {
    if constexpr (std::is_same_v<V, Quaternion>)
        return from * by;
    else
        return from + by;
}

// `from` is shared because a capture step may fill it in only when the tween starts. `self` is the
// state that owns this closure, so it stays valid while ownership of the state moves. `relative`
// is read on each call, so SetRelative works after creation: from 2 to 5 then ends at 7.
template <typename V, typename Lerp>
std::function<void(float, int)> ValueApply(const TweenState* self, std::shared_ptr<V> from, V to,
                                           std::function<void(V)> setter, Lerp lerp) {
    return [self, from, to, setter = std::move(setter), lerp](float eased, int cycle) {
        if (setter) setter(lerp(*from, self->relative ? Offset(*from, to) : to, eased, cycle));
    };
}

// Whole cycles add whole distances: from 0 to 10, cycle 2 and t = 0.5 give 25.
auto FloatLerp = [](float a, float b, float t, int cycle) { return a + (b - a) * (float(cycle) + t); };
auto Vector2Lerp = [](Vector2 a, Vector2 b, float t, int cycle) { return a + (b - a) * (float(cycle) + t); };
auto Vector3Lerp = [](Vector3 a, Vector3 b, float t, int cycle) { return a + (b - a) * (float(cycle) + t); };
auto ColorLerp = [](Color a, Color b, float t, int cycle) { return a + (b - a) * (float(cycle) + t); };
// Ignores the cycle, so an Incremental rotation repeats the same arc.
auto QuaternionLerp = [](Quaternion a, Quaternion b, float t, int) { return Quaternion::SlerpUnclamped(a, b, t); };

// The strength of a punch or shake at progress p. A curve set with SetCurve takes the place of the
// linear fall-off.
float Envelope(const TweenState& s, bool fallOff, float p) {
    if (s.curve) return s.curve->Evaluate(p);
    return fallOff ? 1.0f - p : 1.0f;
}

}  // namespace

// --- TweenRef --------------------------------------------------------------------------------------

TweenRef::TweenRef(TweenRunner* runner, TweenHandle handle)
    : _runner(runner), _runnerAlive(runner ? runner->_life.Watch() : SourceWatch()), _handle(handle) {}

// The runner's life is checked before the runner is touched, since a ref may outlive it. Null for
// a finished or killed tween too, which turns the setters below into no-ops.
TweenState* TweenRef::State() const {
    if (!_runner || !_runnerAlive.Alive()) return nullptr;
    TweenState* s = _runner->Find(_handle);
    return s && s->Alive() ? s : nullptr;
}

TweenRef& TweenRef::SetEase(Ease ease) {
    if (auto* s = State()) s->ease = ease;
    return *this;
}
TweenRef& TweenRef::SetCurve(AnimationCurve curve) {
    if (auto* s = State()) s->curve = std::move(curve);
    return *this;
}
TweenRef& TweenRef::SetDelay(float seconds) {
    if (auto* s = State()) s->delay = std::max(0.0f, seconds);
    return *this;
}
TweenRef& TweenRef::SetEndDelay(float seconds) {
    if (auto* s = State()) s->endDelay = std::max(0.0f, seconds);
    return *this;
}
TweenRef& TweenRef::SetLoops(int loops, LoopType type) {
    if (auto* s = State()) {
        // Any negative count means endless, and 0 counts as one loop.
        s->loops = loops < 0 ? -1 : std::max(1, loops);
        s->loopType = type;
    }
    return *this;
}
TweenRef& TweenRef::SetUnscaledTime(bool unscaled) {
    if (auto* s = State()) s->unscaled = unscaled;
    return *this;
}
TweenRef& TweenRef::SetRelative(bool relative) {
    if (auto* s = State()) s->relative = relative;
    return *this;
}
TweenRef& TweenRef::SetTarget(const void* target) {
    if (auto* s = State()) s->target = target;
    return *this;
}
TweenRef& TweenRef::OnStart(std::function<void()> callback) {
    if (auto* s = State()) s->onStart = std::move(callback);
    return *this;
}
TweenRef& TweenRef::OnUpdate(std::function<void()> callback) {
    if (auto* s = State()) s->onUpdate = std::move(callback);
    return *this;
}
TweenRef& TweenRef::OnComplete(std::function<void()> callback) {
    if (auto* s = State()) s->onComplete = std::move(callback);
    return *this;
}
TweenRef& TweenRef::OnKill(std::function<void()> callback) {
    if (auto* s = State()) s->onKill = std::move(callback);
    return *this;
}
float TweenRef::TotalDuration() const {
    auto* s = State();
    return s ? s->TotalDuration() : 0.0f;
}

// --- SequenceRef -----------------------------------------------------------------------------------

namespace {
// The child's total length is read once, here. Its handle keeps working inside the sequence, but
// changing its timing later does not lengthen the sequence.
void AddChild(TweenState& sequence, float start, std::unique_ptr<TweenState> child) {
    child->parent = &sequence;
    sequence.duration = std::max(sequence.duration, start + child->TotalDuration());
    sequence.children.push_back({start, std::move(child)});
}
}  // namespace

// Adds at the current end. A sequence cannot be added to itself, and a tween that Detach refuses
// is ignored. Appending 1 s, joining 2 s and appending again starts the first two at 0 and the
// third at 2.
SequenceRef& SequenceRef::Append(TweenHandle tween) {
    TweenState* s = State();
    if (!s || tween == _handle) return *this;
    if (auto child = _runner->Detach(tween)) {
        s->lastAppendStart = s->duration;
        AddChild(*s, s->duration, std::move(child));
    }
    return *this;
}
// Leaves lastAppendStart alone, so a Join after an interval still starts together with the last
// appended tween.
SequenceRef& SequenceRef::AppendInterval(float seconds) {
    if (auto* s = State()) s->duration += std::max(0.0f, seconds);
    return *this;
}
// Fires when the sequence reaches its present end; the length does not change.
SequenceRef& SequenceRef::AppendCallback(std::function<void()> callback) {
    if (auto* s = State()) s->callbacks.push_back({s->duration, std::move(callback)});
    return *this;
}
SequenceRef& SequenceRef::Join(TweenHandle tween) {
    TweenState* s = State();
    if (!s || tween == _handle) return *this;
    if (auto child = _runner->Detach(tween)) AddChild(*s, s->lastAppendStart, std::move(child));
    return *this;
}
// Moves neither the append position of Join nor any other child; the sequence grows only if this
// child ends later than the rest. Negative times become 0.
SequenceRef& SequenceRef::Insert(float time, TweenHandle tween) {
    TweenState* s = State();
    if (!s || tween == _handle) return *this;
    if (auto child = _runner->Detach(tween)) AddChild(*s, std::max(0.0f, time), std::move(child));
    return *this;
}
SequenceRef& SequenceRef::InsertCallback(float time, std::function<void()> callback) {
    if (auto* s = State()) {
        time = std::max(0.0f, time);
        s->callbacks.push_back({time, std::move(callback)});
        // Sequence time stops at the duration, so without this a callback beyond the end would
        // never fire.
        s->duration = std::max(s->duration, time);
    }
    return *this;
}
float SequenceRef::Duration() const {
    auto* s = State();
    return s ? s->duration : 0.0f;
}

// --- TweenRunner -----------------------------------------------------------------------------------

TweenRunner::TweenRunner() = default;

// The loop calls back with a captured `this`, so the registration must not outlive the runner; the
// destructor drops it first.
TweenRunner::TweenRunner(PlayerLoop& loop)
    : _loopTick(loop.Add(LoopPhase::Tweens, "TweenRunner",
                         [this, &loop] { Tick(loop.Time().DeltaTime, loop.Time().UnscaledDeltaTime); })),
      _current(*this) {}

TweenRunner::~TweenRunner() {
    _loopTick.Reset();
    _current.Leave();
    // Wakes waiters with false, those of sequence children included, as _byId lists them too.
    // onKill is not called here.
    for (auto& [id, state] : _byId) Finish(*state, false);
}

TweenRunner* TweenRunner::Current() { return CurrentChain<TweenRunner>::Current(); }

void TweenRunner::Tick(float deltaTime, float unscaledDeltaTime) {
    // New tweens made by callbacks start at the next tick.
    std::size_t count = _active.size();
    _ticking = true;
    for (std::size_t i = 0; i < count; ++i) {
        // Detach leaves an empty slot when a callback moves a tween into a sequence during the
        // tick.
        if (!_active[i]) continue;
        TweenState& s = *_active[i];
        if (!s.Alive()) continue;
        // Scaled or unscaled time is chosen here, for top-level tweens; children follow their
        // sequence's clock.
        s.time += double(s.unscaled ? unscaledDeltaTime : deltaTime);
        // An exception from a setter or callback ends that tween alone; the rest still get their
        // step.
        try {
            Advance(s, s.time);
        } catch (...) {
            Log::Error(fmt::format("Tween {} failed: {}", s.id, Log::Describe(std::current_exception())));
            KillState(s, false);
        }
    }
    _ticking = false;
    // Stable, so the remaining tweens keep running in creation order. _byId holds plain pointers,
    // so entries must be forgotten before the erase frees their states.
    auto dead = std::stable_partition(_active.begin(), _active.end(), [](const auto& s) { return s && s->Alive(); });
    for (auto it = dead; it != _active.end(); ++it)
        if (*it) Forget(**it);
    _active.erase(dead, _active.end());
}

// Takes the whole tree, because children stay in _byId after they are detached.
void TweenRunner::Forget(TweenState& state) {
    _byId.erase(state.id);
    for (auto& child : state.children) Forget(*child.tween);
}

TweenState* TweenRunner::Find(TweenHandle handle) const {
    auto it = _byId.find(handle.id);
    return it == _byId.end() ? nullptr : it->second;
}

// Ids count up and are not handed out again, so an old handle cannot find a newer tween.
TweenRef TweenRunner::Add(std::unique_ptr<TweenState> state) {
    state->id = _nextId++;
    TweenHandle handle{state->id};
    _byId[state->id] = state.get();
    _active.push_back(std::move(state));
    return TweenRef(this, handle);
}

// Hands a tween over to a sequence. Only top-level tweens that are alive and have no time behind
// them qualify, so a child of one sequence cannot be taken by another. The _byId entry stays and
// remains right, because the state itself does not move in memory.
std::unique_ptr<TweenState> TweenRunner::Detach(TweenHandle handle) {
    for (auto it = _active.begin(); it != _active.end(); ++it) {
        if (*it && (*it)->id == handle.id) {
            if ((*it)->time > 0.0 || !(*it)->Alive()) return nullptr;
            auto state = std::move(*it);
            // Erasing would shift the tick's indices: skip a tween or run past the end.
            if (!_ticking) _active.erase(it);
            return state;
        }
    }
    return nullptr;
}

namespace {
std::unique_ptr<TweenState> NewState(TweenState::Kind kind, float duration) {
    auto s = std::make_unique<TweenState>();
    s->kind = kind;
    s->duration = std::max(0.0f, duration);
    return s;
}
}  // namespace

TweenRef TweenRunner::To(float from, float to, float duration, std::function<void(float)> setter) {
    auto s = NewState(TweenState::Kind::Value, duration);
    // The closure takes the state's address before the state moves into the runner; only the
    // owning pointer moves.
    s->apply = ValueApply(s.get(), std::make_shared<float>(from), to, std::move(setter), FloatLerp);
    return Add(std::move(s));
}
TweenRef TweenRunner::To(Vector2 from, Vector2 to, float duration, std::function<void(Vector2)> setter) {
    auto s = NewState(TweenState::Kind::Value, duration);
    s->apply = ValueApply(s.get(), std::make_shared<Vector2>(from), to, std::move(setter), Vector2Lerp);
    return Add(std::move(s));
}
TweenRef TweenRunner::To(Vector3 from, Vector3 to, float duration, std::function<void(Vector3)> setter) {
    auto s = NewState(TweenState::Kind::Value, duration);
    s->apply = ValueApply(s.get(), std::make_shared<Vector3>(from), to, std::move(setter), Vector3Lerp);
    return Add(std::move(s));
}
TweenRef TweenRunner::To(Color from, Color to, float duration, std::function<void(Color)> setter) {
    auto s = NewState(TweenState::Kind::Value, duration);
    s->apply = ValueApply(s.get(), std::make_shared<Color>(from), to, std::move(setter), ColorLerp);
    return Add(std::move(s));
}
TweenRef TweenRunner::To(Quaternion from, Quaternion to, float duration, std::function<void(Quaternion)> setter) {
    auto s = NewState(TweenState::Kind::Value, duration);
    s->apply = ValueApply(s.get(), std::make_shared<Quaternion>(from), to, std::move(setter), QuaternionLerp);
    return Add(std::move(s));
}

namespace {
// For tweens that start from the current value. The getter runs when the tween starts, after its
// delay, and not at creation. `from` is the link: capture writes it and apply reads it. Without a
// getter it keeps V's default value.
template <typename V, typename Lerp>
void FromCurrent(TweenState& s, std::function<V()> getter, std::function<void(V)> setter, V to, Lerp lerp) {
    auto from = std::make_shared<V>();
    s.capture = [from, getter = std::move(getter)] {
        if (getter) *from = getter();
    };
    s.apply = ValueApply(&s, from, to, std::move(setter), lerp);
}
}  // namespace

TweenRef TweenRunner::To(std::function<float()> getter, std::function<void(float)> setter, float to, float duration) {
    auto s = NewState(TweenState::Kind::Value, duration);
    FromCurrent(*s, std::move(getter), std::move(setter), to, FloatLerp);
    return Add(std::move(s));
}
TweenRef TweenRunner::To(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 to,
                         float duration) {
    auto s = NewState(TweenState::Kind::Value, duration);
    FromCurrent(*s, std::move(getter), std::move(setter), to, Vector3Lerp);
    return Add(std::move(s));
}
TweenRef TweenRunner::To(std::function<Color()> getter, std::function<void(Color)> setter, Color to, float duration) {
    auto s = NewState(TweenState::Kind::Value, duration);
    FromCurrent(*s, std::move(getter), std::move(setter), to, ColorLerp);
    return Add(std::move(s));
}
TweenRef TweenRunner::To(std::function<Quaternion()> getter, std::function<void(Quaternion)> setter, Quaternion to,
                         float duration) {
    auto s = NewState(TweenState::Kind::Value, duration);
    FromCurrent(*s, std::move(getter), std::move(setter), to, QuaternionLerp);
    return Add(std::move(s));
}

// Turns Euler angles axis by axis. A relative turn is used as given, so 720 from 90 ends at 810.
// Otherwise DeltaAngle gives the turn from the start angle, and the end value passed on need not
// equal toEuler. With Incremental, a turn of 90 in cycle 2 at half progress is 225 past the start.
TweenRef TweenRunner::RotateTo(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 toEuler,
                               float duration) {
    auto s = NewState(TweenState::Kind::Value, duration);
    auto from = std::make_shared<Vector3>();
    s->capture = [from, getter = std::move(getter)] {
        if (getter) *from = getter();
    };
    const TweenState* self = s.get();
    s->apply = [self, from, toEuler, setter = std::move(setter)](float eased, int cycle) {
        if (!setter) return;
        Vector3 turn = self->relative
                           ? toEuler
                           : Vector3{Mathf::DeltaAngle(from->x, toEuler.x), Mathf::DeltaAngle(from->y, toEuler.y),
                                     Mathf::DeltaAngle(from->z, toEuler.z)};
        setter(*from + turn * (float(cycle) + eased));
    };
    return Add(std::move(s));
}

TweenRef TweenRunner::Punch(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 strength,
                            float duration, float frequency, bool fallOff, float asymmetry) {
    auto s = NewState(TweenState::Kind::Oscillation, duration);
    auto origin = std::make_shared<Vector3>();
    s->capture = [origin, getter = std::move(getter)] {
        if (getter) *origin = getter();
    };
    TweenState* self = s.get();
    s->apply = [=, setter = std::move(setter)](float p, int) {
        float wave = std::sin(2.0f * Mathf::PI * frequency * p);
        if (wave < 0.0f) wave *= 1.0f - asymmetry;
        // Forced to 0 at the end, so the value returns to its origin even with a fractional
        // frequency or a curve that does not end at 0.
        float amount = p >= 1.0f ? 0.0f : wave * Envelope(*self, fallOff, p);
        if (setter) setter(*origin + strength * amount);
    };
    return Add(std::move(s));
}

// Moves through random offsets, one step per unit of rounded frequency. The points are drawn at
// creation, so loops repeat the same path.
TweenRef TweenRunner::Shake(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 strength,
                            float duration, float frequency, bool fallOff, float asymmetry) {
    auto s = NewState(TweenState::Kind::Oscillation, duration);
    auto origin = std::make_shared<Vector3>();
    s->capture = [origin, getter = std::move(getter)] {
        if (getter) *origin = getter();
    };
    int steps = std::max(1, int(std::lround(frequency)));
    auto points = std::make_shared<std::vector<Vector3>>(std::size_t(steps + 1));
    // Takes one number from the shared generator, however many points follow.
    Random random(Random::Shared().NextUInt());
    // The first and last points are not drawn: frequency 10 makes 11 points, nine of them random,
    // while one step has none.
    for (int i = 1; i < steps; ++i) {
        Vector3 v{random.Range(-1.0f, 1.0f), random.Range(-1.0f, 1.0f), random.Range(-1.0f, 1.0f)};
        for (int axis = 0; axis < 3; ++axis)
            if (v[axis] < 0.0f) v[axis] *= 1.0f - asymmetry;
        (*points)[std::size_t(i)] = Vector3::Scale(v, strength);
    }
    TweenState* self = s.get();
    s->apply = [=, setter = std::move(setter)](float p, int) {
        float position = p * float(steps);
        // At p = 1 the position equals `steps`; the limit keeps i + 1 inside the list. With 10
        // steps, p = 0.25 is position 2.5, between points 2 and 3.
        int i = std::min(int(position), steps - 1);
        float f = Mathf::SmoothStep(0.0f, 1.0f, position - float(i));
        Vector3 offset = Vector3::LerpUnclamped((*points)[std::size_t(i)], (*points)[std::size_t(i) + 1], f);
        if (setter) setter(*origin + offset * (p >= 1.0f ? 0.0f : Envelope(*self, fallOff, p)));
    };
    return Add(std::move(s));
}

// The callback is stored as onComplete, so calling OnComplete on the returned ref replaces it. A
// plain kill drops it; a kill with `complete` runs it.
TweenRef TweenRunner::Delay(float seconds, std::function<void()> callback) {
    auto s = NewState(TweenState::Kind::Timer, seconds);
    s->onComplete = std::move(callback);
    return Add(std::move(s));
}

// Starts with no length and grows as tweens are added. Fill it before the next tick: a sequence
// that is still empty finishes there.
SequenceRef TweenRunner::Sequence() {
    auto s = NewState(TweenState::Kind::Sequence, 0.0f);
    s->ease = Ease::Linear;
    TweenRef ref = Add(std::move(s));
    return SequenceRef(this, ref.Handle());
}

bool TweenRunner::IsActive(TweenHandle handle) const {
    TweenState* s = Find(handle);
    return s && s->Alive();
}

void TweenRunner::KillState(TweenState& s, bool complete) {
    if (!s.Alive()) return;
    if (complete) {
        int loops = s.loops;
        // An endless tween has no end to jump to, so it counts as one loop for this call and lands
        // on the end of its first cycle.
        if (s.loops < 0) s.loops = 1;
        // The extra second carries the time clearly past the end. A tween that has not started yet
        // is captured and started on the way.
        Advance(s, double(s.TotalDuration()) + 1.0);
        s.loops = loops;
        // Advance has already called onComplete and told the waiters, so onKill is not called as
        // well.
        if (s.finished) return;
    }
    s.killed = true;
    for (auto& child : s.children) child.tween->killed = true;
    Call(s.onKill);
    Finish(s, false);
}

void TweenRunner::Kill(TweenHandle handle, bool complete) {
    if (TweenState* s = Find(handle)) KillState(*s, complete);
}

// Collects the matches before killing, since callbacks may change _byId. Sorting by id kills in
// creation order. The result counts the matches found at the start, so a sequence and its child
// with the same target count as two.
int TweenRunner::KillTarget(const void* target, bool complete) {
    std::vector<TweenState*> matches;
    for (auto& [id, state] : _byId)
        if (state->target == target && state->Alive()) matches.push_back(state);
    std::sort(matches.begin(), matches.end(), [](auto* a, auto* b) { return a->id < b->id; });
    for (TweenState* s : matches) KillState(*s, complete);
    return int(matches.size());
}

// Only marks the states; they stay in _active until the next tick clears them.
void TweenRunner::KillAll() {
    for (auto& s : _active)
        if (s) KillState(*s, false);
}

// Counts top-level tweens, so a sequence is one however many children it has.
int TweenRunner::ActiveCount() const {
    return int(std::count_if(_active.begin(), _active.end(), [](const auto& s) { return s && s->Alive(); }));
}

// Returns true only if the tween completes while being waited for; a handle that is unknown or
// already finished gives false at once. After the wait only the flag is read, because the tween
// and even the runner may be gone by then.
Task<bool> TweenRunner::WaitForCompletion(TweenHandle handle) {
    auto flag = std::make_shared<CompletionFlag>();
    TweenState* s = Find(handle);
    if (!s || !s->Alive()) co_return false;
    s->waiters.push_back(flag);
    std::function<bool()> done = [flag] { return flag->done; };
    co_await WaitUntil(done);
    co_return flag->completed;
}

}  // namespace Platform::Tweening
