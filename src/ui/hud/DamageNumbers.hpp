#pragma once
// Damage numbers over the world: the damage feature hands every hit to `DamageIndicatorModel::Draw`,
// which queues it; the next camera update draws the queue on ten label widgets in rotation, each label
// flying from the hit along an authored arc (`DamageDrawerAnimation`). Critically hit targets are handed
// to the health bars. The queue keeps the ten newest hits, as many as can show, so a HUD covered for a
// long time does not pile up hits. Drawing allocates nothing but the label's tween. Main thread only.

#include <array>
#include <cstddef>
#include <memory>
#include <string>

#include "app/camera/CameraConversion.hpp"
#include "combat/DamageContracts.hpp"
#include "platform/core/Color.hpp"
#include "platform/core/Vector2.hpp"
#include "platform/core/Vector3.hpp"
#include "platform/scene/Component.hpp"
#include "platform/tween/AnimationCurve.hpp"
#include "platform/tween/Gradient.hpp"
#include "platform/tween/TweenRunner.hpp"
#include "platform/ui/Graphics.hpp"
#include "platform/ui/RectTransform.hpp"
#include "ui/framework/widgets/ArchWidgets.hpp"
#include "ui/hud/OverlayCommon.hpp"

namespace Ui::HudWindow {

using Platform::Vector2;
using Platform::Vector3;

// The authored motion of one kind of flying label: where it starts and lands, its arc, colour, opacity
// and scale over the animation time t in [0, 1].
class DamageDrawerAnimation {
public:
    float _duration = 1.0f;
    Platform::Tweening::AnimationCurve _alphaCurve, _scaleCurve, _positionCurve, _parabollaCurve;
    Vector2 _upRange;
    Vector2 _sideRange;
    Vector3 _offset;
    Vector3 _offsetDestination;
    Vector3 _normalMultiply;
    float _radius = 0.0f;
    bool _useSphere = false;
    Platform::Tweening::Gradient _color;

    Vector3 GetSource(Vector3 position, Vector3 normal) const;
    // Draws the scatter (when `_useSphere`) and then the side shift from the shared random source.
    Vector3 GetDestination(Vector3 position, Vector3 normal) const;
    float GetUp() const;
    void Evaluate(float t, Platform::Color& color, float& scale, float& position, float& parabolla) const;
    // The colour at t = 0 with opacity 0.
    Platform::Color GetColor() const;
    static Vector3 Multiply(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }

    template <class T>
    using Step = void (*)(T&, float);
    template <class T>
    using End = void (*)(T&);
    // 0 to 1 over `_duration` with the default ease, in scaled time; the callbacks get the target back
    // while it still exists.
    template <class T>
    Platform::Tweening::TweenHandle Tween(T& target, Step<T> onAnimate, End<T> onComplete) const {
        auto* runner = Platform::Tweening::TweenRunner::Current();
        if (runner == nullptr) return {};
        const auto weak = Platform::Weak<T>::From(&target);
        return runner
            ->To(0.0f, 1.0f, _duration,
                 [weak, onAnimate](float t) {
                     if (T* self = weak.Get()) onAnimate(*self, t);
                 })
            .OnComplete([weak, onComplete] {
                if (T* self = weak.Get()) onComplete(*self);
            });
    }
};

// One damage-number label widget.
class DamageDrawerBehaviour : public Platform::Behaviour {
public:
    std::string TypeName() const override { return "DamageDrawerBehaviour"; }
    void RemapClonedReferences(const CloneMap& map) override;
    void OnDestroy() override;

    const DamageDrawerAnimation& GetAnimation(const Ecs::Game::DamageValue& value) const;
    void Draw(Tolvar::Cameras::ICameraConverter& converter, const Ecs::Game::DamageValue& value);
    static void OnAnimate(DamageDrawerBehaviour& target, float t) { target.OnAnimateSelf(t); }
    static void OnComplete(DamageDrawerBehaviour& target);
    void OnAnimateSelf(float t);

    bool IsCritical() const { return _isCritical; }
    const DamageDrawerAnimation* Animation() const { return _animation; }
    Vector3 Source() const { return _source; }
    Vector3 Destination() const { return _destination; }

    Platform::Weak<Platform::Ui::Label> _label;
    std::shared_ptr<const DamageDrawerAnimation> _animationPlayer, _animationPlayerCritical, _animationEnemy,
        _animationEnemyCritical;

private:
    void Place(Vector3 world);

    const DamageDrawerAnimation* _animation = nullptr;
    Vector3 _source;
    Vector3 _destination;
    float _up = 0.0f;
    Platform::Ui::RectTransform* _transform = nullptr;
    Tolvar::Cameras::ICameraConverter* _converter = nullptr;
    Platform::Tweening::TweenHandle _tween;
    bool _isCritical = false;
};

class DamageIndicatorModel final : public Ecs::Game::IDamageDrawer,
                                   public Tolvar::Cameras::IRuntimeCameraUpdatedListener {
public:
    static constexpr int PoolSize = 10;

    // Only queues; any time of the frame.
    void Draw(const Ecs::Game::DamageValue& value) override;
    void CameraUpdate(Tolvar::Cameras::ICameraConverter& cameraConverter) override;
    // The template label "DamageLabel" under the panel and nine copies beside it.
    void Build(Ecs::World& world, const Ecs::Quendle::Path& panelPath);
    void DrawAt(Tolvar::Cameras::ICameraConverter& cameraConverter, const Ecs::Game::DamageValue& value);

    std::size_t Queued() const { return _count; }
    DamageDrawerBehaviour* Drawer(int index) const { return _drawers[static_cast<std::size_t>(index)].Get(); }

private:
    int _lastIndex = 0;
    std::array<Platform::Weak<DamageDrawerBehaviour>, PoolSize> _drawers;
    // Ring of the newest hits: _first is the oldest.
    std::array<Ecs::Game::DamageValue, PoolSize> _damages{};
    std::size_t _first = 0;
    std::size_t _count = 0;
};

class DamageIndicatorPanel final : public CameraFollowingPanel<DamageIndicatorModel> {
public:
    DamageIndicatorPanel(std::shared_ptr<Tolvar::Quendle::IViewLoader> loader,
                         std::shared_ptr<DamageIndicatorModel> model,
                         std::shared_ptr<Tolvar::Cameras::IRuntimeCameraUpdateHandler> cameraHandler)
        : CameraFollowingPanel("DamageIndicator", std::move(loader), std::move(model), std::move(cameraHandler)) {}

    void Build(Ecs::World& world, Ecs::Entity window) override;
};

}  // namespace Ui::HudWindow
