/*
 * Runs graph actions that drive the animator of the entity owning a brain, plus one that removes a
 * component from a chosen entity. The parameter and trigger actions go from brain to owner to
 * animator through one helper, and read their inputs from blackboard references on each run, so
 * the nodes hold settings and no run state. The strike action hands the owner to a service of the
 * game scope instead. Each VisitFields exposes its node's settings under fixed string keys.
 */
#include "fsm/nodes/AnimatorNodes.hpp"

#include <stdexcept>
#include <string>

#include "app/game/GameContext.hpp"
#include "fsm/GraphDocument.hpp"
#include "fsm/nodes/NodeSupport.hpp"
#include "game/player/CharacterPresentation.hpp"
#include "game/world/GameResources.hpp"
#include "game/world/WorldComponents.hpp"
#include "platform/render/EngineComponents.hpp"
#include "platform/scene/Object.hpp"

namespace Ecs::Fsm {

using namespace Nodes;
using Platform::Render::Animator;

namespace {
// The agent's animator; a handle whose animator is gone fails.
Animator& AnimatorOf(Entity brain) {
    const Entity agent = OwnerOf(brain);
    // The handle is read from the owner, in the owner's world, not from the brain; the slot it
    // names then leads to the animator.
    const Game::AnimatorSlot* slot =
        Game::GameResources::Animators().TryGet(WorldOf(agent).Get<Game::AnimatorHandle>(agent));
    // A handle without a slot and a slot without an animator both become null here, so one check
    // covers both.
    Animator* animator = slot ? slot->Value.Get() : nullptr;
    if (!animator) throw Platform::MissingReferenceError("The animator of " + agent.ToString() + " is missing");
    return *animator;
}
}  // namespace

void SetAnimatorValueAction::Execute(Entity brain) {
    const std::string name = FsmExtensions::GetVariable<std::string>(brain, Name);
    Animator& animator = AnimatorOf(brain);
    // The name has been read by now but the value has not: with an inactive animator the Value
    // reference stays unread.
    if (!animator.IsActiveAndEnabled()) return;
    if (IsBoolOrInt)
        animator.SetBool(name, FsmExtensions::GetVariable<bool>(brain, Value));
    else
        animator.SetInteger(name, FsmExtensions::GetVariable<int>(brain, Value));
}
void SetAnimatorValueAction::VisitFields(FieldVisitor& fields) {
    fields.Reference<std::string>("name", Name);
    // No type is given because IsBoolOrInt decides whether Execute reads this reference as a bool
    // or an int.
    fields.Reference("value", Value);
    fields.Bool("isBoolOrInt", IsBoolOrInt, true);
}

void SetAnimatorBoolValueAction::Execute(Entity brain) {
    Animator& animator = AnimatorOf(brain);
    // Tested before the references are read, so an inactive animator costs no variable lookups.
    if (!animator.IsActiveAndEnabled()) return;
    animator.SetBool(FsmExtensions::GetVariable<std::string>(brain, Name),
                     FsmExtensions::GetVariable<bool>(brain, Value));
}
void SetAnimatorBoolValueAction::VisitFields(FieldVisitor& fields) {
    fields.Reference<std::string>("name", Name);
    fields.Reference<bool>("value", Value);
}

void SetAnimatorIntValueAction::Execute(Entity brain) {
    Animator& animator = AnimatorOf(brain);
    if (!animator.IsActiveAndEnabled()) return;
    animator.SetInteger(FsmExtensions::GetVariable<std::string>(brain, Name),
                        FsmExtensions::GetVariable<int>(brain, Value));
}
void SetAnimatorIntValueAction::VisitFields(FieldVisitor& fields) {
    fields.Reference<std::string>("name", Name);
    fields.Reference<int>("value", Value);
}

void SetAnimatorTriggerAction::Execute(Entity brain) {
    const std::string name = FsmExtensions::GetVariable<std::string>(brain, TriggerName);
    AnimatorOf(brain).SetTrigger(name);
}
void SetAnimatorTriggerAction::VisitFields(FieldVisitor& fields) {
    fields.Reference<std::string>("triggerName", TriggerName);
}

namespace {
// At namespace scope the array behind this list lives as long as the program; a list returned from
// a function would point at a dead array.
constexpr std::initializer_list<const char*> InstrumentNames = {"None", "Axe", "Pickaxe", "Shovel", "Sword", "Bow"};
}

void PlayWeaponAnimationAction::Execute(Entity brain) {
    const Game::CharacterAnimation* animation = Game::GameDependencies::CharacterAnimation().get();
    if (animation == nullptr) throw std::logic_error("No strike animation in the game scope");
    const Entity agent = OwnerOf(brain);
    animation->Play(WorldOf(agent), agent, Type);
}
void PlayWeaponAnimationAction::VisitFields(FieldVisitor& fields) { fields.Choice("type", InstrumentNames, Type); }

void ClearTrigger::Execute(Entity brain) {
    const Entity entity = FsmExtensions::GetVariable<Entity>(brain, _structure);
    World& world = WorldOf(entity);
    // The check makes a second run harmless: an entity without the component is left as it is.
    if (world.Has<Game::TriggerId>(entity)) world.Remove<Game::TriggerId>(entity);
}
void ClearTrigger::VisitFields(FieldVisitor& fields) { fields.Reference<Entity>("structure", _structure); }

}  // namespace Ecs::Fsm
