/*
 * Carries a quest's button from its state machine into the world and the player's tap back again.
 * Graph actions edit a shared record in the quest brain's blackboard and copy the quest's id onto
 * a world entity; the drawers follow that id from the entity back to the brain and look the record
 * up anew instead of keeping it. A tap either fires a trigger at once or goes through the shop
 * first, and the trigger tells how it ended. A free tap or a purchase also raises a flag that
 * makes the next Execute redraw. A button whose brain cannot be found is forced to hide.
 */
#include "ui/hud/QuestButtons.hpp"

#include <stdexcept>

#include "fsm/FsmExtensions.hpp"
#include "fsm/FsmResources.hpp"
#include "game/world/GameComponents.hpp"
#include "game/world/GameIds.hpp"
#include "game/world/QuestExtensions.hpp"
#include "ui/hud/OverlayCommon.hpp"

namespace Ui::HudWindow {

using namespace Ecs::Game;
using Ecs::Fsm::FsmExtensions;

// ---------------------------------------------------------------- record and value type

std::string QuestButton::ToString() const {
    // The price part is fixed text: neither the items nor their number is printed, so records with
    // different prices read alike.
    return "QuestButton[" + Label.ToString() + " " + (IsVisible ? "Visible" : "Hidden") + " " +
           (HasPrice ? "Price:List<Price>" : "Free") + "]";
}

// Hands out the stored pointer itself, so a change made through it is seen by later readers of the
// same brain. A missing or null entry is replaced by a clone of the start value, stored before it
// is returned; without that store each read would yield a fresh record and edits would be lost.
QuestButtonPtr QuestButtonBlackboardVariableValue::Get(Ecs::Entity brain, const std::string& variableName) {
    Ecs::Fsm::Blackboard& blackboard = Ecs::Fsm::BlackboardOf(brain);
    QuestButtonPtr stored;
    if (blackboard.TryGetObject(variableName, stored) && stored) return stored;
    stored = _startValue.Clone();
    blackboard.Set(variableName, stored);
    return stored;
}

void QuestButtonBlackboardVariableValue::Set(Ecs::Entity brain, const std::string& variableName,
                                             const QuestButtonPtr& value) {
    Ecs::Fsm::BlackboardOf(brain).Set(variableName, value);
}

// Goes through Get, so merely printing a variable that was never read creates and stores its
// record.
std::string QuestButtonBlackboardVariableValue::ToString(Ecs::Entity brain, const std::string& variableName) {
    return Get(brain, variableName)->ToString();
}

void QuestButtonBlackboardVariableValue::VisitFields(Ecs::Fsm::FieldVisitor& fields) {
    std::string label = _startValue.Label.ToString();
    fields.Text("label", label);
    // An empty text gives the default id instead of going through Parse.
    if (fields.Reading())
        _startValue.Label =
            label.empty() ? Tolvar::Localization::LocalizationId{} : Tolvar::Localization::LocalizationId::Parse(label);
    fields.Bool("isVisible", _startValue.IsVisible);
    fields.Bool("hasPrice", _startValue.HasPrice);
    fields.Bool("canBeBought", _startValue.CanBeBought);
    int count = static_cast<int>(_startValue.Price.size());
    fields.Int("priceCount", count);
    // The list takes its size before the loop below, which then visits exactly that many entries:
    // with priceCount 2 it reads priceId0, priceQuantity0, priceId1 and priceQuantity1. The
    // entries are reset first, so no earlier price lingers.
    if (fields.Reading()) {
        if (count < 0 || count > 64) fields.Fail("priceCount must lie in 0..64");
        _startValue.Price.assign(static_cast<std::size_t>(count), {});
    }
    for (std::size_t i = 0; i < _startValue.Price.size(); ++i) {
        const std::string index = std::to_string(i);
        Price& price = _startValue.Price[i];
        std::string id = price.Id.ToString();
        fields.Text(("priceId" + index).c_str(), id);
        if (fields.Reading()) price.Id = ItemId::Parse(id);
        fields.Number(("priceQuantity" + index).c_str(), price.Quantity);
    }
}

// ---------------------------------------------------------------- actions

void SetQuestButtonVariable::Execute(Ecs::Entity brain) {
    // The record is edited in place through its shared pointer. A reference without a value skips
    // its field, so a node can change the visibility alone; CanBeBought is not touched by this
    // action.
    QuestButtonPtr record = FsmExtensions::GetVariable<QuestButtonPtr>(brain, Value);
    if (LocalizationId.HasValue())
        record->Label =
            Tolvar::Localization::LocalizationId::Parse(FsmExtensions::GetVariable<std::string>(brain, LocalizationId));
    if (IsVisible.HasValue()) record->IsVisible = FsmExtensions::GetVariable<bool>(brain, IsVisible);
    if (HasPrice.HasValue()) record->HasPrice = FsmExtensions::GetVariable<bool>(brain, HasPrice);
    if (_setPrice) {
        // Checked before anything changes, so a graph authored short leaves the record as it was.
        if (PriceQuantity.size() < PriceItemId.size())
            throw std::out_of_range("SetQuestButtonVariable has fewer price quantities than price items");
        // The items set the size and spare quantities are ignored: two items with three quantities
        // give two prices. A list that already has the right size is overwritten entry by entry.
        if (record->Price.size() != PriceItemId.size()) record->Price = std::vector<Price>(PriceItemId.size());
        for (std::size_t i = 0; i < PriceItemId.size(); ++i)
            record->Price[i] = {ItemId::Parse(FsmExtensions::GetVariable<std::string>(brain, PriceItemId[i])),
                                FsmExtensions::GetVariable<double>(brain, PriceQuantity[i])};
    }
    FsmExtensions::SetVariable<QuestButtonPtr>(brain, Value, record);
}

void SetQuestButtonVariable::VisitFields(Ecs::Fsm::FieldVisitor& fields) {
    fields.Reference<QuestButtonPtr>("Value", Value);
    fields.Reference<std::string>("LocalizationId", LocalizationId);
    fields.Reference<bool>("IsVisible", IsVisible);
    fields.Reference<bool>("HasPrice", HasPrice);
    fields.Bool("_setPrice", _setPrice);
    fields.References<std::string>("PriceItemId", PriceItemId);
    fields.References<double>("PriceQuantity", PriceQuantity);
}

void LinkQuestButton::Execute(Ecs::Entity brain) {
    const Ecs::Entity target = FsmExtensions::GetVariable<Ecs::Entity>(brain, Target);
    // The target may live in another world than the brain, so its own world is looked up by id.
    Ecs::World* world = Ecs::World::Get(target.WorldId);
    if (world == nullptr || !world->IsAlive(target)) throw std::logic_error("LinkQuestButton: the target is gone");
    // An entity that already has a quest id keeps it, even a different quest's, so a second run
    // changes nothing.
    if (world->Has<QuestId>(target)) return;
    world->Add(target, Ecs::World::Get(brain.WorldId)->Get<QuestId>(brain));
}

void LinkQuestButton::VisitFields(Ecs::Fsm::FieldVisitor& fields) { fields.Reference("Target", Target); }

void RegisterQuestButtonNodes(Ecs::Fsm::NodeTypeRegistry& registry) {
    // Graph documents refer to the types by these names, so a rename here must be matched in the
    // documents.
    registry.Register<QuestButtonBlackboardVariableValue>("QuestButtonBlackboardVariableValue");
    registry.Register<SetQuestButtonVariable>("SetQuestButtonVariable");
    registry.Register<LinkQuestButton>("LinkQuestButton");
}

// ---------------------------------------------------------------- drawers

AQuestButtonDrawer::AQuestButtonDrawer(std::shared_ptr<const Tolvar::Localization::ILocalization> localization,
                                       std::shared_ptr<Ecs::Sounds::SoundContext> sound,
                                       std::shared_ptr<Ecs::Fsm::FsmContext> fsm, std::shared_ptr<InventoryShop> shop,
                                       Ecs::World& game)
    : _localization(std::move(localization)),
      _sound(std::move(sound)),
      _fsm(std::move(fsm)),
      _shop(std::move(shop)),
      _game(&game) {}

// Goes from entity to quest to brain by matching the entity's QuestId against the context's
// brains. An entity without a quest or a drawer without a context gives Null, which callers treat
// like a quest that has ended.
Ecs::Entity AQuestButtonDrawer::FindBrain(Ecs::Entity entity) const {
    const QuestId* quest = _game->TryGet<QuestId>(entity);
    if (quest == nullptr || !_fsm) return Ecs::Entity::Null;
    return QuestExtensions::FindSingleEntityWithQuestId(_fsm->Brains(), *quest);
}

void AQuestButtonDrawer::Fire(Ecs::Entity brain, Ecs::Entity entity, ETrigger trigger) const {
    const std::string& name = TriggerName(entity, trigger);
    if (!name.empty()) Ecs::Fsm::FsmResources::DoTrigger(brain, name);
}

// Fires the on-screen trigger on each call that finds a brain, even for a hidden button.
// Visibility is read after the trigger, so a change made to this same record meanwhile counts in
// the result.
bool AQuestButtonDrawer::Filter(Ecs::Entity entity) {
    const Ecs::Entity brain = FindBrain(entity);
    if (brain == Ecs::Entity::Null) return false;
    const QuestButtonPtr record = FsmExtensions::GetVariable<QuestButtonPtr>(brain, VariableName(entity));
    Fire(brain, entity, ETrigger::OnScreen);
    return record->IsVisible;
}

void AQuestButtonDrawer::Redraw(Ecs::Entity entity, ButtonState& state) {
    // Cleared before the early return, so one request causes one redraw even when the quest has
    // ended.
    _forceRedraw = false;
    const Ecs::Entity brain = FindBrain(entity);
    // The quest ended meanwhile: its button goes for good, as a tap would make it.
    if (brain == Ecs::Entity::Null) {
        state.Timestamp = RealtimeNow();
        state.State = EButtonState::ForceHide;
        return;
    }
    const QuestButtonPtr record = FsmExtensions::GetVariable<QuestButtonPtr>(brain, VariableName(entity));
    if (StructureButtonBehaviour* view = ViewOf(state)) {
        const std::string text = _localization->Get(record->Label);
        view->Clear();
        view->ShowButton(text, state);
        if (record->HasPrice) view->ShowPrice(record->Price);
        view->Complete();
    }
    // Catches a quest that hides its button in answer to a tap: the redraw asked for by the tap
    // finds IsVisible false and sends the button away.
    if (!record->IsVisible) {
        state.Timestamp = RealtimeNow();
        state.State = EButtonState::ForceHide;
    }
}

void AQuestButtonDrawer::Execute(Ecs::Entity entity, ButtonState& state) {
    if (_forceRedraw) Redraw(entity, state);
    if (StructureButtonBehaviour* view = ViewOf(state)) view->Refresh();
}

void AQuestButtonDrawer::Pressed(Ecs::Entity entity, ButtonState& state) {
    if (_sound) _sound->PlayUiClick();
    const Ecs::Entity brain = FindBrain(entity);
    if (brain == Ecs::Entity::Null) {
        state.State = EButtonState::ForceHide;
        return;
    }
    const QuestButtonPtr record = FsmExtensions::GetVariable<QuestButtonPtr>(brain, VariableName(entity));
    // OnPressed is fired only for a free button. With a price the quest hears OnPurchased or
    // OnTriedPurchase instead.
    if (!record->HasPrice) {
        Fire(brain, entity, ETrigger::OnPressed);
        _forceRedraw = true;
        return;
    }
    // Only a priced tap needs the shop, so a drawer built without one can still serve free
    // buttons.
    if (!_shop) throw std::logic_error("A priced quest button needs the inventory shop");
    const auto [result, bag] = _shop->Purchase(record->Price);
    OnPurchase(_game->Reference(entity), state, result, bag);
}

// Settles who owns the bag: it is disposed here on every path but one, where the pop-up takes it
// over. The entity comes as a reference and its brain is looked up again, because either may be
// gone by now; in that case no trigger fires and the button hides.
void AQuestButtonDrawer::OnPurchase(const Ecs::EntityReference& reference, ButtonState& state, EPurchaseState result,
                                    Bag bag) {
    const Ecs::Entity brain = reference.IsAlive() ? FindBrain(reference.Entity) : Ecs::Entity::Null;
    if (brain == Ecs::Entity::Null) {
        bag.Dispose();
        state.State = EButtonState::ForceHide;
        return;
    }
    const QuestButtonPtr record = FsmExtensions::GetVariable<QuestButtonPtr>(brain, VariableName(reference.Entity));
    // CanBeBought decides whether the player gets the pop-up; the quest hears OnTriedPurchase
    // either way, and no redraw is requested.
    if (result == EPurchaseState::NotEnoughCurrency) {
        // The pop-up takes the bag over; otherwise it goes back to its pool here.
        if (record->CanBeBought && _shop)
            _shop->ShowNotEnoughCurrency(bag, false);
        else
            bag.Dispose();
        Fire(brain, reference.Entity, ETrigger::OnTriedPurchase);
        return;
    }
    // Any result other than NotEnoughCurrency counts as bought, so a new EPurchaseState value
    // would fire OnPurchased unless it gets its own branch.
    bag.Dispose();
    Fire(brain, reference.Entity, ETrigger::OnPurchased);
    _forceRedraw = true;
}

namespace {
// The name methods return references, so these strings must outlive the calls; one made inside a
// method would dangle.
const std::string Empty;
const std::string QuestButtonName = "QuestButton";
const std::string OnScreenName = "OnScreen";
const std::string OnPressedName = "OnPressed";
const std::string OnTriedPurchaseName = "OnTriedPurchase";
const std::string OnPurchasedName = "OnPurchased";
}  // namespace

bool QuestButtonDrawer::Accepts(Ecs::Entity entity) { return Game().Has<QuestId>(entity); }

const std::string& QuestButtonDrawer::VariableName(Ecs::Entity) const { return QuestButtonName; }

const std::string& QuestButtonDrawer::TriggerName(Ecs::Entity, ETrigger trigger) const {
    switch (trigger) {
        case ETrigger::OnScreen:
            return OnScreenName;
        case ETrigger::OnPressed:
            return OnPressedName;
        case ETrigger::OnTriedPurchase:
            return OnTriedPurchaseName;
        case ETrigger::OnPurchased:
            return OnPurchasedName;
    }
    // Reached only by a value outside the four triggers; Fire takes an empty name as no trigger.
    return Empty;
}

bool CustomButtonDrawer::Accepts(Ecs::Entity entity) {
    return Game().Has<CustomButton>(entity) && Game().Has<QuestId>(entity);
}

// Relies on the CustomButton that Accepts checked for. The result refers into that component, so
// it is valid only while the component stays in place.
const std::string& CustomButtonDrawer::VariableName(Ecs::Entity entity) const {
    return Game().Get<CustomButton>(entity).Variable;
}

// Leaving a name empty on the component switches that one trigger off, as Fire skips empty names.
const std::string& CustomButtonDrawer::TriggerName(Ecs::Entity entity, ETrigger trigger) const {
    const CustomButton& names = Game().Get<CustomButton>(entity);
    switch (trigger) {
        case ETrigger::OnScreen:
            return names.OnScreen;
        case ETrigger::OnPressed:
            return names.OnPressed;
        case ETrigger::OnTriedPurchase:
            return names.OnTriedPurchase;
        case ETrigger::OnPurchased:
            return names.OnPurchased;
    }
    return Empty;
}

}  // namespace Ui::HudWindow
