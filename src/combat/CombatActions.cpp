/*
 * Implements three state machine actions and the shared step that writes a shot into the combat
 * world as a request entity. Both shooting actions settle on a shooter and a target and then call
 * CreateCombatRequest; without a live target they end quietly, while a missing combat world
 * throws. The weapon action works on the owner's scene object instead.
 */
#include "combat/CombatActions.hpp"

#include <cmath>
#include <stdexcept>

#include "app/ecs/ArchExtensions.hpp"
#include "app/ecs/Parent.hpp"
#include "app/game/GameContext.hpp"
#include "combat/CombatContext.hpp"
#include "fsm/FsmExtensions.hpp"
#include "fsm/GraphDocument.hpp"
#include "fsm/nodes/WorldNodes.hpp"
#include "game/player/PlayerCharacteristics.hpp"
#include "game/player/PlayerWeapons.hpp"
#include "game/world/ArchBehaviour.hpp"
#include "game/world/GameComponents.hpp"
#include "game/world/GameExtensions.hpp"
#include "game/world/GameResources.hpp"
#include "platform/scene/GameObject.hpp"

namespace Ecs::Combat {

namespace {

World& Require(World* world, const char* what) {
    if (world == nullptr) throw std::logic_error(std::string("No ") + what + " world");
    return *world;
}

constexpr std::initializer_list<const char*> InstrumentNames = {"None", "Axe", "Pickaxe", "Shovel", "Sword", "Bow"};

}  // namespace

Entity CreateCombatRequest(World& combat, World& game, Entity shooter, const ProjectileId& id, EntityReference target) {
    // The pose is read now and stored by value, so the shot starts where the shooter stood at this
    // moment. A shooter at (2, 0, 3) gives the point (2, 1, 3).
    const Platform::Vector3 position = game.Get<Game::Position>(shooter).Vector + Platform::Vector3::Up();
    const Platform::Vector3 normal = game.Get<Game::Angle>(shooter).ToQuaternion() * Platform::Vector3::Forward();
    return combat.Create(id, ECombatEffectType::Projectile, Parent(game.Reference(shooter)), Game::Position(position),
                         Game::Normal(normal), Target(target));
}

void CreateArrow::Execute(Entity) {
    World& game = Require(Game::GameContext::Static(), "game");
    const Entity player = Game::GameExtensions::GetPlayer(game);
    if (player == Entity::Null) return;
    EntityReference enemy;
    if (!Game::GameResources::EnemiesCache().TryGetNearest(enemy)) return;
    CreateCombatRequest(Require(CombatContext::Static(), "combat"), game, player, ProjectileId("Projectile.Arrow"),
                        enemy);
}

void CreateProjectile::Execute(Entity brain) {
    const EntityReference target = Fsm::FsmExtensions::GetVariable<EntityReference>(brain, _target);
    // The blackboard can still hold a target that has died since it was chosen; no request is made
    // for it.
    if (!target.IsAlive()) return;
    const Entity owner = Fsm::OwnerOf(brain);
    World& game = ArchExtensions::GetWorld(owner);
    const std::string id = Fsm::FsmExtensions::GetVariable<std::string>(brain, _projectileId);
    CreateCombatRequest(Require(CombatContext::Static(), "combat"), game, owner, ProjectileId(id), target);
}

void CreateProjectile::VisitFields(Fsm::FieldVisitor& fields) {
    fields.Reference<EntityReference>("target", _target);
    fields.Reference<std::string>("projectileId", _projectileId);
}

int SetWeaponInHand::GetItemIndex(Entity, int itemIndex) const {
    // An index of zero or more is used as authored; only a negative one goes on to the grade
    // lookup.
    if (itemIndex >= 0) return itemIndex;
    const double grade = CombatDependencies::RequireCharacteristics().GetTool(_type, Game::ECharacteristic::Grade);
    // Converting NaN or a value beyond the int range to int is undefined in C++, so such grades
    // become 0 before the cast. A grade of 3.9 passes and is cut to 3.
    if (!std::isfinite(grade) || std::abs(grade) > 2147483647.0) return 0;
    return static_cast<int>(std::trunc(grade));
}

void SetWeaponInHand::Execute(Entity brain) {
    const Entity owner = Fsm::OwnerOf(brain);
    World& game = ArchExtensions::GetWorld(owner);
    Game::AArchBehaviour& behaviour = Game::GameResources::GetArchBehaviour(game, owner);
    auto* weapons = behaviour.GetGameObject().GetComponentInChildren<Game::PlayerWeaponsBehaviour>(true);
    if (weapons == nullptr) return;
    // GetItemIndex ignores the agent it is given, so a negative index shows the grade of the
    // player's tool even when another entity owns the machine.
    weapons->Set(_type, GetItemIndex(owner, _itemIndex));
}

void SetWeaponInHand::VisitFields(Fsm::FieldVisitor& fields) {
    fields.Choice("type", InstrumentNames, _type);
    fields.Int("itemIndex", _itemIndex, 1);
}

void RegisterCombatNodes(Fsm::NodeTypeRegistry& registry) {
    registry.Register<CreateArrow>("CreateArrow");
    registry.Register<CreateProjectile>("CreateProjectile");
    registry.Register<SetWeaponInHand>("SetWeaponInHand");
}

}  // namespace Ecs::Combat
