// Quest buttons: the record a brain keeps and its own copy of the prices, the two actions, and the
// drawers' triggers on screen, on a tap, after a purchase and after one that fell short.
#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

#include "HudWorldFixture.hpp"
#include "fsm/FsmContext.hpp"
#include "fsm/FsmExtensions.hpp"
#include "fsm/FsmFactory.hpp"
#include "fsm/FsmFeature.hpp"
#include "fsm/FsmResources.hpp"
#include "fsm/GraphDocument.hpp"
#include "game/world/InventorySupport.hpp"
#include "game/world/QuestExtensions.hpp"
#include "inventory/CellsDatabase.hpp"
#include "inventory/CellsFactory.hpp"
#include "inventory/ItemInstanceDatabase.hpp"
#include "inventory/ItemsFactory.hpp"
#include "inventory/StackManipulator.hpp"
#include "ui/hud/QuestButtons.hpp"

namespace HudWorldTest {
namespace {

using namespace Ecs::Fsm;
using Ui::HudWindow::CustomButtonDrawer;
using Ui::HudWindow::QuestButton;
using Ui::HudWindow::QuestButtonBlackboardVariableValue;
using Ui::HudWindow::QuestButtonDrawer;
using Ui::HudWindow::QuestButtonPtr;
using Ui::HudWindow::StructureButtonModel;
using Json = nlohmann::json;

// Runs quest buttons from the quest's state graph to the view and the purchase. A brain keeps a
// button record and is registered under a quest id; a world button with the same id is matched to
// it by the drawers. The model's CameraUpdate has to run before a button has a state to find, a
// view to tap or a state to press. Outcomes are read from the brain's trigger list, the base
// storage and the recorded pop-ups. The clock here returns fixed values, so nothing depends on
// real time.
struct Clock final : Tolvar::ITime {
    float Delta() const override { return 0.1f; }
    float RealtimeSinceStartup() const override { return 0; }
    float RealtimeSinceLoad() const override { return 0; }
    double Timestamp() const override { return 0.0; }
    Platform::DateTime DateTime() const override { return {}; }
    Platform::DateTime GetDayStart(int) const override { return {}; }
};

// An entity variable that names the entity the test put there (the test's game state keeps it).
class EntityValue final : public ABlackboardVariableValue<Ecs::Entity> {
public:
    // A type of its own, because the game state keeps one object per type.
    struct Slot {
        Ecs::Entity Entity = Ecs::Entity::Null;
    };
    // Static, since the variables are created from the graph document and the test holds no
    // instance. Every EntityValue shares this one value, whatever brain or name it is asked for.
    static Ecs::Entity& Value() { return Ecs::Game::GameState::Of<Slot>().Entity; }
    Ecs::Entity Get(Ecs::Entity, const std::string&) override { return Value(); }
    void Set(Ecs::Entity, const std::string&, const Ecs::Entity& value) override { Value() = value; }
    std::string ToString(Ecs::Entity, const std::string&) override { return Value().ToString(); }
};

// Stands in for the pop-up and records what it was asked to show.
class Popups final : public INotEnoughCurrencyPresenter {
public:
    void Open(Bag bag, bool isFromShop) override {
        // The items are copied out first, because the bag is disposed on the next line.
        opened.emplace_back(std::vector<BagItem>(bag.Items().begin(), bag.Items().end()), isFromShop);
        bag.Dispose();
    }
    std::vector<std::pair<std::vector<BagItem>, bool>> opened;
};

class QuestButtonsTest : public HudWorldFixture {
protected:
    QuestButtonsTest() {
        // The graph documents name their variable types as text, so these have to be registered
        // before Brain parses one.
        Ui::HudWindow::RegisterQuestButtonNodes(registry);
        registry.Register<EntityValue>("EntityValue");
        texts.texts = {{"Quest.Intro", "Help"}, {"Quest.Open", "Go"}};
        // The words of the keys, as the localization tables bring them.
        Tolvar::Localization::LocalizationId::Create("Quest", "Intro");
        Tolvar::Localization::LocalizationId::Create("Quest", "Open");
        // This is the storage the shop counts and pays from; it starts with three empty cells.
        GameResources::BaseContainer() = std::make_shared<InventoryContainer>();
        for (int i = 0; i < 3; ++i) GameResources::BaseContainer()->Cells.push_back(cells.Create());
        Platform::GameObject& prefab = Object("Button");
        prefab.AddComponent<Platform::Ui::CanvasGroup>();
        auto& view = prefab.AddComponent<Ui::HudWindow::StructureButtonBehaviour>();
        view._button = Platform::Weak<Platform::Ui::Button>::From(&prefab.AddComponent<Platform::Ui::Button>());
        view._buttonLabel = Platform::Weak<Platform::Ui::Label>::From(&prefab.AddComponent<Platform::Ui::Label>());
        // The template stays inactive; only the copies made by the factory widget are meant to
        // show.
        prefab.SetActive(false);
        constants->StructureButton.Duration = 1.0f;
        // The model shares the drawer objects with the fixture, so a test that calls Pressed or
        // ForceRedraw reaches the same drawer the model uses.
        model = std::make_unique<StructureButtonModel>(
            game, constants, std::vector<std::shared_ptr<Ui::HudWindow::IStructureButtonDrawer>>{custom, quest});
        model->Build(Factory("Hud.StructureButton.Factory", prefab));
        model->OnGameSceneInitialized();
        AddPlayer();
    }
    // A destructor body runs before the members are destroyed, so the brains end while the
    // drawers, the shop and the game world still exist.
    ~QuestButtonsTest() override { fsm->Dispose(); }

