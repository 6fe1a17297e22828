/*
 * Supplies graphs with entities, entity references and characteristic values, and tests whether a
 * target is there. The value classes answer Get by looking in the blackboard, the running game
 * world or the published characteristic sheet, so most results are as fresh as the read itself.
 * The game world and the sheet must exist before such a read, or it throws. Values computed from
 * the player refuse Set, while the two reference values kept per brain accept it.
 */
#include "fsm/nodes/EntityNodes.hpp"

#include <fmt/format.h>

#include "app/ecs/EntityPooledList.hpp"
#include "app/game/GameContext.hpp"
#include "fsm/nodes/NodeSupport.hpp"
#include "game/player/PlayerCharacteristics.hpp"
#include "game/world/GameComponents.hpp"
#include "game/world/GameExtensions.hpp"

namespace Ecs::Fsm {

using namespace Nodes;

namespace {
// Looks the world up on each call, so no node keeps a pointer to a world that has since been
// replaced.
World& GameWorld() {
    if (!Game::GameContext::Static()) throw Tolvar::Extensions::NullReferenceException("No game world is running");
    return *Game::GameContext::Static();
}
Game::PlayerCharacteristics& Sheet() {
    Game::PlayerCharacteristics* sheet = FsmDependencies::Characteristics();
    if (!sheet) throw Tolvar::Extensions::NullReferenceException("No characteristic sheet is published");
    return *sheet;
}
}  // namespace

void SetEntityReferenceToAction::Execute(Entity brain) {
    // Copies the reference as it is now; a later change of the source variable does not reach the
    // target.
    FsmExtensions::SetVariable<EntityReference>(brain, _to, FsmExtensions::GetVariable<EntityReference>(brain, _from));
}
void SetEntityReferenceToAction::VisitFields(FieldVisitor& fields) {
    fields.Reference<EntityReference>("from", _from);
    fields.Reference<EntityReference>("to", _to);
}

EntityReference EntityReferenceBlackboardVariableValue::Get(Entity brain, const std::string& variableName) {
    EntityReference value;
    // A variable that was never stored is no error: the caller gets the null reference and can
    // test it with EntityReferenceIsNullCondition.
    return BlackboardOf(brain).TryGetObject(variableName, value) ? value : EntityReference::Null;
}
void EntityReferenceBlackboardVariableValue::Set(Entity brain, const std::string& variableName,
                                                 const EntityReference& value) {
    BlackboardOf(brain).Set(variableName, value);
}
std::string EntityReferenceBlackboardVariableValue::ToString(Entity brain, const std::string& variableName) {
    return Get(brain, variableName).ToString();
}

EntityReference EntityReferenceByPrefabBlackboardVariableValue::Get(Entity brain, const std::string& variableName) {
    World& game = GameWorld();
    EntityPooledList& list = Game::GameExtensions::GetEntitiesWith<Game::Prefab>(game);
    // The guard has to outlive the loop, and as a local it ends on the early return as well as on
    // the last one.
    PooledListGuard guard(list);
    for (const Entity entity : list.List()) {
        // Compares template ids as text and stops at the first match; further entities of the same
        // template are not looked at.
        if (game.Get<Game::Prefab>(entity).Id != _target) continue;
        const EntityReference reference = game.Reference(entity);
        // Reading also writes: the match is stored under the variable's name for this brain before
        // it is returned.
        BlackboardStorage<>::Entities().Set(brain, variableName, reference);
        return reference;
    }
    // Without a match nothing is stored, so an entry left by an earlier search stays in place
    // although the caller gets null.
    return EntityReference::Null;
}
void EntityReferenceByPrefabBlackboardVariableValue::Set(Entity brain, const std::string& variableName,
                                                         const EntityReference& value) {
    // Get does not read this value back: its answer depends on the search for _target alone.
    BlackboardOf(brain).Set(variableName, value);
}
std::string EntityReferenceByPrefabBlackboardVariableValue::ToString(Entity brain, const std::string& variableName) {
    return Get(brain, variableName).ToString();
}
void EntityReferenceByPrefabBlackboardVariableValue::VisitFields(FieldVisitor& fields) {
    fields.Text("target", _target);
}

bool EntityIsNullCondition::CheckCondition(Entity brain, Entity, Entity) {
    // Compares the handle with Null and nothing more; it does not ask whether the entity is still
    // alive.
    return FsmExtensions::GetVariable<Entity>(brain, _target) == Entity::Null;
}
void EntityIsNullCondition::VisitFields(FieldVisitor& fields) { fields.Reference<Entity>("target", _target); }

bool EntityReferenceIsNullCondition::CheckCondition(Entity brain, Entity, Entity) {
    // Wider than a null test: a reference to an entity that has since died counts as null too.
    return !FsmExtensions::GetVariable<EntityReference>(brain, _target).IsAlive();
}
void EntityReferenceIsNullCondition::VisitFields(FieldVisitor& fields) {
    fields.Reference<EntityReference>("target", _target);
}

Entity PlayerEntityVariableValue::Get(Entity, const std::string&) {
    return Game::GameExtensions::GetPlayer(GameWorld());
}
// The player comes from the game world, so a graph can read this variable but a write throws.
void PlayerEntityVariableValue::Set(Entity, const std::string&, const Entity&) { ThrowNotImplemented(); }

EntityReference PlayerEntityReferenceVariableValue::Get(Entity, const std::string&) {
    return Game::GameExtensions::GetPlayerReference(GameWorld());
}
void PlayerEntityReferenceVariableValue::Set(Entity, const std::string&, const EntityReference&) {
    ThrowNotImplemented();
}

float GetCharacterFloatVariableValue::Get(Entity, const std::string&) {
    // The brain and the variable name play no part: each brain reads the same sheet, and the
    // amount is narrowed to float.
    return static_cast<float>(Sheet().Get(Characteristic).Amount);
}
void GetCharacterFloatVariableValue::Set(Entity, const std::string&, const float&) { ThrowNotImplemented(); }
std::string GetCharacterFloatVariableValue::ToString(Entity brain, const std::string& name) {
    // Shows the current value, so it needs a published sheet just as Get does; 7.5 prints as 7.50.
    return fmt::format("{} = {:.2f}", Tolvar::Extensions::EnumToString(Characteristic), Get(brain, name));
}
void GetCharacterFloatVariableValue::VisitFields(FieldVisitor& fields) {
    VisitEnum(fields, "characteristic", Characteristic, Game::ECharacteristic::HealthMaximum);
}

float GetCharacterToolFloatVariableValue::Get(Entity, const std::string&) {
    // Needs two keys, instrument and characteristic, since the same characteristic can be asked
    // for different instruments.
    return Sheet().GetToolFloat(Type, Characteristic);
}
void GetCharacterToolFloatVariableValue::Set(Entity, const std::string&, const float&) { ThrowNotImplemented(); }
std::string GetCharacterToolFloatVariableValue::ToString(Entity brain, const std::string& name) {
    return fmt::format("{}:{} = {:.2f}", Tolvar::Extensions::EnumToString(Type),
                       Tolvar::Extensions::EnumToString(Characteristic), Get(brain, name));
}
void GetCharacterToolFloatVariableValue::VisitFields(FieldVisitor& fields) {
    VisitEnum(fields, "type", Type, Game::EInstrumentType::None);
    // The last argument repeats the field's initial value in the header; change both together so
    // that they agree.
    VisitEnum(fields, "characteristic", Characteristic, Game::ECharacteristic::Cooldown);
}

}  // namespace Ecs::Fsm
