/*
 * Implements the components that animate, flash and light scene objects, plus small stores for
 * obstacles, line points and shader keywords. The largest part is the animator: each `Step`
 * advances the state's time, fires clip events, takes at most one transition, writes the blended
 * pose to the bones and then tells the move receivers. Bones are looked up lazily on the first
 * pose after a controller is set. The animator's receiver list and the flash's renderer list are
 * both cached against the global count of hierarchy changes.
 */
#include "platform/render/EngineComponents.hpp"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "platform/core/Log.hpp"
#include "platform/core/PlayerLoop.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/scene/Transform.hpp"

namespace Platform::Render {

// 32-bit FNV-1a over the name's bytes. The arithmetic is unsigned so that overflow wraps; the cast
// at the end means ids can be negative.
int Animator::StringToHash(std::string_view name) {
    std::uint32_t hash = 2166136261u;
    for (unsigned char c : name) {
        hash ^= c;
        hash *= 16777619u;
    }
    return static_cast<int>(hash);
}

bool Animator::GetBool(int id) const {
    auto it = _bools.find(id);
    return it != _bools.end() && it->second;
}

int Animator::GetInteger(int id) const {
    auto it = _ints.find(id);
    return it != _ints.end() ? it->second : 0;
}

float Animator::GetFloat(int id) const {
    auto it = _floats.find(id);
    return it != _floats.end() ? it->second : 0.0f;
}

void Animator::FireEvent(const std::string& name) {
    for (auto* b : GetGameObject().GetComponents<Behaviour>())
        if (auto* receiver = dynamic_cast<IAnimationEventReceiver*>(b); receiver != nullptr && b->IsActiveAndEnabled())
            receiver->ExecuteEvent(name);
}

int AnimatorController::Find(const std::string& name) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == name) return static_cast<int>(i);
    return -1;
}

// Starts the default state directly instead of through `Enter`, so no exit receiver is called.
// Clearing `_bonesResolved` makes the next `Pose` match bones to the new clips. A default index
// out of range is clamped: 5 with three states gives 2, and with no states the animator stays at
// -1, which means none.
void Animator::SetController(AnimatorController controller) {
    _controller = std::move(controller);
    for (auto& state : _controller.states) state.hash = StringToHash(state.name);
    _state = -1;
    _time = 0.0f;
    _bonesResolved = false;
    if (!_controller.states.empty())
        _state = std::clamp(_controller.defaultState, 0, static_cast<int>(_controller.states.size()) - 1);
}

const std::string& Animator::GetCurrentStateName() const {
    static const std::string none;
    return _state >= 0 ? _controller.states[static_cast<size_t>(_state)].name : none;
}

float Animator::Number(int id) const {
    // A parameter is a float or an integer, whichever was set.
    return _floats.count(id) != 0 ? GetFloat(id) : static_cast<float>(GetInteger(id));
}

// True when a transition open to the current state has an `If` condition on this id. Exit time and
// the other conditions are not looked at, so the transition may still be held back.
bool Animator::Awaits(int trigger) const {
    if (_state < 0) return false;
    for (const auto& t : _controller.transitions)
        if (t.from == AnimatorTransition::AnyState || t.from == _state)
            for (const auto& c : t.conditions)
                if (c.mode == AnimatorCondition::Mode::If && c.parameter == trigger) return true;
    return false;
}