    // A quest brain with the record variable `name` whose start value is given, and the variables the
    // actions read.
    Ecs::Entity Brain(const Json& start, const std::string& name = "QuestButton", const char* quest = "Intro") {
        // The first variable is the button record under the chosen name. Key, Shown, Item, Amount
        // and Target are what the actions refer to by name. Target has no start value, because its
        // entity comes from the shared slot.
        const Json variables = Json::array({
            {{"name", name}, {"type", "QuestButtonBlackboardVariableValue"}, {"fields", start}},
            {{"name", "Key"}, {"type", "StringBlackboardVariableValue"}, {"fields", {{"startValue", "Quest.Open"}}}},
            {{"name", "Shown"}, {"type", "BoolBlackboardVariableValue"}, {"fields", {{"startValue", true}}}},
            {{"name", "Item"},
             {"type", "StringBlackboardVariableValue"},
             {"fields", {{"startValue", "Resource.Gold"}}}},
            {{"name", "Amount"}, {"type", "DoubleBlackboardVariableValue"}, {"fields", {{"startValue", 4.0}}}},
            {{"name", "Target"}, {"type", "EntityValue"}},
        });
        // The start node leads to the idle node without conditions. The idle node has no outputs,
        // so no trigger can move the brain on.
        const Json nodes = Json::array({{{"id", 100},
                                         {"name", "Start"},
                                         {"type", "StartNode"},
                                         {"outputs", Json::array({{{"to", 1}, {"conditions", Json::array()}}})}},
                                        {{"id", 1}, {"name", "A"}, {"type", "IdleNode"}, {"outputs", Json::array()}}});
        const std::string document = R"({"format": "vv-fsm-graph", "version": 1, "variables": )" + variables.dump() +
                                     R"(, "nodes": )" + nodes.dump() + "}";
        const Ecs::Entity brain =
            factory->Create(GraphDocument::Parse(document, "quest", registry), Ecs::EntityReference::Null);
        // Registers the brain under its quest id, the link by which a button with the same id
        // belongs to it.
        fsm->Brains().Add(brain, QuestId::Create("Quest", quest));
        return brain;
    }
    // The price is always 3 Wood and 1 Stone, also when hasPrice is false. The flag alone decides
    // whether it is asked for.
    static Json Start(bool visible, bool hasPrice = false, bool canBeBought = false) {
        return {{"label", "Quest.Intro"}, {"isVisible", visible},
                {"hasPrice", hasPrice},   {"canBeBought", canBeBought},
                {"priceCount", 2},        {"priceId0", "Resource.Wood"},
                {"priceQuantity0", 3.0},  {"priceId1", "Resource.Stone"},
                {"priceQuantity1", 1.0}};
    }
    // Has the same default quest as Brain, so the two match when neither names one.
    Ecs::Entity Button(const char* quest = "Intro") {
        return game.Create(Position(Vector3{1, 0, 0}), WorldButton{3}, QuestId::Create("Quest", quest));
    }
    // Returns the brain's own record and not a copy, so a test can change what the button shows.
    QuestButtonPtr Record(Ecs::Entity brain, const std::string& name = "QuestButton") {
        return FsmExtensions::GetVariable<QuestButtonPtr>(brain, name);
    }
    // Returns a copy. To clear the triggers, tests go to GetTransitionTriggers itself.
    std::vector<std::string> Triggers(Ecs::Entity brain) { return FsmResources::GetTransitionTriggers(brain); }
    // Replaces what the cell held, so a repeated call does not add up. Only cells 0 to 2 exist.
    void Put(int cell, const char* word, int quantity) {
        GameResources::BaseContainer()->Cells[static_cast<std::size_t>(cell)]->Set(
            instances.Create(ItemId::Create("Resource", word), quantity));
    }

