#pragma once
// Buttons that quests put into the world. A quest keeps a `QuestButton` record in its brain's
// blackboard (made from the graph's start value on first read), sets it with `SetQuestButtonVariable`
// and ties a world entity to itself with `LinkQuestButton`. The two drawers show the record on that
// entity's world button and tell the quest what happened through triggers: on screen, pressed, bought,
// tried to buy. `CustomButtonDrawer` takes the variable and trigger names from the entity's
// `CustomButton`; `QuestButtonDrawer` uses the fixed ones. Main thread only.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "audio/SoundContext.hpp"
#include "foundation/localization/LocalizationId.hpp"
#include "foundation/localization/LocalizationProvider.hpp"
#include "fsm/Blackboard.hpp"
#include "fsm/FsmContext.hpp"
#include "fsm/Graph.hpp"
#include "fsm/GraphDocument.hpp"
#include "game/world/InventoryContainer.hpp"
#include "game/world/QuestData.hpp"
#include "ui/hud/StructureButtons.hpp"

namespace Ui::HudWindow {

struct QuestButton {
    Tolvar::Localization::LocalizationId Label{};
    bool IsVisible = false;
    bool HasPrice = false;
    bool CanBeBought = false;
    std::vector<Ecs::Game::Price> Price;

    // An own copy, prices included, so two quests never write into each other's prices.
    std::shared_ptr<QuestButton> Clone() const { return std::make_shared<QuestButton>(*this); }
    // "QuestButton[<label> Visible Price:List<Price>]", "Hidden" and "Free" for the other cases.
    std::string ToString() const;
};

using QuestButtonPtr = std::shared_ptr<QuestButton>;

// The value type of a graph variable holding a quest button record.
class QuestButtonBlackboardVariableValue final : public Ecs::Fsm::ABlackboardVariableValue<QuestButtonPtr> {
public:
    QuestButtonBlackboardVariableValue() = default;
    explicit QuestButtonBlackboardVariableValue(QuestButton startValue) : _startValue(std::move(startValue)) {}

    // The brain's own record; the first read stores a copy of the start value.
    QuestButtonPtr Get(Ecs::Entity brain, const std::string& variableName) override;
    void Set(Ecs::Entity brain, const std::string& variableName, const QuestButtonPtr& value) override;
    std::string ToString(Ecs::Entity brain, const std::string& variableName) override;
    // Fields: "label" (dotted key), "isVisible", "hasPrice", "canBeBought", "priceCount" and per price i
    // "priceId<i>" (dotted item id) and "priceQuantity<i>".
    void VisitFields(Ecs::Fsm::FieldVisitor& fields) override;

    const QuestButton& StartValue() const { return _startValue; }

private:
    QuestButton _startValue;
};

class SetQuestButtonVariable final : public Ecs::Fsm::IFsmAction {
public:
    void Execute(Ecs::Entity brain) override;
    void VisitFields(Ecs::Fsm::FieldVisitor& fields) override;

    Ecs::Fsm::BlackboardReference Value;
    Ecs::Fsm::BlackboardReference LocalizationId;
    Ecs::Fsm::BlackboardReference IsVisible;
    Ecs::Fsm::BlackboardReference HasPrice;
    bool _setPrice = false;
    std::vector<Ecs::Fsm::BlackboardReference> PriceItemId;
    std::vector<Ecs::Fsm::BlackboardReference> PriceQuantity;
};

class LinkQuestButton final : public Ecs::Fsm::IFsmAction {
public:
    void Execute(Ecs::Entity brain) override;
    void VisitFields(Ecs::Fsm::FieldVisitor& fields) override;

    Ecs::Fsm::BlackboardReference Target;
};

// The common work of both quest drawers; the names come from the concrete drawer.
class AQuestButtonDrawer : public IStructureButtonDrawer {
public:
    AQuestButtonDrawer(std::shared_ptr<const Tolvar::Localization::ILocalization> localization,
                       std::shared_ptr<Ecs::Sounds::SoundContext> sound, std::shared_ptr<Ecs::Fsm::FsmContext> fsm,
                       std::shared_ptr<Ecs::Game::InventoryShop> shop, Ecs::World& game);

    bool Filter(Ecs::Entity entity) override;
    void Redraw(Ecs::Entity entity, ButtonState& state) override;
    void Execute(Ecs::Entity entity, ButtonState& state) override;
    void Pressed(Ecs::Entity entity, ButtonState& state) override;
    void OnPurchase(const Ecs::EntityReference& reference, ButtonState& state, Ecs::Game::EPurchaseState result,
                    Ecs::Game::Bag bag);

    bool ForceRedraw() const { return _forceRedraw; }

protected:
    enum class ETrigger { OnScreen, OnPressed, OnTriedPurchase, OnPurchased };
    virtual const std::string& VariableName(Ecs::Entity entity) const = 0;
    // Empty: no trigger.
    virtual const std::string& TriggerName(Ecs::Entity entity, ETrigger trigger) const = 0;

    Ecs::World& Game() const { return *_game; }

private:
    Ecs::Entity FindBrain(Ecs::Entity entity) const;
    void Fire(Ecs::Entity brain, Ecs::Entity entity, ETrigger trigger) const;

    bool _forceRedraw = false;
    std::shared_ptr<const Tolvar::Localization::ILocalization> _localization;
    std::shared_ptr<Ecs::Sounds::SoundContext> _sound;
    std::shared_ptr<Ecs::Fsm::FsmContext> _fsm;
    std::shared_ptr<Ecs::Game::InventoryShop> _shop;
    Ecs::World* _game;
};

// Entities of a quest.
class QuestButtonDrawer final : public AQuestButtonDrawer {
public:
    using AQuestButtonDrawer::AQuestButtonDrawer;
    bool Accepts(Ecs::Entity entity) override;

protected:
    const std::string& VariableName(Ecs::Entity entity) const override;
    const std::string& TriggerName(Ecs::Entity entity, ETrigger trigger) const override;
};

// Entities of a quest whose button names are authored on their CustomButton.
class CustomButtonDrawer final : public AQuestButtonDrawer {
public:
    using AQuestButtonDrawer::AQuestButtonDrawer;
    bool Accepts(Ecs::Entity entity) override;

protected:
    const std::string& VariableName(Ecs::Entity entity) const override;
    const std::string& TriggerName(Ecs::Entity entity, ETrigger trigger) const override;
};

// Makes the quest-button value type and the two actions readable in graph documents.
void RegisterQuestButtonNodes(Ecs::Fsm::NodeTypeRegistry& registry);

}  // namespace Ui::HudWindow
