/*
 * Tells graphs whether the player's tools suit a resource and how many of an item are stored. The
 * tool nodes share one path: the target reference leads to the resource's current stage, the stage
 * to a block, and the block's required grade is held against the grade on the player's
 * characteristic sheet. The counting nodes share one function that adds up the inventory and the
 * base storage. A service or block that cannot be found throws and is not taken as a "no".
 */
#include "fsm/nodes/ToolNodes.hpp"

#include <cmath>

#include <fmt/format.h>

#include "app/game/GameContext.hpp"
#include "app/game/GameState.hpp"
#include "foundation/localization/LocalizationId.hpp"
#include "foundation/localization/LocalizationProvider.hpp"
#include "foundation/tweeneditor/TweenAnimation.hpp"
#include "fsm/FsmDependencies.hpp"
#include "fsm/GraphDocument.hpp"
#include "game/player/PlayerCharacteristics.hpp"
#include "game/world/BlockAnimations.hpp"
#include "game/world/GameDatabase.hpp"
#include "game/world/GameExtensions.hpp"
#include "game/world/GameResources.hpp"
#include "game/world/InventoryContainer.hpp"
#include "game/world/WorldComponents.hpp"
#include "inventory/EGrade.hpp"
#include "platform/core/Mathf.hpp"
#include "ui/framework/widgets/QuendleWorld.hpp"