// Checks the source state, then the exit time, then requires every condition to hold; a transition
// without conditions passes on the first two alone. It changes nothing: triggers are consumed in
// `Step` once a transition is really taken.
bool Animator::Passes(const AnimatorTransition& t) const {
    if (t.from != AnimatorTransition::AnyState && t.from != _state) return false;
    if (t.from == AnimatorTransition::AnyState && t.to == _state) {
        // Held in the state by a bool, it plays on; only a fresh trigger starts it over.
        bool triggered = false;
        for (const auto& c : t.conditions)
            triggered = triggered || (c.mode == AnimatorCondition::Mode::If && IsTriggerSet(c.parameter));
        if (!triggered) return false;
    }
    // A negative exit time means none. `_time` counts cycles, so 0.9 waits for 90% of the first
    // cycle and 1.5 for the middle of a loop's second.
    if (t.exitTime >= 0.0f && _time < t.exitTime) return false;
    for (const auto& c : t.conditions) {
        using Mode = AnimatorCondition::Mode;
        switch (c.mode) {
            case Mode::If:
                // Accepts a set trigger or a true bool with the same id, whereas `IfNot` looks at
                // the bool alone.
                if (!IsTriggerSet(c.parameter) && !GetBool(c.parameter)) return false;
                break;
            case Mode::IfNot:
                if (GetBool(c.parameter)) return false;
                break;
            case Mode::Greater:
                // Written as a negated comparison so that a NaN value fails the condition.
                if (!(Number(c.parameter) > c.threshold)) return false;
                break;
            case Mode::Less:
                if (!(Number(c.parameter) < c.threshold)) return false;
                break;
            case Mode::Equals:
                // Equality reads the integer table and cuts the threshold toward zero, so 2.7
                // compares as 2.
                if (GetInteger(c.parameter) != static_cast<int>(c.threshold)) return false;
                break;
            case Mode::NotEqual:
                if (GetInteger(c.parameter) == static_cast<int>(c.threshold)) return false;
                break;
        }
    }
    return true;
}

void Animator::Enter(int state) {
    // Copied before `_state` changes: receivers are told the name of the state left, and the copy
    // stays valid even if one of them replaces the controller.
    const std::string left = GetCurrentStateName();
    _state = state;
    _time = 0.0f;
    // The new state's pose eases in from what is shown now.
    _blend = 0.0f;
    for (Bone& bone : _bones)
        if (const Transform* t = bone.transform.Get()) {
            bone.fromPosition = t->GetLocalPosition();
            bone.fromRotation = t->GetLocalRotation();
            bone.fromScale = t->GetLocalScale();
        }
    // Called after state, time and blend are set, so a receiver asking the animator sees the new
    // state.
    for (auto* b : GetGameObject().GetComponents<Behaviour>())
        if (auto* r = dynamic_cast<IAnimatorStateExitReceiver*>(b); r != nullptr && b->IsActiveAndEnabled())
            r->OnStateExit(*this, left);
}

void Animator::Step(float deltaTime) {
    if (_state < 0 || !IsActiveAndEnabled()) return;
    const AnimatorState& state = _controller.states[static_cast<size_t>(_state)];
    const float before = _time;
    float multiplier = 1.0f;
    // Id 0 means no speed parameter; a parameter that was never set leaves the multiplier at 1.
    if (state.speedParameter != 0)
        if (auto it = _floats.find(state.speedParameter); it != _floats.end()) multiplier = it->second;
    // Time is kept in cycles, not seconds: 0.1 s of a 2 s state at normal speed adds 0.05. A state
    // without length stands still.
    if (state.length > 0.0f) _time += deltaTime * speed * state.speed * multiplier / state.length;
    // Once a one-shot rests at 1, `before` equals `_time` and the event interval is empty, so its
    // events do not repeat.
    if (!state.loop) _time = std::min(_time, 1.0f);
    // Events whose time lies in (before, now], in every cycle passed.
    for (int cycle = static_cast<int>(std::floor(before)); cycle <= static_cast<int>(std::floor(_time)); ++cycle) {
        for (const auto& e : state.events) {
            // Going from 0.9 to 1.2 with an event at 0.1, cycle 0 gives 0.1, which is too early,
            // and cycle 1 gives 1.1, which fires.
            const float at = static_cast<float>(cycle) + e.time;
            if (at > before && at <= _time) FireEvent(e.key);
            if (_state < 0) return;  // a receiver cleared the controller
        }
        // A one-shot reaching 1 has a floor of 1, and a second round would fire an event at time 0
        // again at the end.
        if (!state.loop) break;
    }
    if (state.pivotCycle) {
        // The weight rests fully on each foot for a while in every stride, as a walk's stance does.
        constexpr float Tau = 6.2831853f;
        // The sum peaks at 1.3 a quarter into the cycle and drops to -0.3 at three quarters;
        // clamping those overshoots makes the rests.
        pivotWeight = std::clamp(0.5f + 0.8f * std::sin(Tau * _time), 0.0f, 1.0f);
    }
    // Any-state transitions first, then the current state's; at most one per step.
    const AnimatorTransition* taken = nullptr;
    for (int pass = 0; pass < 2 && taken == nullptr; ++pass) {
        for (const auto& t : _controller.transitions) {
            // The first pass keeps the any-state transitions, the second the others. Within a pass
            // the order of the list decides.
            if ((t.from == AnimatorTransition::AnyState) != (pass == 0)) continue;
            // Targets outside the state list are skipped, so `Enter` gets a valid index from here.
            if (t.to < 0 || t.to >= static_cast<int>(_controller.states.size()) || !Passes(t)) continue;
            taken = &t;
            break;
        }
    }
    if (taken != nullptr) {
        // Consumed before `Enter`, so a trigger that a receiver sets in `OnStateExit` is kept for
        // a later step. It also finishes reading `taken`, which points into the controller, before
        // receivers run.
        for (const auto& c : taken->conditions)
            if (c.mode == AnimatorCondition::Mode::If) ConsumeTrigger(c.parameter);
        Enter(taken->to);
    }
    // Comes after the transition, so a state entered in this step is already posed and starts
    // easing in now.
    Pose(deltaTime);
    TellMoveReceivers();
}

