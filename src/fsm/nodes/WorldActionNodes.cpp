/*
 * Graph actions that reach outside the graph: most read their inputs from the brain's blackboard,
 * find an entity or a service, and write a component or call that service. Entities passed as
 * variables are written in their own world, while the player, the revive points and the structures
 * are looked up in the running game world, whose absence throws. The two actions that hand out
 * items first ask TakeGiving, which notes on a quest brain's blackboard what was already given.
 * VisitFields ties each field to a name and a type, and Execute must read a reference as that same
 * type.
 */
#include "fsm/nodes/WorldActionNodes.hpp"

#include <cmath>
#include <limits>

#include "app/ecs/EntityPooledList.hpp"
#include "app/game/GameContext.hpp"
#include "audio/SoundContext.hpp"
#include "foundation/identifier/ItemId.hpp"
#include "foundation/identifier/QuestId.hpp"
#include "foundation/identifier/SoundEventId.hpp"
#include "fsm/nodes/NodeSupport.hpp"
#include "game/player/Mining.hpp"
#include "game/world/GameComponents.hpp"
#include "game/world/GameExtensions.hpp"
#include "game/world/GameIds.hpp"
#include "game/world/GameResources.hpp"
#include "game/world/InventoryContainer.hpp"
#include "game/world/WorldComponents.hpp"
#include "platform/core/Log.hpp"

