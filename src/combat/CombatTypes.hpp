#pragma once
// The vocabulary of the combat world: prototype ids, the effect and area kinds, the tags a combat
// entity carries, the reference-with-power an area hands out, and the abstract authored parts that
// prototypes are built from (statements, conditions, builders, areas, powers, enhancements).

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "app/ecs/EcsTypes.hpp"

namespace Ecs::Combat {

// The prototype an entity of the combat world belongs to; ordinal text equality.
struct ProjectileId {
    std::string _value;

    ProjectileId() = default;
    explicit ProjectileId(std::string value) : _value(std::move(value)) {}
    operator const std::string&() const { return _value; }
    std::string ToString() const { return _value; }
    std::size_t GetHashCode() const noexcept { return std::hash<std::string>{}(_value); }
    friend bool operator==(const ProjectileId&, const ProjectileId&) = default;
};

// A camera-impulse name; no component holds one.
struct ImpulseId {
    std::string value;
    bool HasValue = false;

    ImpulseId() = default;
    explicit ImpulseId(std::string text) : value(std::move(text)), HasValue(true) {}
    operator std::string() const { return value; }
    std::string ToString() const { return HasValue ? value : "null"; }
    bool Equals(const std::string& text) const { return HasValue && value == text; }
    friend bool operator==(const ImpulseId& a, const ImpulseId& b) {
        return a.HasValue == b.HasValue && a.value == b.value;
    }
};

enum class ECombatEffectType : std::int32_t {
    None = 0,
    Projectile = 1,
    Splash = 2,
    CameraImpulse = 3,
    Damage = 4,
    DamageOverTime = 5,
    Aim = 6,
};

enum class EAreaType : std::int32_t { Target = 0, Circle = 1, Box = 2, Cone = 3, TriangleList = 4 };

enum class EVisualEffectsSettings : std::int32_t {
    BulletBlood = 0,
    BulletTrail = 1,
    BodyDebris = 2,
    CameraImpulse = 3,
    FirearmFlash = 4,
    FirearmShell = 5,
    Explosions = 6,
    GrenadeTrail = 7,
};

enum class EGizmosSettings : std::int32_t {
    AreaDamage = 0,
    PlayerVision = 1,
    NpcVision = 2,
    NpcHoldingPositionEnabled = 3,
};

enum class ELodLevel : std::int32_t { None = 0, Low = 1, Normal = 2, High = 4 };

// Made by a create list: only such entities run their prototype's complete list.
struct Main {};
// The entity's behaviour has children that want a refresh every frame.
struct Refresheable {
    std::string ToString() const { return "Refresheable"; }
};

// A target an area reaches and the strength it reaches it with (1 for a direct hit).
struct MultiplierEntityReference {
    float Power = 0.0f;
    EntityReference Reference{};

    MultiplierEntityReference() = default;
    MultiplierEntityReference(float power, EntityReference reference) : Power(power), Reference(reference) {}
    // The entity's current reference in its world.
    MultiplierEntityReference(float power, Entity entity);
    friend bool operator==(const MultiplierEntityReference&, const MultiplierEntityReference&) = default;
};

class IProjectileCondition {
public:
    virtual ~IProjectileCondition() = default;
    virtual bool Check(World& combat, Entity request) = 0;
};

class AProjectileStatement {
public:
    virtual ~AProjectileStatement() = default;
    // The entity it recorded in the buffer, or Entity::Null when it acted at once.
    virtual Entity Execute(CommandBuffer& buffer, Entity request) = 0;
};

class AProjectileCondition : public IProjectileCondition {};

class AProjectileBuilder {
public:
    virtual ~AProjectileBuilder() = default;
    virtual void Build(CommandBuffer& buffer, Entity request, Entity projectile) = 0;
};

class ADamageArea {
public:
    virtual ~ADamageArea() = default;
    virtual void Build(CommandBuffer& buffer, Entity projectile, Entity damage) = 0;
};

class ADamagePower {
public:
    virtual ~ADamagePower() = default;
    virtual void Calculate(CommandBuffer& buffer, Entity projectile, Entity damage) = 0;
};

class ADamageEnhance {
public:
    virtual ~ADamageEnhance() = default;
    virtual void Enhance(CommandBuffer& buffer, Entity projectile, Entity damage) = 0;
};

using StatementList = std::vector<std::shared_ptr<AProjectileStatement>>;

struct ProjectilePrototype {
    ProjectileId Id;
    StatementList CreateEvent;
    StatementList CompleteEvent;
    StatementList DamageEvent;
    StatementList DamageEventOnce;
};

class IVisualEffectsSettings {
public:
    virtual ~IVisualEffectsSettings() = default;
    virtual bool IsEnabled(EVisualEffectsSettings setting) const = 0;
    virtual bool IsEnabled(std::span<const EVisualEffectsSettings> settings) const = 0;
    virtual bool IsEnabled(EVisualEffectsSettings a, EVisualEffectsSettings b) const = 0;
    virtual bool IsEnabled(EVisualEffectsSettings a, EVisualEffectsSettings b, EVisualEffectsSettings c) const = 0;
};

class AllEnabledVisualEffectsSettings final : public IVisualEffectsSettings {
public:
    bool IsEnabled(EVisualEffectsSettings) const override { return true; }
    bool IsEnabled(std::span<const EVisualEffectsSettings>) const override { return true; }
    bool IsEnabled(EVisualEffectsSettings, EVisualEffectsSettings) const override { return true; }
    bool IsEnabled(EVisualEffectsSettings, EVisualEffectsSettings, EVisualEffectsSettings) const override {
        return true;
    }
};

class IGizmosSettings {
public:
    virtual ~IGizmosSettings() = default;
    virtual bool IsEnabled(EGizmosSettings value) const = 0;
};

// The developer drawings that are switched on; the player's vision is not among them.
class GizmosSettings final : public IGizmosSettings {
public:
    static const std::vector<EGizmosSettings>& Enabled();
    bool IsEnabled(EGizmosSettings value) const override;
};

class ICombatDatabase {
public:
    virtual ~ICombatDatabase() = default;
    virtual const ProjectilePrototype& GetProjectile(const ProjectileId& id) const = 0;
    virtual const std::vector<ProjectilePrototype>& Prototypes() const = 0;
};

// The authored prototypes, as the shipped "CombatDatabase" document holds them.
class CombatDatabase final : public ICombatDatabase {
public:
    std::string DatabaseName = "CombatDatabase";
    std::string Version = "1";
    std::vector<ProjectilePrototype> Projectiles;

    // The first prototype with the id; KeyNotFoundException "Projectile with id '{0}' not found!".
    const ProjectilePrototype& GetProjectile(const ProjectileId& id) const override;
    const std::vector<ProjectilePrototype>& Prototypes() const override { return Projectiles; }
};

// The per-frame step of a combat feature, driven by the combat tick.
class ICombatExecuteFeature {
public:
    virtual ~ICombatExecuteFeature() = default;
    virtual void Execute(World& combat) = 0;
};

class IAreaComponentsFilter {
public:
    virtual ~IAreaComponentsFilter() = default;
    virtual bool Accepts(Entity combat, Entity agent) = 0;
};

}  // namespace Ecs::Combat

template <>
struct std::hash<Ecs::Combat::ProjectileId> {
    std::size_t operator()(const Ecs::Combat::ProjectileId& id) const noexcept { return id.GetHashCode(); }
};