void Animator::TellMoveReceivers() {
    // This runs every frame for every figure: the object's parts are looked through once, and again
    // only after a part was added or destroyed somewhere.
    if (_moveReceiversAt != HierarchyChanges::Count()) {
        _moveReceivers.clear();
        for (const auto& c : GetGameObject().GetComponentList())
            if (auto* r = dynamic_cast<IAnimatorMoveReceiver*>(c.get()); r != nullptr)
                _moveReceivers.push_back({r, dynamic_cast<const Behaviour*>(c.get())});
        _moveReceiversAt = HierarchyChanges::Count();
    }
    for (const MoveReceiver& m : _moveReceivers) {
        // A part that is not a `Behaviour` has no enabled flag to check, so it is told regardless.
        if (m.behaviour == nullptr || m.behaviour->IsActiveAndEnabled()) m.receiver->OnAnimatorMove(*this);
        // A receiver that added or destroyed a part may have taken the rest with it.
        if (_moveReceiversAt != HierarchyChanges::Count()) return;
    }
}

// Builds one list of the parts moved by any state's clip, and for each state a table from curve
// index to bone index. Curves on the same part share a bone, so a position and a rotation curve
// for one arm both get the same index.
void Animator::ResolveBones() {
    _bonesResolved = true;
    _bones.clear();
    _curveBones.assign(_controller.states.size(), {});
    const Transform& self = GetTransform();
    for (std::size_t s = 0; s < _controller.states.size(); ++s) {
        const auto& clip = _controller.states[s].clip;
        if (!clip) continue;
        for (const ClipCurve& curve : clip->curves) {
            Transform* part = curve.path.empty() ? nullptr : self.Find(curve.path);
            int index = -1;
            for (std::size_t b = 0; b < _bones.size() && part != nullptr; ++b)
                if (_bones[b].transform.Get() == part) index = static_cast<int>(b);
            if (part != nullptr && index < 0) {
                index = static_cast<int>(_bones.size());
                const Vector3 p = part->GetLocalPosition(), k = part->GetLocalScale();
                const Quaternion r = part->GetLocalRotation();
                // The pose shown at this moment is stored twice: as the rest pose the curves are
                // applied to, and as a first starting point for blending.
                _bones.push_back({Weak<Transform>::From(part), p, k, r, p, k, r});
            }
            if (part == nullptr)
                Log::Warning("Animator on " + GetGameObject().GetName() + ": no part '" + curve.path + "'");
            // A missing part still adds -1, which keeps the table in step with the clip's curves;
            // `Pose` matches it to no bone.
            _curveBones[s].push_back(index);
        }
    }
}

