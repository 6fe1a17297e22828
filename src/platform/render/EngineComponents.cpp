#include "platform/render/EngineComponents.hpp"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "platform/core/PlayerLoop.hpp"
#include "platform/scene/GameObject.hpp"

namespace Platform::Render {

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

void Animator::SetController(AnimatorController controller) {
    _controller = std::move(controller);
    for (auto& state : _controller.states) state.hash = StringToHash(state.name);
    _state = -1;
    _time = 0.0f;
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

bool Animator::Passes(const AnimatorTransition& t) const {
    if (t.from != AnimatorTransition::AnyState && t.from != _state) return false;
    if (t.from == AnimatorTransition::AnyState && t.to == _state && t.conditions.empty()) return false;
    if (t.exitTime >= 0.0f && _time < t.exitTime) return false;
    for (const auto& c : t.conditions) {
        using Mode = AnimatorCondition::Mode;
        switch (c.mode) {
            case Mode::If:
                if (!IsTriggerSet(c.parameter) && !GetBool(c.parameter)) return false;
                break;
            case Mode::IfNot:
                if (GetBool(c.parameter)) return false;
                break;
            case Mode::Greater:
                if (!(Number(c.parameter) > c.threshold)) return false;
                break;
            case Mode::Less:
                if (!(Number(c.parameter) < c.threshold)) return false;
                break;
            case Mode::Equals:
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
    const std::string left = GetCurrentStateName();
    _state = state;
    _time = 0.0f;
    for (auto* b : GetGameObject().GetComponents<Behaviour>())
        if (auto* r = dynamic_cast<IAnimatorStateExitReceiver*>(b); r != nullptr && b->IsActiveAndEnabled())
            r->OnStateExit(*this, left);
}

void Animator::Step(float deltaTime) {
    if (_state < 0 || !IsActiveAndEnabled()) return;
    const AnimatorState& state = _controller.states[static_cast<size_t>(_state)];
    const float before = _time;
    float multiplier = 1.0f;
    if (state.speedParameter != 0)
        if (auto it = _floats.find(state.speedParameter); it != _floats.end()) multiplier = it->second;
    if (state.length > 0.0f) _time += deltaTime * speed * state.speed * multiplier / state.length;
    if (!state.loop) _time = std::min(_time, 1.0f);
    // Events whose time lies in (before, now], in every cycle passed.
    for (int cycle = static_cast<int>(std::floor(before)); cycle <= static_cast<int>(std::floor(_time)); ++cycle) {
        for (const auto& e : state.events) {
            const float at = static_cast<float>(cycle) + e.time;
            if (at > before && at <= _time) FireEvent(e.key);
            if (_state < 0) return;  // a receiver cleared the controller
        }
        if (!state.loop) break;
    }
    if (state.pivotCycle) {
        // The weight rests fully on each foot for a while in every stride, as a walk's stance does.
        constexpr float Tau = 6.2831853f;
        pivotWeight = std::clamp(0.5f + 0.8f * std::sin(Tau * _time), 0.0f, 1.0f);
    }
    // Any-state transitions first, then the current state's; at most one per step.
    const AnimatorTransition* taken = nullptr;
    for (int pass = 0; pass < 2 && taken == nullptr; ++pass) {
        for (const auto& t : _controller.transitions) {
            if ((t.from == AnimatorTransition::AnyState) != (pass == 0)) continue;
            if (t.to < 0 || t.to >= static_cast<int>(_controller.states.size()) || !Passes(t)) continue;
            taken = &t;
            break;
        }
    }
    if (taken != nullptr) {
        for (const auto& c : taken->conditions)
            if (c.mode == AnimatorCondition::Mode::If) ConsumeTrigger(c.parameter);
        Enter(taken->to);
    }
    for (auto* b : GetGameObject().GetComponents<Behaviour>())
        if (auto* r = dynamic_cast<IAnimatorMoveReceiver*>(b); r != nullptr && b->IsActiveAndEnabled())
            r->OnAnimatorMove(*this);
}

void Animator::Update() {
    if (PlayerLoop* loop = PlayerLoop::Current()) Step(loop->Time().DeltaTime);
}

std::vector<Weak<NavMeshObstacle>>& NavMeshObstacle::Announced() {
    static std::vector<Weak<NavMeshObstacle>> announced;
    return announced;
}

void NavMeshObstacle::OnEnable() {
    // Once is enough while it waits or is followed: the mesh watches its enabled flag itself.
    if (followed || announced) return;
    announced = true;
    Announced().push_back(Weak<NavMeshObstacle>::From(this));
}

void LineRenderer::SetPosition(int index, Vector3 position) {
    if (index < 0 || index >= static_cast<int>(positions.size()))
        throw std::out_of_range("Line position index out of range: " + std::to_string(index));
    positions[static_cast<size_t>(index)] = position;
}

namespace {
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
