/*
 * Keeps the combat world, prototypes, handle tables, command buffer and services in one state
 * object of the current game scope, and runs projectile statements against that world. The static
 * accessors return references into that object, so a write through them is seen by every later
 * reader. Constructing a CombatContext publishes its world, loads the prototypes and then
 * subscribes the listeners. ProcessProtype afterwards records statements into the shared buffer
 * and plays them into the world it is given. The two destructors look the state up without
 * demanding it, because it may already be gone.
 */
#include "combat/CombatContext.hpp"

#include <algorithm>

#include "app/ecs/Parent.hpp"
#include "app/game/GameState.hpp"
#include "combat/CombatBehaviours.hpp"
#include "game/player/PlayerCharacteristics.hpp"
#include "game/world/GameDatabase.hpp"
#include "platform/core/Errors.hpp"

namespace Ecs::Combat {

namespace {
// The combat part of the game scope's state.
struct CombatState {
    // Not owned here: the CombatContext that published the world destroys it and resets this
    // pointer.
    Ecs::World* World = nullptr;
    std::unordered_map<ProjectileId, ProjectilePrototype> Projectiles;
    HandleTable<CombatBehaviourSlot> Behaviours{16};
    HandleTable<BboxColliderSlot> BboxColliders{8};
    std::shared_ptr<IVisualEffectsSettings> VisualEffects = std::make_shared<AllEnabledVisualEffectsSettings>();
    std::unordered_map<Entity, MultiplierEntityReference> Targets{4};
    Ecs::CommandBuffer Buffer{16};
    std::shared_ptr<const Game::PlayerCharacteristics> Characteristics;
    std::shared_ptr<const Game::IGameDatabase> Database;
    std::shared_ptr<Tolvar::ITime> Time;
};

CombatState& State() { return Game::GameState::Of<CombatState>(); }
}  // namespace

// The entity's world must still exist, because the result of its lookup is dereferenced unchecked.
MultiplierEntityReference::MultiplierEntityReference(float power, Entity entity)
    : Power(power), Reference(World::Get(entity.WorldId)->Reference(entity)) {}

const std::vector<EGizmosSettings>& GizmosSettings::Enabled() {
    static const std::vector<EGizmosSettings> enabled{EGizmosSettings::AreaDamage, EGizmosSettings::NpcVision,
                                                      EGizmosSettings::NpcHoldingPositionEnabled};
    return enabled;
}

bool GizmosSettings::IsEnabled(EGizmosSettings value) const {
    return std::find(Enabled().begin(), Enabled().end(), value) != Enabled().end();
}

// Linear scan in which the first entry with the id wins. The table filled by CombatContext
// overwrites instead, so with two entries of one id this returns the first and
// CombatResources::GetPrototype the second.
const ProjectilePrototype& CombatDatabase::GetProjectile(const ProjectileId& id) const {
    for (const ProjectilePrototype& p : Projectiles)
        if (p.Id == id) return p;
    throw Platform::KeyNotFoundException("Projectile with id '" + id.ToString() + "' not found!");
}

// ---------------------------------------------------------------- context

CombatContext::CombatContext(const std::vector<std::shared_ptr<Listener>>& listeners, const CombatDatabase& database)
    : World(World::Create()) {
    // Published before the listeners subscribe, so one that reads Static during Subscribe already
    // finds this world.
    Static() = &World;
    for (const ProjectilePrototype& prototype : database.Projectiles)
        CombatResources::Projectiles().insert_or_assign(prototype.Id, prototype);
    try {
        for (const auto& listener : listeners) listener->Subscribe(World);
    } catch (...) {
        // A constructor that throws never gets its destructor run, so the world is unpublished and
        // destroyed here. Prototypes already copied into the table stay.
        Static() = nullptr;
        World::Destroy(World);
        throw;
    }
}

// Clears the published pointer only while it still names this world, so a context that has since
// published its own keeps it. The world is destroyed either way.
CombatContext::~CombatContext() {
    // The game scope's state may have ended first.
    if (Game::GameState* state = Game::GameState::TryCurrent())
        if (CombatState* combat = state->Find<CombatState>(); combat && combat->World == &World)
            combat->World = nullptr;
    World::Destroy(World);
}

// ---------------------------------------------------------------- statement runner

Ecs::World*& CombatContext::Static() { return State().World; }

::Ecs::CommandBuffer& CombatContextExtensions::CommandBuffer() { return State().Buffer; }

// Each statement is checked, executed and played back before the next one is looked at, so a later
// condition sees what earlier statements changed. For example, if A returns Null and B returns an
// entity, A's records reach the world with B's playback. If no later statement returns an entity,
// they are still in the shared buffer when this returns.
void CombatContextExtensions::ProcessProtype(World& combat, Entity request,
                                             std::span<const std::shared_ptr<AProjectileStatement>> statements,
                                             bool isMain) {
    Ecs::CommandBuffer& buffer = CommandBuffer();
    for (const std::shared_ptr<AProjectileStatement>& statement : statements) {
        // A statement that is not a condition runs unconditionally; a failed check skips only that
        // statement.
        if (auto* condition = dynamic_cast<IProjectileCondition*>(statement.get()))
            if (!condition->Check(combat, request)) continue;
        const Ecs::CommandBuffer::Mark mark = buffer.GetMark();
        Entity e = Entity::Null;
        try {
            e = statement->Execute(buffer, request);
        } catch (...) {
            // What the failed statement recorded never reaches the world; earlier records wait on.
            buffer.Rollback(mark);
            throw;
        }
        // Records of a statement that acted at once wait for the next playback.
        if (e == Entity::Null) continue;
        if (isMain) buffer.Add(e, Main{});
        // Looked up again for each statement, since the playback before it may have changed the
        // request's components.
        if (const Target* target = combat.TryGet<Target>(request)) buffer.Add(e, *target);
        buffer.Playback(combat);
    }
}

// ---------------------------------------------------------------- resources

std::unordered_map<ProjectileId, ProjectilePrototype>& CombatResources::Projectiles() { return State().Projectiles; }
HandleTable<CombatBehaviourSlot>& CombatResources::Behaviours() { return State().Behaviours; }
HandleTable<BboxColliderSlot>& CombatResources::BboxColliders() { return State().BboxColliders; }
std::shared_ptr<IVisualEffectsSettings>& CombatResources::VisualEffects() { return State().VisualEffects; }
std::unordered_map<Entity, MultiplierEntityReference>& CombatResources::Targets() { return State().Targets; }

// Uses find because operator[] would insert an empty prototype for an unknown id. The returned
// reference survives later additions, but reloading the same id overwrites the object it refers
// to.
const ProjectilePrototype& CombatResources::GetPrototype(const ProjectileId& id) {
    auto found = Projectiles().find(id);
    if (found == Projectiles().end())
        throw Platform::KeyNotFoundException("The given key '" + id.ToString() +
                                             "' was not present in the dictionary.");
    return found->second;
}

// Null covers both a handle whose slot is gone and a slot whose box was destroyed. The entity's
// world must exist.
BboxColliderBehaviour* CombatResources::GetBboxCollider(Entity entity) {
    World& world = *World::Get(entity.WorldId);
    const BboxColliderSlot* slot = BboxColliders().TryGet(world.Get<BboxColliderHandle>(entity));
    return slot ? slot->Value.Get() : nullptr;
}

// The checks run in this order because each relies on the one before, and together they meet the
// preconditions of GetBboxCollider. A handle whose box is gone also gives false.
bool CombatResources::TryGetBboxCollider(Entity entity, BboxColliderBehaviour*& value) {
    value = nullptr;
    World* world = World::Get(entity.WorldId);
    if (!world || !world->IsAlive(entity) || !world->Has<BboxColliderHandle>(entity)) return false;
    value = GetBboxCollider(entity);
    return value != nullptr;
}

// ---------------------------------------------------------------- dependencies

CombatDependencies::CombatDependencies(std::shared_ptr<const Game::PlayerCharacteristics> characteristics,
                                       std::shared_ptr<const Game::IGameDatabase> database,
                                       std::shared_ptr<Tolvar::ITime> time) {
    Characteristics() = std::move(characteristics);
    Database() = std::move(database);
    Time() = std::move(time);
}

// Runs its body once, although both an explicit call and the destructor lead here. Without the
// flag, a late destructor would clear services that a newer instance had published in the same
// state.
void CombatDependencies::Dispose() {
    if (!_published) return;
    _published = false;
    // The game scope's state may have ended first, taking the services with it.
    Game::GameState* state = Game::GameState::TryCurrent();
    CombatState* combat = state ? state->Find<CombatState>() : nullptr;
    if (!combat) return;
    combat->Characteristics.reset();
    combat->Database.reset();
    combat->Time.reset();
}

std::shared_ptr<const Game::PlayerCharacteristics>& CombatDependencies::Characteristics() {
    return State().Characteristics;
}
std::shared_ptr<const Game::IGameDatabase>& CombatDependencies::Database() { return State().Database; }
std::shared_ptr<Tolvar::ITime>& CombatDependencies::Time() { return State().Time; }

// Turns a missing service into a logic_error instead of a null dereference, as do the two methods
// below. The reference shares no ownership, so it should not be kept beyond the scope of the
// services.
const Game::PlayerCharacteristics& CombatDependencies::RequireCharacteristics() {
    if (!Characteristics()) throw std::logic_error("No player characteristics for combat");
    return *Characteristics();
}
const Game::IGameDatabase& CombatDependencies::RequireDatabase() {
    if (!Database()) throw std::logic_error("No game database for combat");
    return *Database();
}
Tolvar::ITime& CombatDependencies::RequireTime() {
    if (!Time()) throw std::logic_error("No clock for combat");
    return *Time();
}

}  // namespace Ecs::Combat