void Animator::Pose(float deltaTime) {
    if (!_bonesResolved) ResolveBones();
    if (_bones.empty() || _state < 0) return;
    const AnimatorState& state = _controller.states[static_cast<size_t>(_state)];
    _blend += deltaTime;
    // With a blend time of 0.2 s, 0.05 s after entering gives a weight of 0.25. A blend time of
    // zero or less shows the new pose at once.
    const float w = _controller.blendTime > 0.0f ? std::min(1.0f, _blend / _controller.blendTime) : 1.0f;
    // A loop keeps the fraction, so 2.3 samples at 0.3, while a one-shot holds its last frame.
    const float t = state.loop ? _time - std::floor(_time) : std::clamp(_time, 0.0f, 1.0f);
    const std::vector<int>* map =
        static_cast<size_t>(_state) < _curveBones.size() ? &_curveBones[static_cast<size_t>(_state)] : nullptr;
    for (std::size_t b = 0; b < _bones.size(); ++b) {
        Bone& bone = _bones[b];
        Transform* part = bone.transform.Get();
        if (part == nullptr) continue;
        // Starting from the rest pose returns a part to rest when the current state has no curve
        // for it, instead of leaving it where the last state put it.
        Vector3 position = bone.position, scale = bone.scale;
        Quaternion rotation = bone.rotation;
        if (state.clip && map != nullptr)
            for (std::size_t c = 0; c < state.clip->curves.size() && c < map->size(); ++c) {
                if ((*map)[c] != static_cast<int>(b)) continue;
                const ClipCurve& curve = state.clip->curves[c];
                const Vector3 v = curve.Sample(t);
                // Curve values are relative to rest: rotation is applied on top of it, position
                // added and scale multiplied, so a scale of 1 changes nothing.
                switch (curve.property) {
                    case ClipCurve::Property::Rotation:
                        rotation = bone.rotation * Quaternion::Euler(v);
                        break;
                    case ClipCurve::Property::Position:
                        position = bone.position + v;
                        break;
                    case ClipCurve::Property::Scale:
                        scale = Vector3{bone.scale.x * v.x, bone.scale.y * v.y, bone.scale.z * v.z};
                        break;
                }
            }
        if (w < 1.0f) {
            position = bone.fromPosition + (position - bone.fromPosition) * w;
            scale = bone.fromScale + (scale - bone.fromScale) * w;
            rotation = Quaternion::Slerp(bone.fromRotation, rotation, w);
        }
        part->SetLocalPosition(position);
        part->SetLocalRotation(rotation);
        part->SetLocalScale(scale);
    }
}

void Animator::RestPose() {
    for (Bone& bone : _bones)
        if (Transform* part = bone.transform.Get()) {
            part->SetLocalPosition(bone.position);
            part->SetLocalRotation(bone.rotation);
            part->SetLocalScale(bone.scale);
        }
}

void Animator::OnDisable() { _wasDisabled = true; }

void Animator::OnEnable() {
    // The first enable returns here, so parameters set before it survive. The reset applies when
    // the animator comes back after being disabled.
    if (!_wasDisabled) return;
    _wasDisabled = false;
    _triggers.clear();
    _bools.clear();
    _ints.clear();
    _floats.clear();
    // Must come before `Enter`, which captures the parts' current pose as the start of the blend.
    RestPose();
    if (!_controller.states.empty())
        Enter(std::clamp(_controller.defaultState, 0, static_cast<int>(_controller.states.size()) - 1));
    // `Enter` has just set this to zero; marking the blend as finished shows the default state
    // without easing in.
    _blend = _controller.blendTime;
}

void Animator::Update() {
    if (PlayerLoop* loop = PlayerLoop::Current()) Step(loop->Time().DeltaTime);
}

