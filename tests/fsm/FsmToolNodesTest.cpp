// Nodes of tools and resources in hand: instrument and grade of a resource's current block against
// the player's tools, the required-tool message's 8 s guard, and item counts in the bag and storage.
#include <gtest/gtest.h>

#include "FsmFixture.hpp"
#include "app/game/GameContext.hpp"
#include "fsm/nodes/ToolNodes.hpp"
#include "game/player/PlayerCharacteristics.hpp"
#include "game/world/BlockAnimations.hpp"
#include "game/world/GameExtensions.hpp"
#include "game/world/GameResources.hpp"
#include "game/world/InventoryContainer.hpp"
#include "game/world/WorldComponents.hpp"
#include "inventory/CellsDatabase.hpp"
#include "inventory/CellsFactory.hpp"
#include "inventory/ItemInstanceDatabase.hpp"
#include "inventory/ItemsFactory.hpp"
#include "inventory/StackManipulator.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/scene/SceneManager.hpp"

namespace FsmTest {
namespace {

using namespace Ecs::Game;
using Tolvar::Hoardwell::EGrade;

// A reference variable naming the entity the test put there.
class FixedReferenceValue : public ABlackboardVariableValue<EntityReference> {
public:
    // Static so that a test can choose the entity without reaching the instance made from the
    // graph's JSON. It is shared by all instances and tests; the fixture's constructor sets it
    // anew each time.
    static inline EntityReference Value{};
    EntityReference Get(Entity, const std::string&) override { return Value; }
    void Set(Entity, const std::string&, const EntityReference& value) override { Value = value; }
    std::string ToString(Entity, const std::string&) override { return Value.ToString(); }
};

// Holds the words that the block and item ids in these tests are composed of.
struct GameWords final : Tolvar::Identifier::IIdDatabase {
    std::vector<std::string> Words{"None", "Block", "Oak", "Rock", "Resource", "Wood"};
    const std::vector<std::string>& IdParts() const override { return Words; }
};

// Appends the common type suffix, so "Bool" becomes "BoolBlackboardVariableValue". FixedReference
// is registered without that suffix and has to be written out by hand.
Json Var(const std::string& name, const std::string& type, Json start) {
    return {{"name", name}, {"type", type + "BlackboardVariableValue"}, {"fields", {{"startValue", start}}}};
}

class FsmToolNodesTest : public FsmFixture {
protected:
    FsmToolNodesTest() {
        Registry.Register<FixedReferenceValue>("FixedReference");
        // The fixture's services, with a stack manipulator.
        Dependencies.Dispose();
        // Built only after the fixture's own set is disposed. It takes over the same Statistics
        // and Time, so tests still steer the clock through Time->Now.
        toolDependencies = std::make_unique<FsmDependencies>(Statistics, stacks, nullptr, Time);
        GameContext::Static() = &game;
        Block oak;
        oak.Id = Tolvar::Identifier::BlockId::Create("Block", "Oak");
        oak.InstrumentType = EInstrumentType::Axe;
        oak.GradeRequired = EGrade::Rare;
        database->Blocks.push_back(oak);
        // Copied from the oak, then given its own id, instrument and grade; a field added to the
        // oak above carries over to the rock.
        Block rock = oak;
        rock.Id = Tolvar::Identifier::BlockId::Create("Block", "Rock");
        rock.InstrumentType = EInstrumentType::Pickaxe;
        rock.GradeRequired = EGrade::Epic;
        database->Blocks.push_back(rock);
        Tolvar::Hoardwell::Item wood;
        wood.Id = this->wood;
        database->Items.push_back(wood);
        ToolCharacteristics axe;
        // Rare is 3, so this stores 3.9. The fraction makes the tests notice how the grade is
        // converted: truncated it stays rare, rounded it would become 4.
        axe.Set(ECharacteristic::Grade, static_cast<double>(EGrade::Rare) + 0.9);
        sheet->Characteristics.Tools[EInstrumentType::Axe] = axe;
        ToolCharacteristics pickaxe;
        pickaxe.Set(ECharacteristic::Grade, static_cast<double>(EGrade::Rare));
        sheet->Characteristics.Tools[EInstrumentType::Pickaxe] = pickaxe;

        Platform::GameObject& object = scenes.CreateGameObject("Resource");
        auto& animation = object.AddComponent<BlockAnimationBehaviour>();
        // The order matters: Stage(0) selects the oak and Stage(1) the rock by their position in
        // this list.
        for (const char* name : {"Oak", "Rock"}) {
            BlockAnimation stage;
            stage.Block = Tolvar::Identifier::BlockId::Create("Block", name);
            animation.Animations.push_back(stage);
        }
        // The slot refers to the animation weakly; the scene's object, not the slot, keeps the
        // behaviour in existence.
        resource = game.Create(StaticResource{0}, GameResources::BlockAnimations().Add(BlockAnimationSlot{
                                                      Platform::Weak<Platform::Behaviour>::From(&animation)}));
        FixedReferenceValue::Value = game.Reference(resource);

        // The base container is static, so each test replaces it with a fresh one and finds no
        // items put there by an earlier test.
        GameResources::BaseContainer() = std::make_shared<InventoryContainer>();
        for (int i = 0; i < 2; ++i) GameResources::BaseContainer()->Cells.push_back(cells.Create());
        player = game.Create(ControlledByPlayer{}, InventoryContainer::Create(2, 100, cells));
    }
    // The body runs before the members are destroyed, so the player's sheet, which was built on
    // this world, still exists at this point.
    ~FsmToolNodesTest() override { Ecs::World::Destroy(game); }

