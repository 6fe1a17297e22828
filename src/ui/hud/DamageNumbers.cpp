/*
 * Queues hits and plays each as a flying number. `DamageIndicatorModel` keeps them in a ring,
 * which the camera update empties oldest first, giving each hit the next label in rotation. The
 * label picks an animation by who was hit and how, fixes its start, end and arc height once, and
 * starts a tween. Each tween step projects the current world point onto the canvas again, so the
 * number stays with its place in the world while the camera moves; the tween's end hides the
 * label.
 */
#include "ui/hud/DamageNumbers.hpp"

#include <algorithm>

#include "foundation/text/StringFast.hpp"
#include "platform/core/Random.hpp"
#include "platform/scene/GameObject.hpp"
#include "ui/hud/HealthBars.hpp"

namespace Ui::HudWindow {

namespace {
float Clamp01(float value) { return std::clamp(value, 0.0f, 1.0f); }
}  // namespace

// ---------------------------------------------------------------- animation

Vector3 DamageDrawerAnimation::GetSource(Vector3 position, Vector3 normal) const {
    // The normal is scaled per axis, so a multiplier of (1, 0, 1) pushes the start sideways off
    // the surface and never up.
    return position + _offset + Multiply(_normalMultiply, normal);
}

Vector3 DamageDrawerAnimation::GetDestination(Vector3 position, Vector3 normal) const {
    Platform::Random& random = Platform::Random::Shared();
    Vector3 scatter{};
    // The scatter is a flat disc despite the flag's name: the circle's y goes to the world's z,
    // and the height is left alone.
    if (_useSphere) {
        const Vector2 c = random.InsideUnitCircle();
        scatter = {c.x * _radius, 0.0f, c.y * _radius};
    }
    const float side = random.Range(_sideRange.x, _sideRange.y);
    // `_offset` moves only the start; the end has its own `_offsetDestination`.
    return position + Multiply(_normalMultiply, normal) + scatter + _offsetDestination + Vector3{side, 0.0f, 0.0f};
}

float DamageDrawerAnimation::GetUp() const { return Platform::Random::Shared().Range(_upRange.x, _upRange.y); }

void DamageDrawerAnimation::Evaluate(float t, Platform::Color& color, float& scale, float& position,
                                     float& parabolla) const {
    color = _color.Evaluate(t);
    // The alpha curve replaces whatever opacity the gradient holds.
    color.a = _alphaCurve.Evaluate(t);
    scale = _scaleCurve.Evaluate(t);
    position = _positionCurve.Evaluate(t);
    parabolla = _parabollaCurve.Evaluate(t);
}

Platform::Color DamageDrawerAnimation::GetColor() const {
    Platform::Color color = _color.Evaluate(0.0f);
    color.a = 0.0f;
    return color;
}

// ---------------------------------------------------------------- label

void DamageDrawerBehaviour::RemapClonedReferences(const CloneMap& map) {
    Platform::RemapReference(_label, map);
    // The copied transform, tween and animation belong to the source label. Kept, they would make
    // the clone move the source's widget or kill its tween; `Draw` finds the transform again.
    _transform = nullptr;
    _tween = {};
    _animation = nullptr;
}

void DamageDrawerBehaviour::OnDestroy() {
    if (auto* runner = Platform::Tweening::TweenRunner::Current(); runner && _tween.IsValid()) runner->Kill(_tween);
}

const DamageDrawerAnimation& DamageDrawerBehaviour::GetAnimation(const Ecs::Game::DamageValue& value) const {
    // Who was hit picks the pair, then the critical flag picks within it. An animation that is not
    // set throws only when a hit asks for it.
    const auto& chosen = value.ToPlayer ? (value.IsCritical ? _animationPlayerCritical : _animationPlayer)
                                        : (value.IsCritical ? _animationEnemyCritical : _animationEnemy);
    if (!chosen) throw std::logic_error("A damage label lacks one of its four animations");
    return *chosen;
}

void DamageDrawerBehaviour::Draw(Tolvar::Cameras::ICameraConverter& converter, const Ecs::Game::DamageValue& value) {
    _animation = &GetAnimation(value);
    // Only the address is kept, and later tween steps project through it, so the converter must
    // outlive the flight.
    _converter = &converter;
    if (_transform == nullptr) _transform = GetComponent<Platform::Ui::RectTransform>();
    Platform::Ui::Label& label = _label.Require();
    ShowAmount(label, value.Value);
    label.SetColor(_animation->GetColor());
    // Start, end and arc height are fixed once for each flight; the random parts would make the
    // label jitter if they were drawn at every step.
    _source = _animation->GetSource(value.Position, value.Normal);
    _destination = _animation->GetDestination(value.Position, value.Normal);
    _up = _animation->GetUp();
    // Text, colour and place are set before the objects are switched on, so a reused label does
    // not appear where its last flight ended.
    Place(_source);
    label.SetEnabled(true);
    label.GetGameObject().SetActive(true);
    GetGameObject().SetActive(true);
    _isCritical = value.IsCritical;
    // With more than ten hits in quick succession the rotation reaches a label still in flight.
    // Its old tween must end first, or that tween's completion would hide the new number.
    if (auto* runner = Platform::Tweening::TweenRunner::Current(); runner && _tween.IsValid()) runner->Kill(_tween);
    _tween = _animation->Tween<DamageDrawerBehaviour>(*this, &OnAnimate, &OnComplete);
}

void DamageDrawerBehaviour::OnAnimateSelf(float t) {
    if (_animation == nullptr) return;
    Platform::Color color;
    float scale = 0.0f, position = 0.0f, parabolla = 0.0f;
    _animation->Evaluate(t, color, scale, position, parabolla);
    Platform::Ui::Label& label = _label.Require();
    label.SetColor(color);
    label.GetTransform().SetLocalScale({scale, scale, scale});
    // A straight line plus a vertical arc: from height 1 to 3 with `position` 0.5, `_up` 2 and
    // `parabolla` 1, the label is at 2 + 2 = 4. Both factors are clamped, so curves that overshoot
    // cannot carry it past its ends.
    Place(_source + (_destination - _source) * Clamp01(position) + Vector3{0.0f, _up * Clamp01(parabolla), 0.0f});
}

void DamageDrawerBehaviour::OnComplete(DamageDrawerBehaviour& target) {
    // Forgets the finished tween, so a later `Draw` or `OnDestroy` does not try to kill it.
    target._tween = {};
    if (auto* label = target._label.Get()) {
        label->SetEnabled(false);
        label->GetGameObject().SetActive(false);
    }
    target.GetGameObject().SetActive(false);
}

void DamageDrawerBehaviour::Place(Vector3 world) {
    if (_transform == nullptr || _converter == nullptr) return;
    _transform->SetAnchoredPosition(_converter->ToCanvasPosition(world, {}, true));
}

// ---------------------------------------------------------------- model

void DamageIndicatorModel::Draw(const Ecs::Game::DamageValue& value) {
    // A full ring gives up its oldest hit. With `_first` 3 and ten queued, `_first` becomes 4 and
    // the count 9, so the new hit goes to (4 + 9) % 10 = 3, the slot just freed.
    if (_count == PoolSize) {
        _first = (_first + 1) % PoolSize;
        --_count;
    }
    _damages[(_first + _count) % PoolSize] = value;
    ++_count;
}

void DamageIndicatorModel::CameraUpdate(Tolvar::Cameras::ICameraConverter& cameraConverter) {
    while (_count > 0) {
        // Copied and taken off the ring before drawing, so a hit queued meanwhile cannot overwrite
        // the one being drawn.
        const Ecs::Game::DamageValue value = _damages[_first];
        _first = (_first + 1) % PoolSize;
        --_count;
        DrawAt(cameraConverter, value);
    }
}

void DamageIndicatorModel::Build(Ecs::World& world, const Ecs::Quendle::Path& panelPath) {
    BuildLabelRotation(world, Ecs::Quendle::Path::Create(panelPath, "DamageLabel"), _drawers);
}

void DamageIndicatorModel::DrawAt(Tolvar::Cameras::ICameraConverter& cameraConverter,
                                  const Ecs::Game::DamageValue& value) {
    // A missing label costs only its number: the rotation still moves on and a critical target is
    // still marked below.
    if (DamageDrawerBehaviour* drawer = _drawers[static_cast<std::size_t>(_lastIndex)].Get())
        drawer->Draw(cameraConverter, value);
    _lastIndex = (_lastIndex + 1) % PoolSize;
    // `HealthBarsModel` reads this set during its own camera update and clears it at the end, so a
    // mark lasts until the next such pass.
    if (value.IsCritical) HealthBarsModel::RecievedCriticalDamage().Add(value.Target);
}

void DamageIndicatorPanel::Build(Ecs::World& world, Ecs::Entity window) {
    AArchPanel::Build(world, window);
    _model->Build(world, Path);
}

}  // namespace Ui::HudWindow