namespace {
// Walks the object and all its descendants, skipping renderers that are destroyed but still
// listed.
void CollectRenderers(const GameObject& object, std::vector<Weak<MeshRenderer>>& out) {
    for (const auto& c : object.GetComponentList())
        if (auto* r = dynamic_cast<MeshRenderer*>(c.get()); r != nullptr && !r->IsDestroyed())
            out.push_back(Weak<MeshRenderer>::From(r));
    const Transform& t = object.GetTransform();
    for (int i = 0; i < t.GetChildCount(); ++i) CollectRenderers(t.GetChild(i).GetGameObject(), out);
}
}  // namespace

void MeshFlash::Flash(float seconds) {
    PlayerLoop* loop = PlayerLoop::Current();
    if (loop == nullptr || !IsActiveAndEnabled()) return;
    if (_renderersAt != HierarchyChanges::Count()) {
        _renderers.clear();
        CollectRenderers(GetGameObject(), _renderers);
        _renderersAt = HierarchyChanges::Count();
    }
    // The floor keeps the fade from dividing by zero.
    _duration = std::max(seconds, 1e-3f);
    Apply(1.0f);
    // A fade already running reads the new duration and the amount just reset to 1, so a repeated
    // flash restarts it without adding a second callback.
    if (_fade.Active()) return;
    _fade = loop->Add(LoopPhase::LateUpdate, "MeshFlash", [this, loop] {
        // With 0.2 s and frames of 0.05 s the amount drops by 0.25 a frame; at zero the callback
        // removes itself.
        const float left = _amount - loop->Time().DeltaTime / _duration;
        Apply(std::max(left, 0.0f));
        if (left <= 0.0f) _fade.Reset();
    });
}

// Stops the fade and clears the amount, since renderers would otherwise stay stuck at a partial
// flash.
void MeshFlash::OnDisable() {
    _fade.Reset();
    Apply(0.0f);
}

void MeshFlash::Apply(float amount) {
    _amount = amount;
    for (const auto& renderer : _renderers)
        if (MeshRenderer* r = renderer.Get()) r->flash = amount;
}

SceneLighting Light::GetLighting() const {
    SceneLighting lighting;
    const Vector3 forward = GetTransform().Forward();
    // The direction towards the sun is the reverse of the light's forward. A forward too short to
    // normalize keeps the default direction of `SceneLighting`.
    if (forward.SqrMagnitude() > 1e-6f) lighting.towardsSun = forward.Normalized() * -1.0f;
    lighting.sun = Color{color.r * intensity, color.g * intensity, color.b * intensity, 1.0f};
    lighting.sky = sky;
    lighting.ground = ground;
    return lighting;
}

std::vector<Weak<NavMeshObstacle>>& NavMeshObstacle::Announced() {
    static std::vector<Weak<NavMeshObstacle>> announced;
    return announced;
}

void NavMeshObstacle::OnEnable() {
    // Once is enough while it waits or is followed: the mesh watches its enabled flag itself.
    if (followed || announced) return;
    // The flag set here keeps an obstacle that is switched off and on from entering the list twice
    // while it waits.
    announced = true;
    Announced().push_back(Weak<NavMeshObstacle>::From(this));
}

// Replaces an existing point and does not grow the line; an index outside the list throws.
void LineRenderer::SetPosition(int index, Vector3 position) {
    if (index < 0 || index >= static_cast<int>(positions.size()))
        throw std::out_of_range("Line position index out of range: " + std::to_string(index));
    positions[static_cast<size_t>(index)] = position;
}

namespace {
// One set for the whole process, with no counting: a keyword enabled twice is gone after a single
// disable.
std::set<std::string>& Keywords() {
    static std::set<std::string> keywords;
    return keywords;
}
}  // namespace

void Shader::EnableKeyword(const std::string& keyword) { Keywords().insert(keyword); }
void Shader::DisableKeyword(const std::string& keyword) { Keywords().erase(keyword); }
bool Shader::IsKeywordEnabled(const std::string& keyword) { return Keywords().count(keyword) != 0; }
void Shader::ResetKeywords() { Keywords().clear(); }

}  // namespace Platform::Render