namespace Ecs::Fsm {

namespace {

using Game::EInstrumentType;
using Tolvar::Hoardwell::EGrade;
using Tolvar::Hoardwell::EGradeExtensions;

constexpr std::initializer_list<const char*> Instruments = {"None", "Axe", "Pickaxe", "Shovel", "Sword", "Bow"};
// VisitCondition in the node support code has the same six names in the same order; change both
// lists together to keep condition fields alike across nodes.
constexpr std::initializer_list<const char*> Conditions = {"Equal", "NotEqual",       "Greater",
                                                           "Less",  "GreaterOrEqual", "LessOrEqual"};

// The reference does not share ownership, so use it only while the service stays published. The
// text in what completes the message, as in "No localization is published".
template <class T>
const T& Require(const std::shared_ptr<T>& service, const char* what) {
    if (!service) throw Tolvar::Extensions::NullReferenceException(std::string("No ") + what + " is published");
    return *service;
}

// The block of the resource's current stage.
const Game::Block& CurrentBlock(Entity brain, const BlackboardReference& target) {
    const EntityReference resource = FsmExtensions::GetVariable<EntityReference>(brain, target);
    // The world comes from the id in the resource's own reference, not from the brain, so the two
    // may live in different worlds.
    World* game = World::Get(resource.Entity.WorldId);
    if (game == nullptr) throw MissingComponentException("The resource's world is gone");
    const Game::StaticResource& stage = game->Get<Game::StaticResource>(resource.Entity);
    const Game::BlockAnimationSlot& slot =
        Game::GameResources::BlockAnimations().Get(game->Get<Game::BlockAnimationHandle>(resource.Entity));
    // The cast gives null for an empty slot as well as for a behaviour of another type, so one
    // check covers both.
    auto* animation = dynamic_cast<Game::BlockAnimationBehaviour*>(slot.Value.Get());
    if (animation == nullptr) throw MissingComponentException("The resource's block animation is gone");
    const auto index = static_cast<std::size_t>(stage.CurrentBlock);
    // The sign is tested on the original number, because a negative one turns into a huge index
    // when cast. With 3 animations, stages 0 to 2 pass, while -1 and 3 throw with the stage in the
    // message.
    if (stage.CurrentBlock < 0 || index >= animation->Animations.size())
        throw std::out_of_range(fmt::format("The resource's stage {} is not one of its {}", stage.CurrentBlock,
                                            animation->Animations.size()));
    return Require(Game::GameDependencies::Database(), "game database").GetBlock(animation->Animations[index].Block);
}

// The player's tool grade for the instrument (the tool table's Grade, truncated).
EGrade ToolGrade(EInstrumentType instrument) {
    // Truncating keeps a partly reached grade from counting as the next one: an amount of 2.9
    // gives grade 2.
    const double grade = Require(Game::GameDependencies::Characteristics(), "characteristic sheet")
                             .GetTool(instrument, Game::ECharacteristic::Grade)
                             .Amount;
    return static_cast<EGrade>(Platform::Mathf::SaturateToInt(std::trunc(grade)));
}

bool Accepted(const Game::Block& block) {
    // The block names the instrument to look up, so the grade compared belongs to the kind of tool
    // this block asks for.
    return EGradeExtensions::IsAccept(ToolGrade(block.InstrumentType), block.GradeRequired);
}

bool IsOn(Entity brain, const BlackboardReference& flag) {
    // The reference is tested before it is read, which makes the flag optional: left unset, it
    // counts as off.
    return flag.HasValue() && FsmExtensions::GetVariable<bool>(brain, flag);
}

// With 12 in the inventory and 30 in the base, both flags give 42, the base flag alone 30 and
// neither 0. The item must parse and a stack manipulator must be published even when both flags
// are off.
double Count(Entity brain, const BlackboardReference& item, const BlackboardReference& fromInventory,
             const BlackboardReference& fromBase) {
    const Tolvar::Hoardwell::ItemId id =
        Tolvar::Hoardwell::ItemId::Parse(FsmExtensions::GetVariable<std::string>(brain, item));
    Tolvar::Hoardwell::IStackManipulator* stacks = FsmDependencies::StackManipulator();
    if (stacks == nullptr) throw Tolvar::Extensions::NullReferenceException("No stack manipulator is published");
    double count = 0.0;
    if (IsOn(brain, fromInventory)) {
        World* game = Game::GameContext::Static();
        if (game == nullptr) throw Tolvar::Extensions::NullReferenceException("No game world is published");
        count =
            stacks->Count(Game::GameResources::GetContainer(*game, Game::GameExtensions::GetPlayer(*game)).View(), id);
    }
    if (IsOn(brain, fromBase)) {
        // Asked for only when the base is counted, so graphs that look at the inventory alone work
        // before a base storage exists.
        if (!Game::GameResources::BaseContainer())
            throw Tolvar::Extensions::NullReferenceException("There is no base storage yet");
        count += stacks->Count(Game::GameResources::BaseContainer()->View(), id);
    }
    return count;
}

}  // namespace

bool NoRequiredInstrumentCondition::CheckCondition(Entity brain, Entity, Entity) {
    return !Accepted(CurrentBlock(brain, _target));
}
void NoRequiredInstrumentCondition::VisitFields(FieldVisitor& fields) {
    fields.Reference<EntityReference>("target", _target);
}

bool CheckRequiredInstrumentTypeCondition::CheckCondition(Entity brain, Entity, Entity) {
    const Game::Block& block = CurrentBlock(brain, _target);
    // Another instrument answers at once, without reading the characteristic sheet. The sheet is
    // needed only when the instrument matches and the grade is to be checked.
    if (block.InstrumentType != _instrumentType) return false;
    return !_checkGrade || Accepted(block);
}
void CheckRequiredInstrumentTypeCondition::VisitFields(FieldVisitor& fields) {
    fields.Reference<EntityReference>("target", _target);
    fields.Choice("instrumentType", Instruments, _instrumentType);
    fields.Bool("checkGrade", _checkGrade);
}

namespace {
struct RequiredToolMessage {
    float LastTime = -1.0f;
};
}  // namespace

float& ShowRequiredInstrumentMessage::LastTime() { return Game::GameState::Of<RequiredToolMessage>().LastTime; }

void ShowRequiredInstrumentMessage::Execute(Entity brain) {
    const Tolvar::ITime* time = FsmDependencies::Time();
    if (time == nullptr) throw Tolvar::Extensions::NullReferenceException("No clock is published");
    const float now = time->RealtimeSinceStartup();
    // A stamp ahead of the clock is a previous game scene's, whose clock went further than this one's.
    float& last = LastTime();
    // After a message at 20 s, calls before 28 s return here. With the same stamp, a call at 5 s
    // goes through, because the clock is behind the stamp.
    if (now >= last && now - last < Pause) return;
    // Stamped before the block and the text are looked up, so a try that throws further down also
    // starts the pause.
    last = now;
    const Game::Block& block = CurrentBlock(brain, _target);
    const auto& localization = Require(Game::GameDependencies::Localization(), "localization");
    // One sentence per grade: the article (and in other languages the adjective's form) follows the grade.
    const std::string text = localization.Get(Tolvar::Identifier::LocalizationId::Create(
        "Message", "Required", "Tool", EGradeExtensions::AsString(block.GradeRequired)));
    World* windows = Ecs::Quendle::QuendleContext::Static();
    if (windows == nullptr) throw Tolvar::Extensions::NullReferenceException("No window world is published");
    Ecs::Quendle::QuendleExtensions::ShowMessage(*windows, text);
}
void ShowRequiredInstrumentMessage::VisitFields(FieldVisitor& fields) {
    fields.Reference<EntityReference>("target", _target);
}

double CountResourceValue::Get(Entity brain, const std::string&) {
    return Count(brain, _item, _fromInventory, _fromBase);
}
void CountResourceValue::Set(Entity, const std::string&, const double&) {
    // The count is worked out from the containers on each read, so there is no stored value to
    // write to.
    throw Tolvar::TweenEditor::NotImplementedException("Not possible");
}
std::string CountResourceValue::ToString(Entity brain, const std::string& variableName) {
    return fmt::format("{:.2f}", Get(brain, variableName));
}
void CountResourceValue::VisitFields(FieldVisitor& fields) {
    fields.Reference<std::string>("item", _item);
    fields.Reference<bool>("fromInventory", _fromInventory);
    fields.Reference<bool>("fromBase", _fromBase);
}

bool HasResourceCondition::CheckCondition(Entity brain, Entity, Entity) {
    // Read on each check, so a demand held in a variable can change while the graph runs. A count
    // of 0 from two unset flags is compared like any other.
    const double demand = FsmExtensions::GetVariable<double>(brain, _demand);
    return FsmExtensions::Test(_condition, Count(brain, _item, _fromInventory, _fromBase), demand);
}
void HasResourceCondition::VisitFields(FieldVisitor& fields) {
    fields.Reference<std::string>("item", _item);
    fields.Reference<bool>("fromInventory", _fromInventory);
    fields.Reference<bool>("fromBase", _fromBase);
    fields.Choice("condition", Conditions, _condition);
    fields.Reference<double>("demand", _demand);
}

void RegisterToolNodes(NodeTypeRegistry& r) {
    // The names are written out as literals, so renaming a class leaves its registered name as it
    // was. A new node in this file needs its own line here.
    r.Register<NoRequiredInstrumentCondition>("NoRequiredInstrumentCondition");
    r.Register<CheckRequiredInstrumentTypeCondition>("CheckRequiredInstrumentTypeCondition");
    r.Register<ShowRequiredInstrumentMessage>("ShowRequiredInstrumentMessage");
    r.Register<CountResourceValue>("CountResourceValue");
    r.Register<HasResourceCondition>("HasResourceCondition");
}

}  // namespace Ecs::Fsm
