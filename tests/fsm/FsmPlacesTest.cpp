// Declared variables are read by place once a reference has met its brain's layout, and the tick
// keeps what it found of brains and states: both must give what the lookups by name give, also
// after brains and states come and go.
#include "FsmFixture.hpp"
#include "fsm/FsmExtensions.hpp"

namespace FsmTest {
namespace {

class FsmPlacesTest : public FsmFixture {
protected:
    static Json Float(const std::string& name, double start = 0.0) {
        return {{"name", name}, {"type", "FloatBlackboardVariableValue"}, {"fields", {{"startValue", start}}}};
    }
    // Counts every frame in Count: Timer = Timer + 1.
    std::shared_ptr<ScriptableGraph> Counting() {
        return Graph(
            Json::array({Start(1), Actions(1, "Count", Json::array(), Json::array(),
                                           Json::array({{{"type", "SetFloatValue"},
                                                         {"fields", {{"target", "Timer"}, {"value", "Next"}}}}}))}),
            Json::array({Float("Timer"),
                         {{"name", "Next"},
                          {"type", "SumVariableValue"},
                          {"fields",
                           {{"variables", {"Timer", {{"type", "Constant"}, {"variable", "Constants.Float.1"}}}}}}}}));
    }
    static float Timer(Entity brain) { return FsmExtensions::GetVariable<float>(brain, "Timer"); }
};

TEST_F(FsmPlacesTest, AReferenceReadsEachBrainsOwnVariableWhateverPlaceItsGraphGivesIt) {
    const auto first = Graph(Json::array({Start(1), Node(1, "A", "IdleNode")}), Json::array({Float("X"), Float("Y", 7)}));
    const auto second = Graph(Json::array({Start(1), Node(1, "A", "IdleNode")}), Json::array({Float("Y", 5), Float("X")}));
    const Entity a = Run(first), b = Run(second);
    const BlackboardReference x{EBlackboardReferenceType::Local, "X"};

    FsmExtensions::SetVariable<float>(a, x, 1.0f);
    FsmExtensions::SetVariable<float>(b, x, 2.0f);
    EXPECT_EQ(FsmExtensions::GetVariable<float>(a, x), 1.0f);
    EXPECT_EQ(FsmExtensions::GetVariable<float>(b, x), 2.0f);
    EXPECT_EQ(FsmExtensions::GetVariable<float>(a, "Y"), 7.0f) << "a write by place touches no other variable";
    EXPECT_EQ(FsmExtensions::GetVariable<float>(b, "Y"), 5.0f);

    // The blackboard by name sees what was written by place, and the other way round.
    double stored = 0.0;
    EXPECT_TRUE(FsmResources::GetBlackboard(b).TryGetValue("X", stored));
    EXPECT_EQ(stored, 2.0);
    FsmResources::GetBlackboard(a).Set("X", 9.0f);
    EXPECT_EQ(FsmExtensions::GetVariable<float>(a, x), 9.0f);
    // A name the graph does not declare keeps its own table, and a read through a reference
    // still fails for it as before.
    FsmResources::GetBlackboard(a).Set("Loose", 3.0f);
    EXPECT_TRUE(FsmResources::GetBlackboard(a).TryGetValue("Loose", stored));
    EXPECT_THROW(FsmExtensions::GetVariable<float>(a, BlackboardReference{EBlackboardReferenceType::Local, "Loose"}),
                 Tolvar::Database::KeyNotFoundException);
}

TEST_F(FsmPlacesTest, AGraphOfManyNumbersKeepsEachOneApartWhileTheTickCounts) {
    // More numbers than a blackboard keeps inline: they live in a table of their own.
    const auto many = Counting();
    for (int i = 0; i < 5; ++i)
        many->Variables.push_back(
            {"N" + std::to_string(i), std::make_shared<FloatBlackboardVariableValue>(10.0f * static_cast<float>(i))});
    const Entity brain = Run(many);
    FsmExtensions::SetVariable<float>(brain, BlackboardReference{EBlackboardReferenceType::Local, "N3"}, -1.0f);
    Tick();
    Tick();
    EXPECT_EQ(Timer(brain), 2.0f);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(FsmExtensions::GetVariable<float>(brain, "N" + std::to_string(i)),
                  i == 3 ? -1.0f : 10.0f * static_cast<float>(i))
            << "N" << i;
}

TEST_F(FsmPlacesTest, BrainsOfOneGraphShareItsLayoutUntilItsVariablesChange) {
    const auto graph = Counting();
    const Entity a = Run(graph), b = Run(graph);
    ASSERT_NE(FsmResources::GetBlackboard(a).Layout(), nullptr);
    EXPECT_EQ(FsmResources::GetBlackboard(a).Layout(), FsmResources::GetBlackboard(b).Layout());
    EXPECT_FALSE(FsmResources::GetBlackboard(a).HasNumbers()) << "nothing written yet";

    graph->Variables.push_back({"Extra", std::make_shared<FloatBlackboardVariableValue>(4.0f)});
    const Entity c = Run(graph);
    EXPECT_NE(FsmResources::GetBlackboard(c).Layout(), FsmResources::GetBlackboard(a).Layout());
    EXPECT_EQ(FsmExtensions::GetVariable<float>(c, "Extra"), 4.0f);
    Tick();
    Tick();
    EXPECT_EQ(Timer(a), 2.0f);
    EXPECT_EQ(Timer(c), 2.0f);
    EXPECT_TRUE(FsmResources::GetBlackboard(a).HasNumbers());
}

TEST_F(FsmPlacesTest, TheTickCountsForTheRightBrainWhileBrainsComeAndGo) {
    const auto graph = Counting();
    std::vector<Entity> brains;
    std::vector<int> ticks;
    for (int i = 0; i < 6; ++i) {
        brains.push_back(Run(graph));
        ticks.push_back(0);
    }
    auto tick = [&] {
        Tick();
        for (int& t : ticks)
            if (t >= 0) ++t;
    };
    tick();
    // Some go, new ones take their entity ids; the survivors keep their own counts.
    for (int i : {1, 4}) {
        Context->Brains().Add(brains[static_cast<std::size_t>(i)], Destroyed{});
        ticks[static_cast<std::size_t>(i)] = -1;
    }
    tick();
    for (int i = 0; i < 3; ++i) {
        brains.push_back(Run(graph));
        ticks.push_back(0);
    }
    tick();
    tick();
    for (std::size_t i = 0; i < brains.size(); ++i) {
        if (ticks[i] < 0) continue;  // released (a later brain may have its entity id)
        EXPECT_EQ(Timer(brains[i]), static_cast<float>(ticks[i])) << "brain " << i;
    }
}

}  // namespace
}  // namespace FsmTest
