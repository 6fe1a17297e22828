#pragma once
// The combat world and what lives beside it for the whole game scope: the shared command buffer every
// statement records into, the statement runner, the prototype table and the handle tables of the
// engine objects combat entities reach (behaviours, body boxes).
//
// CombatContext owns its world for the life of the combat scope and publishes it in `Static`; when
// it goes, `Static` is cleared and the world destroyed. The prototype table, the handle tables and
// the command buffer outlive it and end with the game scope (its GameState); the table is only ever
// added to. CombatDependencies holds the game scope's services for the authored parts the container
// does not build (statements, powers, children); they are cleared when its scope ends. Main thread only.

#include <memory>
#include <span>
#include <unordered_map>
#include <vector>

#include "app/ecs/AAddOrSetReactive.hpp"
#include "app/ecs/IContextSubscribeFeature.hpp"
#include "app/game/ITime.hpp"
#include "combat/CombatTypes.hpp"
#include "platform/di/EntryPoints.hpp"
#include "platform/scene/Object.hpp"

namespace Ecs::Game {
class PlayerCharacteristics;
class IGameDatabase;
}  // namespace Ecs::Game

namespace Ecs::Combat {

class ACombatBehaviour;
class BboxColliderBehaviour;

// Handle-table slots of the engine objects; a destroyed object reads as null.
struct CombatBehaviourSlot {
    Platform::Weak<ACombatBehaviour> Value;
};
struct BboxColliderSlot {
    Platform::Weak<BboxColliderBehaviour> Value;
};
using CombatBehaviourHandle = Handle<CombatBehaviourSlot>;
using BboxColliderHandle = Handle<BboxColliderSlot>;

class CombatContext : public Platform::Di::IInitializable {
public:
    using Listener = IContextSubscribeFeature<CombatContext>;

    CombatContext(const std::vector<std::shared_ptr<Listener>>& listeners, const CombatDatabase& database);
    ~CombatContext() override;
    CombatContext(const CombatContext&) = delete;
    CombatContext& operator=(const CombatContext&) = delete;

    void Initialize() override {}

    Ecs::World& World;
    // The running combat scope's world; nullptr while it has none.
    static Ecs::World*& Static();
};

class CombatContextExtensions {
public:
    CombatContextExtensions() = delete;

    static ::Ecs::CommandBuffer& CommandBuffer();
    // Runs the statements in order for the request (see the .cpp for the steps).
    static void ProcessProtype(World& combat, Entity request,
                               std::span<const std::shared_ptr<AProjectileStatement>> statements, bool isMain);
};

class CombatResources {
public:
    CombatResources() = delete;

    static std::unordered_map<ProjectileId, ProjectilePrototype>& Projectiles();
    static HandleTable<CombatBehaviourSlot>& Behaviours();
    static HandleTable<BboxColliderSlot>& BboxColliders();
    static std::shared_ptr<IVisualEffectsSettings>& VisualEffects();
    // The current target of a damage list while it runs, by damage request.
    static std::unordered_map<Entity, MultiplierEntityReference>& Targets();

    // The prototype of an id; KeyNotFoundException naming it when none was loaded.
    static const ProjectilePrototype& GetPrototype(const ProjectileId& id);
    // The entity's body box (MissingComponentException without the handle); null once the box is gone.
    static BboxColliderBehaviour* GetBboxCollider(Entity entity);
    static bool TryGetBboxCollider(Entity entity, BboxColliderBehaviour*& value);
};

// The game scope's services for combat code that the container does not construct.
class CombatDependencies : public Platform::Di::IInitializable, public Platform::Di::IDisposable {
public:
    CombatDependencies(std::shared_ptr<const Game::PlayerCharacteristics> characteristics,
                       std::shared_ptr<const Game::IGameDatabase> database, std::shared_ptr<Tolvar::ITime> time);
    ~CombatDependencies() override { Dispose(); }
    void Initialize() override {}
    void Dispose() override;

    static std::shared_ptr<const Game::PlayerCharacteristics>& Characteristics();
    static std::shared_ptr<const Game::IGameDatabase>& Database();
    static std::shared_ptr<Tolvar::ITime>& Time();

    static const Game::PlayerCharacteristics& RequireCharacteristics();
    static const Game::IGameDatabase& RequireDatabase();
    static Tolvar::ITime& RequireTime();

private:
    bool _published = true;
};

// The reactive features of the combat world, drained by the combat tick.
template <class T, class... T2>
class CombatReactive : public AAddOrSetReactive<CombatContext, T, T2...>, public ICombatExecuteFeature {
public:
    static_assert(sizeof...(T2) <= 1, "one or two component types");
    using Base = AAddOrSetReactive<CombatContext, T, T2...>;
    using Base::Execute;

    void Execute(World& combat) override { Base::Execute(combat); }
};

}  // namespace Ecs::Combat
