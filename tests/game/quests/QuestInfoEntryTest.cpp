// The HUD's quest lines: replacement in place with the redraw threshold, the order by word A and line
// number, removal, and the three graph actions.

#include <gtest/gtest.h>

#include "QuestFixture.hpp"
#include "foundation/database/DatabaseErrors.hpp"

namespace QuestTest {
namespace {

using Ecs::Game::EQuestInfoEntryType;
using Ecs::Game::QuestInfoEntry;

// Fixture for the static QuestInfoEntry list. The tests push lines through Update, then read back
// the entries, their order and the Changed flag. List and flag are static rather than per object,
// so the size and index checks count on each test starting with an empty list.
class QuestInfoEntryTest : public QuestFixture {
protected:
    // Builds a line with Label and Demand left at their defaults, so two lines made here for the
    // same quest and number can differ only in value and completion.
    static QuestInfoEntry Line(const QuestId& quest, std::uint16_t id, double value = 0.0, bool complete = false) {
        QuestInfoEntry entry;
        entry.Parent = quest;
        entry.Id = id;
        entry.Type = EQuestInfoEntryType::ValueCondition;
        entry.Value = value;
        entry.Complete = complete;
        return entry;
    }
    QuestId Walk = QuestId::Parse("Quest.Tutorial.Walk");
    QuestId Gather = QuestId::Parse("Quest.Tutorial.Gather");
};

// Quest and line number identify a line: a second Update with the same pair overwrites the entry
// instead of adding one. The new data is stored whether or not Changed is raised.
TEST_F(QuestInfoEntryTest, ReplacingALineRaisesChangedOnlyForAVisibleChange) {
    // Seeds the list with 1.0, the value the first case is measured against. A new line counts as
    // a visible change.
    QuestInfoEntry::Update(Line(Walk, 1, 1.0));
    EXPECT_TRUE(QuestInfoEntry::Changed());
    struct Case {
        double value;
        bool complete;
        bool changed;
    };
    // Each step is measured against the value the step before stored.
    const Case cases[] = {{1.05, false, false}, {1.25, false, true}, {1.35, false, false},
                          {1.45, false, false}, {1.45, true, true},  {2.45, true, true}};
    // From 1.0, the step to 1.05 is too small to redraw, while 1.05 to 1.25 is enough. The two 0.1
    // steps to 1.35 and 1.45 stay quiet, though together they move 0.2 from the last redraw, which
    // shows that quiet updates shift the reference value as well. Flipping the completion at an
    // unchanged 1.45 redraws on its own.
    for (const Case& c : cases) {
        // Changed() gives access to the flag itself. Without lowering it here, a true left by the
        // step before would hide whether this Update raised it.
        QuestInfoEntry::Changed() = false;
        QuestInfoEntry::Update(Line(Walk, 1, c.value, c.complete));
        EXPECT_EQ(QuestInfoEntry::Changed(), c.changed) << c.value << " " << c.complete;
    }
    // Seven updates of one quest and number must leave a single entry. The check is fatal because
    // the next line indexes the list.
    ASSERT_EQ(QuestInfoEntry::Entries().size(), 1u);
    EXPECT_EQ(QuestInfoEntry::Entries()[0].Value, 2.45);

    // A label or demand change alone replaces without a redraw.
    QuestInfoEntry::Changed() = false;
    // Value and completion repeat what is stored, so the demand is the only difference Update can
    // see.
    QuestInfoEntry demand = Line(Walk, 1, 2.45, true);
    demand.Demand = 40;
    QuestInfoEntry::Update(demand);
    EXPECT_FALSE(QuestInfoEntry::Changed());
    EXPECT_EQ(QuestInfoEntry::Entries()[0].Demand, 40);
}

// The two ids differ in their fifth word alone and count as equal for sorting, so the line number
// decides between them. They remain different parents: each line keeps its own quest.
TEST_F(QuestInfoEntryTest, LinesAreOrderedByWordAThenNumberAndWordBIsIgnored) {
    const QuestId five = QuestId::Create("a", "b", "c", "d", "e");
    const QuestId other = QuestId::Create("a", "b", "c", "d", "f");
    // Numbers arrive as 2, 1, 0, 3 with the parents mixed. Were the fifth word part of the order,
    // the lines of one quest would stand together instead of alternating as expected below.
    QuestInfoEntry::Update(Line(five, 2));
    QuestInfoEntry::Update(Line(other, 1));
    QuestInfoEntry::Update(Line(five, 0));
    QuestInfoEntry::Update(Line(other, 3));
    std::vector<std::pair<QuestId, int>> order;
    for (const QuestInfoEntry& e : QuestInfoEntry::Entries()) order.emplace_back(e.Parent, e.Id);
    const std::vector<std::pair<QuestId, int>> expected = {{five, 0}, {other, 1}, {five, 2}, {other, 3}};
    EXPECT_EQ(order, expected);

    // Not alphabetical: the third words are numbers 3 (Walk) and 4 (Gather) of the list.
    QuestInfoEntry::Entries().clear();
    // Gather gets the lower number and is added first, so Walk can only come out on top if the
    // quest word outranks the line number.
    QuestInfoEntry::Update(Line(Gather, 0));
    QuestInfoEntry::Update(Line(Walk, 5));
    EXPECT_EQ(QuestInfoEntry::Entries()[0].Parent, Walk);
}

// Remove has two forms, one for a single line and one for all lines of a quest. Both raise Changed
// only when something was really taken out.
TEST_F(QuestInfoEntryTest, RemovalAndLookup) {
    QuestInfoEntry::Update(Line(Walk, 0));
    QuestInfoEntry::Update(Line(Walk, 1));
    QuestInfoEntry::Update(Line(Gather, 0));
    QuestInfoEntry found;
    EXPECT_TRUE(QuestInfoEntry::TryGet(Walk, 1, found));
    EXPECT_EQ(found.Id, 1);
    EXPECT_FALSE(QuestInfoEntry::TryGet(Walk, 7, found));
    EXPECT_EQ(found.Parent, QuestId{});

    // The three updates above raised the flag, so it has to be lowered before the removal that
    // finds nothing.
    QuestInfoEntry::Changed() = false;
    QuestInfoEntry::Remove(QuestId::Parse("Quest.Elder.Forge"));
    EXPECT_FALSE(QuestInfoEntry::Changed()) << "nothing removed";
    QuestInfoEntry::Remove(Walk, 1);
    EXPECT_TRUE(QuestInfoEntry::Changed());
    QuestInfoEntry::Remove(Walk);
    ASSERT_EQ(QuestInfoEntry::Entries().size(), 1u);
    EXPECT_EQ(QuestInfoEntry::Entries()[0].Parent, Gather);
}

// Runs the create, update and remove actions through a real graph. An action without a parent
// works on the quest of its brain, here Walk, and one with a parent works on the quest that
// variable names, here Gather.
TEST_F(QuestInfoEntryTest, GraphActionsCreateUpdateAndRemoveLines) {
    const Json variables = Json::array({
        Variable("Line", "IntBlackboardVariableValue", {{"startValue", 65537}}),
        Variable("Progress", "DoubleBlackboardVariableValue", {{"startValue", 3.0}}),
        Variable("Target", "DoubleBlackboardVariableValue", {{"startValue", 10.0}}),
        Variable("Other", "StringBlackboardVariableValue", {{"startValue", "Quest.Tutorial.Gather"}}),
        Variable("Done", "BoolBlackboardVariableValue", {{"startValue", true}}),
    });
    // Setup creates both lines as the graph starts. Update sets only the completion, and Remove
    // gives no line number, which makes it drop the lines of the whole quest.
    const Json nodes = Json::array({
        Start(1),
        Actions(1, "Setup", Json::array({OnTrigger(2, "Update"), OnTrigger(3, "Remove"), OnTrigger(4, "Missing")}),
                Json::array({Action("QuestInfoCreateAction", {{"uniqueIndex", "Line"}, {"type", "Header"}}),
                             Action("QuestInfoCreateAction", {{"parent", "Other"},
                                                              {"uniqueIndex", "Line"},
                                                              {"type", "ValueCondition"},
                                                              {"value", "Progress"},
                                                              {"demand", "Target"}})})),
        Actions(2, "Update", Json::array({OnTrigger(3, "Remove")}),
                Json::array({Action("QuestInfoUpdateAction",
                                    {{"parent", "Other"}, {"uniqueIndex", "Line"}, {"complete", "Done"}})})),
        Actions(3, "Remove", Json::array(), Json::array({Action("QuestInfoRemoveAction", {{"parent", "Other"}})})),
        Actions(4, "Missing", Json::array(),
                Json::array({Action("QuestInfoUpdateAction", {{"uniqueIndex", "Line"}, {"parent", "Other"}})})),
    });
    const Entity brain = Factory->Create(Graph(nodes, variables), EntityReference::Null);
    // The brain needs its quest before Run, because the first create action names no parent and
    // takes the quest from the brain.
    Context->Brains().Add(brain, Walk);
    Factory->Run(brain);

    QuestInfoEntry header;
    ASSERT_TRUE(QuestInfoEntry::TryGet(Walk, 1, header)) << "65537 addresses line 1";
    EXPECT_EQ(header.Type, EQuestInfoEntryType::Header);
    EXPECT_EQ(header.Label.ToString(), "Quest.Tutorial.Walk.Name") << "without a label, the quest's name";
    QuestInfoEntry gather;
    ASSERT_TRUE(QuestInfoEntry::TryGet(Gather, 1, gather));
    EXPECT_EQ(gather.Value, 3.0);
    EXPECT_EQ(gather.Demand, 10.0);
    EXPECT_FALSE(gather.Complete);

    // Lowered after the creation, so the check after the tick shows that the update action itself
    // raised it. The completion flips while the value stays 3.0.
    QuestInfoEntry::Changed() = false;
    FsmResources::DoTrigger(brain, "Update");
    Tick();
    ASSERT_TRUE(QuestInfoEntry::TryGet(Gather, 1, gather));
    EXPECT_TRUE(gather.Complete);
    EXPECT_EQ(gather.Value, 3.0) << "unset references keep their fields";
    EXPECT_TRUE(QuestInfoEntry::Changed());

    FsmResources::DoTrigger(brain, "Remove");
    Tick();
    EXPECT_FALSE(QuestInfoEntry::TryGet(Gather, 1, gather));
    EXPECT_TRUE(QuestInfoEntry::TryGet(Walk, 1, header)) << "only the named quest's lines go";
}

// Update on the entry list creates a missing line, but the update action must refuse and throw.
TEST_F(QuestInfoEntryTest, UpdatingALineNeverCreatedFails) {
    QuestInfoEntry::Update(Line(Walk, 0));
    const Json variables = Json::array({Variable("Line", "IntBlackboardVariableValue", {{"startValue", 4}})});
    const Json nodes = Json::array({Start(1), Node(1, "Idle", "IdleNode")});
    const auto graph = Graph(nodes, variables);
    const Entity brain = Factory->Create(graph, EntityReference::Null);
    Context->Brains().Add(brain, Walk);
    // Executed by hand instead of through the graph, so the exception reaches the test directly.
    // The graph only supplies the variable Line, and the unset parent falls back to the brain's
    // quest, as the message shows.
    Ecs::Game::QuestInfoUpdateAction update;
    update.UniqueIndex.Variable = "Line";
    try {
        update.Execute(brain);
        FAIL() << "no line 4";
    } catch (const Tolvar::Database::KeyNotFoundException& e) {
        // Compares the full text with quest and number, so rewording the message means changing
        // this line too.
        EXPECT_STREQ(e.what(), "Can't find QuestInfoEntry in lista with 'Quest.Tutorial.Walk' and '4'.");
    }
}

}  // namespace
}  // namespace QuestTest
