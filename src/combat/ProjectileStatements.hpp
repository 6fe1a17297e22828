#pragma once
// The concrete statements, builders and condition that prototypes are authored from. A statement
// either records a new combat entity in the shared buffer and returns it (the runner then tags it,
// copies the request's target and plays the buffer back) or acts at once and returns Entity::Null.
// Fields carry the authored values; constructors hold the defaults.

#include <memory>
#include <string>
#include <vector>

#include "combat/CombatTypes.hpp"
#include "foundation/identifier/SoundEventId.hpp"
#include "game/world/ResourceParticles.hpp"
#include "platform/core/Vector2.hpp"
#include "platform/core/Vector3.hpp"

namespace Ecs::Combat {

using Tolvar::Identifier::SoundEventId;

class CreatePrefabStatement final : public AProjectileStatement, public IProjectileCondition {
public:
    Entity Execute(CommandBuffer& buffer, Entity request) override;
    // Every condition in order; the first false stops; none gives true.
    bool Check(World& combat, Entity request) override;
    static void Prewarm(World& world, CommandBuffer& commandBuffer);

    std::string Prefab;
    std::vector<std::shared_ptr<AProjectileCondition>> Conditions;
    std::vector<std::shared_ptr<AProjectileBuilder>> Builders;
};

class CreateProjectileStatement final : public AProjectileStatement {
public:
    Entity Execute(CommandBuffer& buffer, Entity request) override;
    // "CreateProjectileStatement[{id}]"
    std::string ToString() const { return "CreateProjectileStatement[" + ProjectileId.ToString() + "]"; }

    Combat::ProjectileId ProjectileId;
};

class DealDamageStatement final : public AProjectileStatement {
public:
    Entity Execute(CommandBuffer& buffer, Entity request) override;
    static void Prewarm(World& world, CommandBuffer& commandBuffer);

    std::shared_ptr<ADamageArea> _area;
    std::shared_ptr<ADamagePower> _power;
    std::vector<std::shared_ptr<ADamageEnhance>> _enhances;
};

// Shakes the camera once along the hit direction.
class CreateImpact final : public AProjectileStatement {
public:
    Entity Execute(CommandBuffer& buffer, Entity request) override;
    // The force range the normal picks: the horizontal one when |x| > |z|.
    Platform::Vector2 ForceRange(Platform::Vector3 normal) const;

    Platform::Vector2 _horizontalForce{0.025f, 0.05f};
    Platform::Vector2 _verticalForce{0.05f, 0.1f};
};

// Pushes the current target along the hit direction, fading to nothing over the duration.
class CreateJolt final : public AProjectileStatement {
public:
    struct Target {
        Entity Reference;
        float Timestamp = 0.0f;
        Platform::Vector3 Normal{};
        float Power = 0.0f;
        float Duration = 0.0f;
    };

    Entity Execute(CommandBuffer& buffer, Entity request) override;
    // One frame of every running jolt.
    static void Execute();
    // The game scope's running jolts.
    static std::vector<Target>& Targets();

    float MinimalPower = 0.0f;
    float MaximumPower = 0.0f;
    float Duration = 0.0f;
};

class CreateParticles final : public AProjectileStatement {
public:
    Entity Execute(CommandBuffer& buffer, Entity request) override;
    void Execute(Platform::Vector3 sourcePosition, Platform::Vector3 normal);

    Game::EResourceParticle _particleType = Game::EResourceParticle::None;
    Game::Int2 _particlesCountRandom{1, 3};
    float _offsetUp = 0.5f;
    float _offsetForward = 0.8f;
    bool _invertNormal = false;
};

class PlaySoundStatement final : public AProjectileStatement {
public:
    Entity Execute(CommandBuffer& buffer, Entity request) override;

    SoundEventId _id;
};

// Punches the local rotation of the current target's model (its scene object's first child).
class PunchRootStatement final : public AProjectileStatement {
public:
    Entity Execute(CommandBuffer& buffer, Entity request) override;

    float _power = 0.0f;
    float _duration = 0.0f;
};

class AttachToBodyProjectileBuilder final : public AProjectileBuilder {
public:
    void Build(CommandBuffer& buffer, Entity request, Entity projectile) override;
};

class PlaySoundProjectileBuilder final : public AProjectileBuilder {
public:
    void Build(CommandBuffer& buffer, Entity request, Entity projectile) override;

    SoundEventId _id;
};

class CheckVisualSettingsCondition final : public AProjectileCondition {
public:
    bool Check(World& combat, Entity request) override;

    std::vector<EVisualEffectsSettings> _enabled;
};

}  // namespace Ecs::Combat
