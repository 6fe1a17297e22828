#pragma once
// Signal objects: scene objects that react to a SignalData written onto their entity (a barricade that
// crumbles, a lever that swings, an object switched on or off). The part records the authored default
// and registers the reacting behaviour; the feature calls OnChanged for every add or set, so each
// object receives its default at the first tick after it became an entity, and a rewrite of the same
// value counts as a change.

#include <memory>
#include <vector>

#include "app/game/GameReactive.hpp"
#include "game/world/ArchBehaviour.hpp"
#include "game/world/GameComponents.hpp"
#include "platform/core/Vector2.hpp"
#include "platform/scene/Component.hpp"
#include "platform/tween/Ease.hpp"
#include "platform/tween/TweenRunner.hpp"

namespace Platform {
class Transform;
}
namespace Platform::Render {
class ParticleSystem;
}

namespace Ecs::Game {

// The authored parameters of a 3-vector tween.
struct Vector3TweenSettings {
    bool FromCurrent = true;
    Platform::Vector3 From{};
    Platform::Vector3 To{};
    float Duration = 0.0f;
    Platform::Tweening::Ease Ease = Platform::Tweening::Ease::Linear;
    int Cycles = 1;
    Platform::Tweening::LoopType CycleMode = Platform::Tweening::LoopType::Restart;
    float StartDelay = 0.0f;
    float EndDelay = 0.0f;
};

class SignalObjectBehaviour : public Platform::Behaviour {
public:
    std::string TypeName() const override { return "SignalObjectBehaviour"; }
    virtual void OnChanged(const SignalData& signal) = 0;
};

// Passes the signal to each target, in array order (depth first through nested arrays).
class ArraySignalObjectBehaviour final : public SignalObjectBehaviour {
public:
    void OnChanged(const SignalData& signal) override;
    std::vector<Platform::Weak<SignalObjectBehaviour>> _target;
};

// Active while the signal's bool differs from _invert.
class SetActiveSignalObjectBehaviour final : public SignalObjectBehaviour {
public:
    void OnChanged(const SignalData& signal) override;
    Platform::Weak<Platform::GameObject> _target;
    bool _invert = false;
};

// On true: scales the pieces away one after another with a random pause after each, stops the dust
// emission at _emisionDelay, and deactivates its own object half a second after the sequence's end.
class HideBarricadeSignalObjectBehaviour final : public SignalObjectBehaviour {
public:
    void OnChanged(const SignalData& signal) override;
    void DisableEmmision();
    void Disable();

    std::vector<Platform::Weak<Platform::Transform>> _transform;
    Platform::Vector2 _delay{};
    Vector3TweenSettings _off{};
    float _emisionDelay = 0.0f;
    Platform::Weak<Platform::Render::ParticleSystem> _system;
    Platform::Tweening::TweenHandle _sequence{};
};

// Swings to _on or _off (local Euler degrees), stopping the running swing where it stands.
class LeverSignalObjectBehaviour final : public SignalObjectBehaviour {
public:
    void OnChanged(const SignalData& signal) override;

    Platform::Weak<Platform::Transform> _transform;
    Vector3TweenSettings _on{};
    Vector3TweenSettings _off{};
    Platform::Tweening::TweenHandle _tween{};
};

class SignalObjectSub final : public ASub {
public:
    void Spawn(CommandBuffer& buffer, Entity entity, AArchBehaviour& behaviour) override;
    void Despawn(World& world, Entity entity, AArchBehaviour& behaviour) override;

    SignalData _default{};
    Platform::Weak<SignalObjectBehaviour> _behaviour;
};

class SignalObjectFeature final : public GameReactive<SignalData> {
public:
    using GameReactive::Execute;
    void Execute(World& game, Entity entity, SignalData& signal) override;
};

}  // namespace Ecs::Game