    NodeTypeRegistry registry = NodeTypeRegistry::WithBuiltIns();
    std::shared_ptr<Clock> clock = std::make_shared<Clock>();
    std::shared_ptr<FsmContext> fsm = std::make_shared<FsmContext>(clock);
    std::shared_ptr<FsmImplementations> implementations = std::make_shared<FsmImplementations>(
        std::vector<std::shared_ptr<IFsmState>>{std::make_shared<IdleState>(), std::make_shared<EndState>()});
    std::shared_ptr<FsmFactory> factory = std::make_shared<FsmFactory>(
        fsm, std::make_shared<FsmBuilder>(fsm), std::make_shared<FsmStateStrategy>(implementations));

    // Only Wood and Stone are known as items here. Gold is used just as an id in a price and is
    // never stored.
    WorldTest::Items items{{ItemId::Create("Resource", "Wood"), ItemId::Create("Resource", "Stone")}};
    Tolvar::Hoardwell::ItemInstanceDatabase instanceRegistry;
    Tolvar::Hoardwell::ItemsFactory instances{instanceRegistry};
    Tolvar::Hoardwell::CellsDatabase cellRegistry;
    Tolvar::Hoardwell::CellsFactory cells{cellRegistry, instances};
    Tolvar::Hoardwell::StackManipulator stacks{items, instances};
    Popups popups;
    // Built from the stacks and the pop-ups, so both are declared before it.
    std::shared_ptr<InventoryShop> shop = std::make_shared<InventoryShop>(stacks, popups);