    // The condition on the start node's output of a graph with a Resource variable and the given ones.
    std::shared_ptr<AFsmTransitionCondition> Condition(const Json& condition, Json variables = Json::array()) {
        variables.push_back({{"name", "Resource"}, {"type", "FixedReference"}});
        auto graph = Graph(Json::array({Node(100, "Start", "StartNode", Json::array({To(1, Json::array({condition}))})),
                                        Node(1, "A", "IdleNode")}),
                           variables);
        brain = Factory->Create(graph, EntityReference::Null);
        return graph->Nodes[0].Outputs[0].Conditions->front();
    }
    bool Check(const Json& condition, Json variables = Json::array()) {
        // The left side of the call is evaluated before its arguments since C++17, so the brain
        // passed here is the one Condition has just created.
        return Condition(condition, std::move(variables))->Check(brain, Entity::Null, Entity::Null);
    }
    void Stage(int index) { game.Get<StaticResource>(resource).CurrentBlock = static_cast<std::int16_t>(index); }

    GameWords words;
    // Declaration order matters from here on: the factories need words, the sheet needs game and
    // database, and the cells need the registries above them.
    Tolvar::Identifier::ItemIdFactory itemIds{words};
    Tolvar::Identifier::BlockIdFactory blockIds{words};
    ItemId wood = ItemId::Create("Resource", "Wood");
    Platform::SceneManager scenes;
    Ecs::World& game = Ecs::World::Create();
    std::shared_ptr<GameDatabase> database = std::make_shared<GameDatabase>();
    std::shared_ptr<PlayerCharacteristics> sheet = std::make_shared<PlayerCharacteristics>(game, *database);
    // Only the database and the player's sheet are supplied; the remaining entries are null.
    GameDependencies published{nullptr, database, sheet, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
    Tolvar::Hoardwell::ItemInstanceDatabase registry;
    Tolvar::Hoardwell::ItemsFactory instances{registry};
    Tolvar::Hoardwell::CellsDatabase cellRegistry;
    Tolvar::Hoardwell::CellsFactory cells{cellRegistry, instances};
    std::shared_ptr<Tolvar::Hoardwell::StackManipulator> stacks =
        std::make_shared<Tolvar::Hoardwell::StackManipulator>(*database, instances);
    std::unique_ptr<FsmDependencies> toolDependencies;
    Entity resource;
    Entity player;
    Entity brain;
};

TEST_F(FsmToolNodesTest, AToolOfTheRequiredGradeWorksTheBlockAndAWeakerOneDoesNot) {
    // True means the fitting tool is lacking, so the results read the opposite way to the test's
    // title.
    const Json noTool = {{"type", "NoRequiredInstrumentCondition"}, {"fields", {{"target", "Resource"}}}};
    Stage(0);  // the oak wants a rare axe; the axe is rare (3.9 truncates to 3)
    EXPECT_FALSE(Check(noTool));
    Stage(1);  // the rock wants an epic pickaxe; the pickaxe is rare
    EXPECT_TRUE(Check(noTool));
}

TEST_F(FsmToolNodesTest, TheInstrumentTypeIsCheckedAloneOrWithTheGrade) {
    auto type = [](const char* instrument, bool grade) {
        return Json{{"type", "CheckRequiredInstrumentTypeCondition"},
                    {"fields", {{"target", "Resource"}, {"instrumentType", instrument}, {"checkGrade", grade}}}};
    };
    // Without checkGrade only the type has to match, so the rare pickaxe is accepted for the rock;
    // with it the same pickaxe fails against the epic requirement. The last row fails on the type
    // already: an axe is not what the rock asks for.
    const struct {
        int Stage;
        Json Condition;
        bool Result;
    } cases[] = {
        {0, type("Axe", false), true},     {0, type("Pickaxe", false), false}, {0, type("Axe", true), true},
        {1, type("Pickaxe", false), true}, {1, type("Pickaxe", true), false},  {1, type("Axe", true), false},
    };
    for (const auto& c : cases) {
        Stage(c.Stage);
        EXPECT_EQ(Check(c.Condition), c.Result) << c.Condition.dump() << " at stage " << c.Stage;
    }
}

TEST_F(FsmToolNodesTest, AResourceWithoutStagesFailsWithTheMissingComponentError) {
    // This entity has a position but neither a current block nor an animation slot, so the lookup
    // has to end in the exception, not in a plain answer.
    FixedReferenceValue::Value = game.Reference(game.Create(Position()));
    EXPECT_THROW(Check({{"type", "NoRequiredInstrumentCondition"}, {"fields", {{"target", "Resource"}}}}),
                 Ecs::MissingComponentException);
}

TEST_F(FsmToolNodesTest, TheRequiredToolMessageIsTriedAtMostOnceInEightSeconds) {
    ShowRequiredInstrumentMessage message;
    message._target.Variable = "Resource";
    // Called only for its side effect: it creates the brain with the "Resource" variable that the
    // message looks up.
    Condition(Json{{"type", "TestCondition"}});
    // Without a localization published the message fails, but only after it took its turn.
    Time->Now = 6.9f;
    EXPECT_NO_THROW(message.Execute(brain)) << "-1 is less than 8 s ago";
    // 11 seconds after the starting stamp of -1 the message takes its turn. The stamp is set
    // before the failure, so 17.9 is only 7.9 seconds later and stays quiet, while 18 is exactly 8
    // later and is tried again.
    Time->Now = 10.0f;
    EXPECT_THROW(message.Execute(brain), std::exception);
    Time->Now = 17.9f;
    EXPECT_NO_THROW(message.Execute(brain));
    Time->Now = 18.0f;
    EXPECT_THROW(message.Execute(brain), std::exception);
    // A new game scene's clock starts again: an earlier scene's later stamp does not hold it back.
    Time->Now = 3.0f;
    EXPECT_THROW(message.Execute(brain), std::exception);
    // The try at 3 replaced the later stamp of 18, so the guard counts from 3 and two seconds are
    // too few.
    Time->Now = 5.0f;
    EXPECT_NO_THROW(message.Execute(brain));
}

TEST_F(FsmToolNodesTest, ItemsAreCountedInTheSourcesWhoseFlagsAreOn) {
    ASSERT_TRUE(stacks->Put(GameResources::GetContainer(game, player).View(), wood, 6));
    ASSERT_TRUE(stacks->Put(GameResources::BaseContainer()->View(), wood, 4));
    // The source fields name boolean variables and are not flags themselves, so "On" and "Off" are
    // declared here alongside the item and the demanded amount.
    const Json variables = Json::array({Var("Item", "String", "Resource.Wood"), Var("On", "Bool", true),
                                        Var("Off", "Bool", false), Var("Ten", "Double", 10.0)});
    auto has = [](Json sources) {
        Json fields = {{"item", "Item"}, {"condition", "GreaterOrEqual"}, {"demand", "Ten"}};
        fields.update(sources);
        return Json{{"type", "HasResourceCondition"}, {"fields", fields}};
    };
    // The bag holds 6 and the base 4. Together they just meet the demand of 10; either one alone
    // falls short.
    EXPECT_TRUE(Check(has({{"fromInventory", "On"}, {"fromBase", "On"}}), variables));
    EXPECT_FALSE(Check(has({{"fromInventory", "On"}}), variables));
    EXPECT_FALSE(Check(has({{"fromInventory", "Off"}, {"fromBase", "On"}}), variables));
    EXPECT_FALSE(Check(has(Json::object()), variables)) << "no source: 0";

    // Uses the brain left by the last Check, whose graph declares "Item" and "On". The bag's flag
    // is not set, so only the 4 in the base are counted.
    CountResourceValue count;
    count._item.Variable = "Item";
    count._fromBase.Variable = "On";
    EXPECT_DOUBLE_EQ(count.Get(brain, "Count"), 4.0);
    EXPECT_EQ(count.ToString(brain, "Count"), "4.00");
    // The count is worked out from the containers, so there is nothing to assign and writing is an
    // error.
    EXPECT_THROW(count.Set(brain, "Count", 1.0), std::logic_error);
}

}  // namespace
}  // namespace FsmTest
