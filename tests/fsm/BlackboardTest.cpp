// Variable values per brain against the graph's start values, the number table's conversions, the
// constants table and the errors of missing or mistyped variables.
#include <cmath>
#include <functional>
#include <limits>

#include <gmock/gmock.h>

#include "FsmFixture.hpp"
#include "foundation/tweeneditor/TweenAnimation.hpp"
#include "fsm/FsmExtensions.hpp"

namespace FsmTest {
namespace {

using ::testing::HasSubstr;
using Ref = BlackboardReference;

// One graph declares six variables of different value types, and each test runs its own brains
// over it, so a value that leaked from a brain into the graph would show up on the next brain.
class BlackboardTest : public FsmFixture {
protected:
    // The first array holds the nodes, the second the variables. A single idle state is enough,
    // because these tests need a brain to hold values but no behaviour.
    std::shared_ptr<ScriptableGraph> Variables = Graph(
        Json::array({Start(1), Node(1, "A", "IdleNode")}),
        Json::array({
            {{"name", "Float"}, {"type", "FloatBlackboardVariableValue"}, {"fields", {{"startValue", 2.5}}}},
            {{"name", "Int"}, {"type", "IntBlackboardVariableValue"}, {"fields", {{"startValue", 4}}}},
            {{"name", "Double"}, {"type", "DoubleBlackboardVariableValue"}, {"fields", {{"startValue", 0.25}}}},
            {{"name", "Bool"}, {"type", "BoolBlackboardVariableValue"}, {"fields", {{"startValue", true}}}},
            {{"name", "Vector"}, {"type", "VectorBlackboardVariableValue"}, {"fields", {{"startValue", {1, 2, 3}}}}},
            {{"name", "Text"}, {"type", "StringBlackboardVariableValue"}, {"fields", {{"startValue", "idle"}}}},
        }));
    // Asks the variable's value object, which belongs to the graph, for the text it has on this
    // brain. One helper therefore serves all six types.
    std::string Text(Entity brain, const std::string& name) {
        return FsmResources::GetVariables(brain).at(name).Value->ToString(brain, name);
    }
};

TEST_F(BlackboardTest, EachBrainReadsTheStartValueUntilItWritesItsOwn) {
    // Write is a std::function because each row calls another instantiation of SetVariable. Start
    // and Written are ToString texts, so fractional types show two decimals: 7.0f reads "7.00" and
    // 1e3 reads "1000.00".
    struct Case {
        const char* Name;
        std::function<void(Entity)> Write;
        const char* Start;
        const char* Written;
    };
    const Case cases[] = {
        {"Float", [](Entity b) { FsmExtensions::SetVariable<float>(b, "Float", 7.0f); }, "2.50", "7.00"},
        {"Int", [](Entity b) { FsmExtensions::SetVariable<int>(b, "Int", -12); }, "4", "-12"},
        {"Double", [](Entity b) { FsmExtensions::SetVariable<double>(b, "Double", 1e3); }, "0.25", "1000.00"},
        {"Bool", [](Entity b) { FsmExtensions::SetVariable<bool>(b, "Bool", false); }, "True", "False"},
        {"Vector",
         [](Entity b) {
             FsmExtensions::SetVariable<Platform::Vector3>(b, "Vector", {0, 0.5f, -1});
         },
         "(1.00, 2.00, 3.00)", "(0.00, 0.50, -1.00)"},
        {"Text", [](Entity b) { FsmExtensions::SetVariable<std::string>(b, "Text", "busy"); }, "idle", "busy"},
    };
    const Entity writer = Run(Variables);
    const Entity other = Run(Variables);
    // The other brain is read after the write, which would expose a write that landed in the
    // shared start value instead of the writer's own table.
    for (const Case& c : cases) {
        EXPECT_EQ(Text(writer, c.Name), c.Start) << c.Name;
        c.Write(writer);
        EXPECT_EQ(Text(writer, c.Name), c.Written) << c.Name;
        EXPECT_EQ(Text(other, c.Name), c.Start) << c.Name << " on the other brain";
    }
    // By now this brain has been read six times but never written, so reading a start value must
    // not create a table either.
    EXPECT_FALSE(FsmResources::GetBlackboard(other).HasNumbers()) << "tables are made on the first write";
}

TEST_F(BlackboardTest, BoolsAreStoredAsPlusOrMinusOneAndReadAsAboveZero) {
    const Entity brain = Run(Variables);
    FsmExtensions::SetVariable<bool>(brain, "Bool", false);
    double stored = 0;
    // Looks below the bool variable at the raw number in the table, where false is -1 and not 0.
    ASSERT_TRUE(FsmResources::GetBlackboard(brain).TryGetValue("Bool", stored));
    EXPECT_EQ(stored, -1.0);
    FsmExtensions::SetVariable<bool>(brain, "Bool", true);
    FsmResources::GetBlackboard(brain).TryGetValue("Bool", stored);
    EXPECT_EQ(stored, 1.0);
    // Raw numbers are written past the bool variable to probe the limit: 0.0 and -0.5 read as
    // false, 0.001 as true.
    for (double number : {0.0, -0.5, 0.001}) {
        FsmResources::GetBlackboard(brain).Set<double>("Bool", number);
        EXPECT_EQ(FsmExtensions::GetVariable<bool>(brain, "Bool"), number > 0) << number;
    }
}

TEST_F(BlackboardTest, IntsReadTheStoredNumberTruncatedTowardZeroAndSaturated) {
    // Rows are raw doubles and the int read back. -3.9 gives -3, which rules out rounding down to
    // -4. The 1e12 rows lie outside int, where a plain C++ cast would be undefined, so the read
    // has to clamp first, and NaN needs its own answer, 0.
    const struct {
        double Stored;
        int Read;
    } cases[] = {
        {3.9, 3},
        {-3.9, -3},
        {-0.2, 0},
        {1e12, std::numeric_limits<int>::max()},
        {-1e12, std::numeric_limits<int>::min()},
        {std::nan(""), 0},
    };
    const Entity brain = Run(Variables);
    for (const auto& c : cases) {
        FsmResources::GetBlackboard(brain).Set<double>("Int", c.Stored);
        EXPECT_EQ(FsmExtensions::GetVariable<int>(brain, "Int"), c.Read) << c.Stored;
    }
}

TEST_F(BlackboardTest, ConstantsGiveTheSameValueOnEveryBrainAndCannotBeWritten) {
    const auto& constants = BlackboardConstants::Values();
    // Pins the size of the table, so adding or removing a constant means changing this number too.
    EXPECT_EQ(constants.size(), 46u);
    const Entity brain = Run(Variables);
    // This graph declares no variables at all, which shows that constants are found without any
    // declaration in the graph.
    const Entity bare = Run(Graph(Json::array({Start(1), Node(1, "A", "IdleNode")})));
    auto constant = [](const char* key) { return Ref{EBlackboardReferenceType::Constant, key}; };
    for (Entity b : {brain, bare}) {
        EXPECT_TRUE(FsmExtensions::GetVariable<bool>(b, constant("Constants.True")));
        EXPECT_FALSE(FsmExtensions::GetVariable<bool>(b, constant("Constants.False")));
        EXPECT_EQ(FsmExtensions::GetVariable<float>(b, constant("Constants.Float.0.125")), 0.125f);
        EXPECT_EQ(FsmExtensions::GetVariable<float>(b, constant("Constants.Float.10")), 10.0f);
        EXPECT_EQ(FsmExtensions::GetVariable<int>(b, constant("Constants.Int.0")), 0);
        EXPECT_EQ(FsmExtensions::GetVariable<int>(b, constant("Constants.Int.7")), 7);
        EXPECT_EQ(FsmExtensions::GetVariable<double>(b, constant("Constants.Double.0.75")), 0.75);
        EXPECT_EQ(FsmExtensions::GetVariable<double>(b, constant("Constants.Double.1000")), 1000.0);
        EXPECT_EQ(FsmExtensions::GetVariable<double>(b, constant("Constants.Double.10000")), 10000.0);
    }
    // The key is well formed but 11 is not in the table: constants are looked up by their whole
    // key, not parsed from the number in it.
    EXPECT_THROW(FsmExtensions::GetVariable<double>(brain, constant("Constants.Double.11")),
                 Tolvar::Database::KeyNotFoundException);
    // Types have to match exactly. The float constant is not converted to int, although its value
    // 1 would fit.
    EXPECT_THROW(FsmExtensions::GetVariable<int>(brain, constant("Constants.Float.1")), VariableTypeException);
    // Writes go through declared variables only, and a constant itself refuses them.
    EXPECT_THROW(FsmExtensions::SetVariable<double>(brain, constant("Constants.Double.1000"), 5.0),
                 Tolvar::Database::KeyNotFoundException);
    try {
        FsmExtensions::Constant("Constants.Int.1").ToString(brain, "");
        // The cast to a reference throws std::bad_cast if the constant has another type. That is
        // no std::logic_error, so it would pass the catch below and fail the test instead of being
        // taken for the refused write.
        dynamic_cast<IntBlackboardConstant&>(FsmExtensions::Constant("Constants.Int.1")).Set(brain, "", 2);
        ADD_FAILURE() << "a constant was written";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "Can't set constant value");
    }
}

TEST_F(BlackboardTest, MissingAndMistypedVariablesFailWithTheirMessages) {
    // None of the four variables has a start value; "A" then reads as 0.0f further down.
    auto graph = Graph(Json::array({Start(1), Node(1, "A", "IdleNode")}),
                       Json::array({
                           {{"name", "A"}, {"type", "FloatBlackboardVariableValue"}},
                           {{"name", "B"}, {"type", "FloatBlackboardVariableValue"}},
                           {{"name", "C"}, {"type", "IntBlackboardVariableValue"}},
                           {{"name", "D"}, {"type", "StringBlackboardVariableValue"}},
                       }));
    const Entity brain = Run(graph);
    const Ref missing{EBlackboardReferenceType::Global, "Nope"};
    try {
        FsmExtensions::GetVariable<float>(brain, missing);
        ADD_FAILURE();
    } catch (const Tolvar::Database::KeyNotFoundException& e) {
        EXPECT_STREQ(e.what(), "Can't find variable with name 'Nope'! 4");
    }
    try {
        // The lookup by plain name has its own message, without the number that ends the message
        // of the lookup by reference.
        FsmExtensions::GetVariable<float>(brain, std::string("Nope"));
        ADD_FAILURE();
    } catch (const Tolvar::Database::KeyNotFoundException& e) {
        EXPECT_STREQ(e.what(), "Can't find variable with name 'Nope'!");
    }
    // A missing name gives the fallback here, where GetVariable with the same reference throws.
    EXPECT_EQ(FsmExtensions::GetVariableOrDefault<float>(brain, missing, 9.5f), 9.5f);
    // "A" is a declared variable while the reference says Constant. The result is the variable's 0
    // and not the fallback 9.5, so the name alone decided.
    EXPECT_EQ(FsmExtensions::GetVariableOrDefault<float>(brain, Ref{EBlackboardReferenceType::Constant, "A"}, 9.5f),
              0.0f)
        << "the default form ignores the reference type";
    EXPECT_FALSE(FsmExtensions::HasVariable(brain, missing));
    EXPECT_TRUE(FsmExtensions::HasVariable(brain, Ref{EBlackboardReferenceType::Constant, "C"}));
    EXPECT_THROW(FsmExtensions::SetVariable<float>(brain, missing, 1.0f), Tolvar::Database::KeyNotFoundException);
    // A variable that exists with another type raises a different exception from a missing one, on
    // reads as on writes.
    EXPECT_THROW(FsmExtensions::GetVariable<int>(brain, std::string("A")), VariableTypeException);
    EXPECT_THROW(FsmExtensions::SetVariable<std::string>(brain, std::string("C"), "x"), VariableTypeException);
}

TEST_F(BlackboardTest, TheGenericSetPicksATableByTheValuesType) {
    Blackboard board;
    board.Set<Platform::Vector2>("Where", {1, 2});
    Platform::Vector3 where;
    ASSERT_TRUE(board.TryGetValue("Where", where));
    // The Vector2 went to the table of three-part vectors, with z filled in as 0.
    EXPECT_EQ(where, (Platform::Vector3{1, 2, 0}));
    EXPECT_FALSE(board.HasNumbers());

    // An int given to the generic form is boxed, so only the object lookup finds it.
    board.Set<int>("Count", 5);
    int count = -1;
    EXPECT_FALSE(board.TryGetValue("Count", count));
    ASSERT_TRUE(board.TryGetObject<int>("Count", count));
    EXPECT_EQ(count, 5);
    float wrong = 0;
    // Asking for the wrong type throws instead of returning false, so a caller has to know the
    // type that was stored.
    EXPECT_THROW(board.TryGetObject<float>("Count", wrong), std::bad_any_cast);

    // Without a template argument C++ prefers the plain int overload to the template. The spelling
    // of the call thus decides where the value goes: Set<int> boxes it, Set stores a number.
    board.Set("Count", 5);  // the int form is a number
    EXPECT_TRUE(board.TryGetValue("Count", count));

    const int* nothing = nullptr;
    EXPECT_THROW(board.Set("Null", nothing), Tolvar::TweenEditor::NotImplementedException);
    // Starts with other text to show that a failed lookup empties the output rather than leaving
    // it as it was.
    std::string text = "stale";
    EXPECT_FALSE(board.TryGetValue("Missing", text));
    EXPECT_EQ(text, "");
}

TEST_F(BlackboardTest, StorageValuesArePerEntityAndName) {
    // Entities() gives one store for all brains, so the entity has to be part of the key along
    // with the name.
    auto& storage = BlackboardStorage<>::Entities();
    const Entity a = Run(Variables), b = Run(Variables);
    const EntityReference found = Context->Brains().Reference(b);
    storage.Set(a, "Target", found);
    storage.Set(a, Ref{EBlackboardReferenceType::Local, "Target"}, found);
    EXPECT_EQ(storage.Get(a, "Target"), found);
    EntityReference out;
    EXPECT_FALSE(storage.TryGet(b, "Target", out));
    // Get throws for a missing value where TryGet returns false.
    EXPECT_THROW(storage.Get(b, "Target"), Tolvar::Database::KeyNotFoundException);
    storage.Clear(a);
    EXPECT_FALSE(storage.TryGet(a, "Target", out));
}

}  // namespace
}  // namespace FsmTest