    Ecs::Quendle::Testing::KeyTexts texts;
    // The empty deleter lets a shared pointer refer to the member above without freeing it. The
    // drawers that receive it are declared later and so are destroyed first.
    std::shared_ptr<const Tolvar::Localization::ILocalization> localization{&texts, [](auto*) {}};
    std::shared_ptr<CustomButtonDrawer> custom =
        std::make_shared<CustomButtonDrawer>(localization, nullptr, fsm, shop, game);
    std::shared_ptr<QuestButtonDrawer> quest =
        std::make_shared<QuestButtonDrawer>(localization, nullptr, fsm, shop, game);
    std::shared_ptr<GameConstants> constants = std::make_shared<GameConstants>();
    // Created in the constructor body, after the duration is set, and destroyed first because it
    // is declared last.
    std::unique_ptr<StructureButtonModel> model;
};

// A copy shares nothing with its source, so one quest's new prices never show on another's button.
TEST_F(QuestButtonsTest, EveryBrainGetsItsOwnRecordWithItsOwnPrices) {
    const Ecs::Entity a = Brain(Start(true, true));
    // Same start values under another quest, so any difference between the records comes from the
    // test itself.
    const Ecs::Entity b = Brain(Start(true, true), "QuestButton", "Open");
    EXPECT_NE(Record(a), Record(b));
    Record(a)->Price[0].Quantity = 99;
    EXPECT_EQ(Record(b)->Price[0].Quantity, 3.0);
    EXPECT_EQ(Record(a), Record(a)) << "the first read is kept";
    EXPECT_EQ(Record(b)->ToString(), "QuestButton[Quest.Intro Visible Price:List<Price>]");
    // ToString has to follow the flags: the price list is still there, but without HasPrice the
    // record reads as Free.
    Record(b)->HasPrice = false;
    Record(b)->IsVisible = false;
    EXPECT_EQ(Record(b)->ToString(), "QuestButton[Quest.Intro Hidden Free]");
}

TEST_F(QuestButtonsTest, SetQuestButtonVariableWritesWhatItsReferencesName) {
    // Starts hidden, without a price but buyable, so the fields the action leaves alone can be
    // told from the ones it writes.
    const Ecs::Entity brain = Brain(Start(false, false, true));
    Ui::HudWindow::SetQuestButtonVariable action;
    action.Value = {EBlackboardReferenceType::Local, "QuestButton"};
    action.LocalizationId = {EBlackboardReferenceType::Local, "Key"};
    action.IsVisible = {EBlackboardReferenceType::Local, "Shown"};
    // Turns on writing of the price list. Ids and quantities are paired by position, so
    // Resource.Gold goes with 4.0 and replaces both starting entries.
    action._setPrice = true;
    action.PriceItemId = {{EBlackboardReferenceType::Local, "Item"}};
    action.PriceQuantity = {{EBlackboardReferenceType::Local, "Amount"}};
    action.Execute(brain);
    const QuestButtonPtr record = Record(brain);
    EXPECT_EQ(record->Label.ToString(), "Quest.Open");
    EXPECT_TRUE(record->IsVisible);
    EXPECT_FALSE(record->HasPrice) << "not named, left as it was";
    EXPECT_TRUE(record->CanBeBought);
    EXPECT_EQ(record->Price, (std::vector<Price>{{ItemId::Create("Resource", "Gold"), 4.0}}));
    // One id is left without a quantity. The action has to fail before it touches the price list
    // in the record.
    action.PriceQuantity.clear();
    EXPECT_THROW(action.Execute(brain), std::out_of_range);
    EXPECT_EQ(record->Price.size(), 1u) << "a short authoring leaves the record as it was";
}

TEST_F(QuestButtonsTest, LinkQuestButtonGivesTheTargetTheQuestUnlessItHasOne) {
    const Ecs::Entity brain = Brain(Start(true));
    Ui::HudWindow::LinkQuestButton link;
    link.Target = {EBlackboardReferenceType::Local, "Target"};
    // Has no quest id yet, so the link may add the brain's.
    const Ecs::Entity free = game.Create(Position{});
    EntityValue::Value() = free;
    link.Execute(brain);
    EXPECT_EQ(game.Get<QuestId>(free), QuestId::Create("Quest", "Intro"));
    // Already belongs to another quest, which the link must keep.
    const Ecs::Entity taken = game.Create(QuestId::Create("Quest", "Open"));
    EntityValue::Value() = taken;
    link.Execute(brain);
    EXPECT_EQ(game.Get<QuestId>(taken), QuestId::Create("Quest", "Open"));
}

TEST_F(QuestButtonsTest, AnInvisibleRecordGivesNoButtonAndSaysOnScreenOnEveryCameraUpdate) {
    const Ecs::Entity brain = Brain(Start(false));
    const Ecs::Entity button = Button();
    model->CameraUpdate(converter);
    // A second update without any change, to show that the trigger is added once per update and
    // not just once.
    model->CameraUpdate(converter);
    EXPECT_EQ(model->Find(button), nullptr);
    EXPECT_EQ(Triggers(brain), (std::vector<std::string>{"OnScreen", "OnScreen"}));
}

TEST_F(QuestButtonsTest, ATapWithoutPriceSaysPressedOnceAndRedrawsAtTheFollowingUpdate) {
    const Ecs::Entity brain = Brain(Start(true));
    const Ecs::Entity button = Button();
    model->CameraUpdate(converter);
    auto& view = *Ui::HudWindow::ViewOf(*model->Find(button));
    EXPECT_EQ(view._buttonLabel.Require().GetText(), "Help");
    // Drops what the first update added, so only the effect of the tap is left to check.
    FsmResources::GetTransitionTriggers(brain).clear();
    // Goes through the button's click event, so the wiring from the view to the drawer is tested
    // too.
    view._button.Require().onClick.Invoke();
    model->CameraUpdate(converter);
    EXPECT_EQ(Triggers(brain), std::vector<std::string>{"OnPressed"});
    // The tap leaves a redraw pending, since the quest may change its record in answer to the
    // trigger.
    EXPECT_TRUE(quest->ForceRedraw());
    // Changes the record without telling the drawer. The pending redraw makes the next update pick
    // up the new label and then clears the flag.
    Record(brain)->Label = Tolvar::Localization::LocalizationId::Parse("Quest.Open");
    model->CameraUpdate(converter);
    EXPECT_EQ(view._buttonLabel.Require().GetText(), "Go");
    EXPECT_FALSE(quest->ForceRedraw());
}

TEST_F(QuestButtonsTest, APurchaseThatFallsShortRemovesNothingAndShowsThePopUpOnlyWhenItMayBeBought) {
    for (bool canBeBought : {false, true}) {
        popups.opened.clear();
        // Each pass uses its own quest, because the brain of the first pass is still alive during
        // the second.
        const Ecs::Entity brain = Brain(Start(true, true, canBeBought), "QuestButton", canBeBought ? "Open" : "Intro");
        const Ecs::Entity button = Button(canBeBought ? "Open" : "Intro");
        // Enough for the 3 Wood but there is no Stone, so the purchase fails on the second entry
        // only.
        Put(0, "Wood", 5);
        model->CameraUpdate(converter);
        FsmResources::GetTransitionTriggers(brain).clear();
        quest->Pressed(button, *model->Find(button));
        EXPECT_EQ(Triggers(brain), std::vector<std::string>{"OnTriedPurchase"});
        // All 5 Wood are still there: nothing may be taken unless the whole price can be paid.
        EXPECT_EQ(shop->Count(ItemId::Create("Resource", "Wood")), 5);
        EXPECT_EQ(popups.opened.size(), canBeBought ? 1u : 0u);
        if (canBeBought) {
            // The pop-up lists only what is lacking, 1 Stone, and not the Wood that is covered.
            EXPECT_EQ(popups.opened[0].first, (std::vector<BagItem>{{ItemId::Create("Resource", "Stone"), 1.0}}));
        }
        // Removes the button and lets the model update without it before the next pass adds
        // another.
        game.Destroy(button);
        model->CameraUpdate(converter);
    }
}

TEST_F(QuestButtonsTest, APurchaseWithEnoughPaysTheWholePriceAndSaysPurchased) {
    const Ecs::Entity brain = Brain(Start(true, true));
    const Ecs::Entity button = Button();
    Put(0, "Wood", 5);
    // Exactly the 1 Stone asked for, which has to be enough.
    Put(1, "Stone", 1);
    model->CameraUpdate(converter);
    FsmResources::GetTransitionTriggers(brain).clear();
    quest->Pressed(button, *model->Find(button));
    EXPECT_EQ(Triggers(brain), std::vector<std::string>{"OnPurchased"});
    // 5 held less a price of 3 leaves 2, and the only Stone is used up.
    EXPECT_EQ(shop->Count(ItemId::Create("Resource", "Wood")), 2);
    EXPECT_EQ(shop->Count(ItemId::Create("Resource", "Stone")), 0);
    EXPECT_TRUE(quest->ForceRedraw());
}

TEST_F(QuestButtonsTest, ACustomButtonUsesItsAuthoredNamesAndSkipsAnEmptyOnScreen) {
    const Ecs::Entity brain = Brain(Start(true), "Gate");
    const Ecs::Entity button = Button();
    // Gate names the record variable, the empty text is the trigger for being on screen, and Knock
    // is the one for a tap.
    game.Add(button, CustomButton{"Gate", "", "Knock", "Short", "Paid"});
    model->CameraUpdate(converter);
    ASSERT_NE(model->Find(button), nullptr);
    // The button is shown, yet an empty name adds no trigger, not even an empty one.
    EXPECT_TRUE(Triggers(brain).empty());
    custom->Pressed(button, *model->Find(button));
    EXPECT_EQ(Triggers(brain), std::vector<std::string>{"Knock"});
}

TEST_F(QuestButtonsTest, ATapAfterTheQuestEndedHidesTheButtonForGood) {
    const Ecs::Entity brain = Brain(Start(true));
    const Ecs::Entity button = Button();
    model->CameraUpdate(converter);
    // The button and its state outlive the brain here, so the tap that follows finds no quest
    // behind its id.
    FsmResources::DestroyBrain(brain);
    fsm->Brains().Destroy(brain);
    auto& state = *model->Find(button);
    quest->Pressed(button, state);
    // The state is set by the tap itself; no further camera update is needed.
    EXPECT_EQ(state.State, Ui::HudWindow::EButtonState::ForceHide);
}

}  // namespace
}  // namespace HudWorldTest