namespace Ecs::Fsm {

using namespace Nodes;

namespace {
// Throws instead of returning null, so callers use the reference unchecked. The context is asked
// on every call; no action keeps a world between executions.
World& GameWorld() {
    if (!Game::GameContext::Static()) throw Tolvar::Extensions::NullReferenceException("No game world is running");
    return *Game::GameContext::Static();
}

// Toward zero, saturated at the ends of int (NaN gives 0).
std::int32_t WholeUnits(double quantity) {
    // NaN has to leave first: both range tests below are false for it, and casting it to an
    // integer is undefined.
    if (std::isnan(quantity)) return 0;
    const double truncated = std::trunc(quantity);
    // A double holds both int limits exactly, so these tests keep the cast in range: 2.9 gives 2,
    // -2.9 gives -2 and 3e9 gives 2147483647.
    if (truncated >= static_cast<double>(std::numeric_limits<std::int32_t>::max()))
        return std::numeric_limits<std::int32_t>::max();
    if (truncated <= static_cast<double>(std::numeric_limits<std::int32_t>::min()))
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(truncated);
}
}  // namespace

// True means the caller may give. The key is recorded here, before the caller has read its inputs,
// so a caller that then returns early or throws has still used it up. The record is a text of
// keys, each closed by ';', so a key must not contain that character itself.
bool IGivingAction::TakeGiving(Entity brain) const {
    // Without a key, or on a brain that has no QuestId, nothing is remembered and every execution
    // gives.
    if (GivenKey.empty() || !WorldOf(brain).Has<Tolvar::Identifier::QuestId>(brain)) return true;
    Blackboard& board = BlackboardOf(brain);
    std::string given;
    board.TryGetValue(GivenVariable, given);
    const std::string entry = GivenKey + ";";
    // Compares entry by entry, since a plain search would match the end of a longer key: with
    // "12;7;" stored, key "2" is unlike "12;" and "7;" and may be given, although "2;" occurs in
    // the text.
    for (std::size_t at = 0; at < given.size();) {
        const std::size_t end = given.find(';', at);
        if (end == std::string::npos) break;
        // The length takes in the closing ';', so a key that is only the beginning of a stored one
        // does not match either.
        if (given.compare(at, end + 1 - at, entry) == 0) return false;
        at = end + 1;
    }
    board.Set(GivenVariable, given + entry);
    return true;
}

// Without a current sound context this does nothing, and the id is not even parsed.
void PlaySoundAction::Execute(Entity) {
    if (Sounds::SoundContext* sound = Sounds::SoundContext::Current())
        sound->Play(Tolvar::Identifier::SoundEventId::Parse(_soundEventId));
}
void PlaySoundAction::VisitFields(FieldVisitor& fields) { fields.Text("soundEventId", _soundEventId); }

void GiveResourceAction::Execute(Entity brain) {
    // Asked before anything else, so a repeated giving neither reads the variables nor needs the
    // storage to be loaded.
    if (!TakeGiving(brain)) return;
    const Game::ItemId item = Game::ItemId::Parse(FsmExtensions::GetVariable<std::string>(brain, _item));
    const std::int32_t quantity = WholeUnits(FsmExtensions::GetVariable<double>(brain, _quantity));
    const bool toInventory = FsmExtensions::GetVariable<bool>(brain, _toInventory);
    // A fraction below one unit ends here too: 0.9 truncates to 0. This return comes before the
    // services are looked up, so an empty giving cannot fail for lack of them.
    if (quantity <= 0) return;
    Tolvar::Hoardwell::IStackManipulator* stacks = FsmDependencies::StackManipulator();
    if (!stacks) throw Tolvar::Extensions::NullReferenceException("No stack manipulator is published");
    Game::InventoryContainer* container = nullptr;
    if (toInventory) {
        World& game = GameWorld();
        container = &Game::GameResources::GetContainer(game, Game::GameExtensions::GetPlayer(game));
    } else {
        // The base storage can be absent, unlike the player's container, which arrives as a
        // reference; hence the null test on this branch alone.
        container = Game::GameResources::BaseContainer().get();
        if (!container) throw Tolvar::Extensions::NullReferenceException("The base storage is not loaded");
    }
    // What fits is given; the rest is not, and the log says how much.
    const auto result = container->PutAny(*stacks, item, quantity);
    if (result.NotPlaced > 0)
        Platform::Log::Warning("GiveResourceAction: " + std::to_string(result.NotPlaced) + " of " + item.ToString() +
                               " did not fit and were not given");
}
void GiveResourceAction::VisitFields(FieldVisitor& fields) {
    fields.Reference<std::string>("item", _item);
    fields.Reference<double>("quantity", _quantity);
    fields.Reference<bool>("toInventory", _toInventory);
}

void SendBoolSignal::Execute(Entity brain) {
    const Entity target = FsmExtensions::GetVariable<Entity>(brain, Target);
    const bool value = FsmExtensions::GetVariable<bool>(brain, Value);
    // The component is written in the target's own world, which need not be the brain's.
    World& world = WorldOf(target);
    world.Get<Game::SignalData>(target);  // the target must carry the component already
    // The whole component is replaced, so a number left by SendFloatSignal goes back to 0.
    world.Set<Game::SignalData>(target, Game::SignalData{value, 0.0f});
}
void SendBoolSignal::VisitFields(FieldVisitor& fields) {
    fields.Reference<Entity>("target", Target);
    fields.Reference<bool>("value", Value);
}

void SendFloatSignal::Execute(Entity brain) {
    const Entity target = FsmExtensions::GetVariable<Entity>(brain, Target);
    const float value = FsmExtensions::GetVariable<float>(brain, Value);
    World& world = WorldOf(target);
    // Read only so that a target without the component fails here, before the write.
    world.Get<Game::SignalData>(target);
    // The counterpart of SendBoolSignal: the flag is reset to false, so a target holds the last
    // signal of either kind, not one of each.
    world.Set<Game::SignalData>(target, Game::SignalData{false, value});
}
void SendFloatSignal::VisitFields(FieldVisitor& fields) {
    fields.Reference<Entity>("target", Target);
    fields.Reference<float>("value", Value);
}

void SetImmortalityForPlayer::Execute(Entity brain) {
    const bool immortal = FsmExtensions::GetVariable<bool>(brain, IsImmortal);
    World& game = GameWorld();
    const Entity player = Game::GameExtensions::GetPlayer(game);
    // Both directions can be repeated: Replace serves a player who is already immortal, and the
    // removal is skipped when there is nothing to remove.
    if (immortal)
        ArchExtensions::Replace<Game::Immortal>(player, Game::Immortal{});
    else if (game.Has<Game::Immortal>(player))
        game.Remove<Game::Immortal>(player);
}
void SetImmortalityForPlayer::VisitFields(FieldVisitor& fields) { fields.Reference<bool>("isImmortal", IsImmortal); }

void SetRevivePointState::Execute(Entity brain) {
    const std::string tag = FsmExtensions::GetVariable<std::string>(brain, Tag);
    World& game = GameWorld();
    EntityPooledList& points = Game::GameExtensions::GetEntitiesWith<Game::ResourceDisposalPoint>(game);
    PooledListGuard guard(points);
    // The points were gathered into a list beforehand, so giving a point its RevivePoint does not
    // disturb the loop. Points that do not match are written as well, which switches off the
    // earlier choice: with points tagged "a" and "b" and the text "b", "a" gets false and "b" gets
    // true.
    for (const Entity point : points.List()) {
        const Game::Tag* own = game.TryGet<Game::Tag>(point);
        // A point without a Tag gets false whatever the text is.
        ArchExtensions::Replace<Game::RevivePoint>(point, Game::RevivePoint(own != nullptr && own->Value == tag));
    }
}
void SetRevivePointState::VisitFields(FieldVisitor& fields) { fields.Reference<std::string>("tag", Tag); }

void SetStructureCoordinate::Execute(Entity brain) {
    World& game = GameWorld();
    const Game::StructureId id = Game::StructureId::Parse(FsmExtensions::GetVariable<std::string>(brain, TargetString));
    const Entity structure = Game::GameExtensions::GetStructure(game, id);
    const bool visible = FsmExtensions::GetVariable<bool>(brain, IsVisible);
    const std::string point = FsmExtensions::GetVariable<std::string>(brain, Destination);
    Entity target = structure;
    // The coordinate is kept on the view when the structure refers to one, otherwise on the
    // structure itself. The view may belong to another world, so the world is taken from the
    // target afterwards.
    if (const Game::ViewReference* view = game.TryGet<Game::ViewReference>(structure)) target = view->View.Entity;
    World& world = WorldOf(target);
    const Game::StructureCoordinate* current = world.TryGet<Game::StructureCoordinate>(target);
    // A target without the component is not skipped here: it goes on to the Get below and fails
    // there.
    if (!_forceSet && current && current->IsVisible == visible && current->Point == point) return;
    world.Get<Game::StructureCoordinate>(target);  // a write needs the component in place
    world.Set<Game::StructureCoordinate>(target, Game::StructureCoordinate{visible, point});
}
void SetStructureCoordinate::VisitFields(FieldVisitor& fields) {
    fields.Reference<std::string>("targetString", TargetString);
    fields.Reference<bool>("isVisible", IsVisible);
    fields.Reference<std::string>("destination", Destination);
    fields.Bool("forceSet", _forceSet);
}

// Unlike GiveResourceAction, this passes both quantity bounds on as doubles, without truncating
// them; the whole number is made where the drop is rolled.
void SpawnItemAt::Execute(Entity brain) {
    if (!TakeGiving(brain)) return;
    const Platform::Vector3 position = FsmExtensions::GetVariable<Platform::Vector3>(brain, Position);
    const Game::ItemId item = Game::ItemId::Parse(FsmExtensions::GetVariable<std::string>(brain, Item));
    const double minimum = FsmExtensions::GetVariable<double>(brain, MinimumQuantity);
    const double maximum = FsmExtensions::GetVariable<double>(brain, MaximumQuantity);
    Game::MiningHelper* mining = Game::GameDependencies::Mining().get();
    if (!mining) throw Tolvar::Extensions::NullReferenceException("No maker of drops is published");
    const Game::BlockResource drop{item, 1.0f, minimum, maximum};
    // The span points at the local drop, so it is good only for the length of this call.
    mining->CreateItems(std::span<const Game::BlockResource>(&drop, 1), position);
}
void SpawnItemAt::VisitFields(FieldVisitor& fields) {
    fields.Reference<Platform::Vector3>("position", Position);
    fields.Reference<std::string>("item", Item);
    fields.Reference<double>("minimumQuantity", MinimumQuantity);
    fields.Reference<double>("maximumQuantity", MaximumQuantity);
}

void TeleportPlayer::Execute(Entity brain) {
    const Entity target = FsmExtensions::GetVariable<Entity>(brain, Target);
    // The vector is copied out before the player moves, so the teleport cannot change it midway. A
    // target without a Position fails here, with the player still in place.
    const Platform::Vector3 position = WorldOf(target).Get<Game::Position>(target).Vector;
    World& game = GameWorld();
    Game::GameExtensions::TeleportPlayer(game, Game::GameExtensions::GetPlayer(game), position);
}
void TeleportPlayer::VisitFields(FieldVisitor& fields) { fields.Reference<Entity>("target", Target); }

}  // namespace Ecs::Fsm
