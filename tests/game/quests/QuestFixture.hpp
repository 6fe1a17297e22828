// A state-machine runtime with the game's identifier factories over a small word list, a quest
// graph's pieces, and the quest nodes registered.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "foundation/localization/LocalizationId.hpp"
#include "fsm/FsmFixture.hpp"
#include "game/quests/QuestInfoEntry.hpp"
#include "game/world/WorldTestSupport.hpp"

namespace QuestTest {

using namespace FsmTest;
using Ecs::Game::QuestId;

inline WorldTest::Words QuestWords() {
    return WorldTest::Words({"None",        "Quest", "Tutorial", "Walk",    "Gather", "Elder",     "Forge", "Boars",
                             "Shaman",      "Name",  "Resource", "Wood",    "Block",  "Delivered", "Start", "End",
                             "Manufacture", "House", "Produced", "Upgrade", "Stone",  "Agent",     "Boar",  "Npc",
                             "a",           "b",     "c",        "d",       "e",      "f",         "g",     "h"});
}

class QuestFixture : public ::testing::Test {
protected:
    QuestFixture();
    ~QuestFixture() override;

    std::shared_ptr<ScriptableGraph> Graph(const Json& nodes, const Json& variables = Json::array(),
                                           const std::string& name = "test") {
        return GraphDocument::Parse(Document(nodes.dump(), variables.dump()), name, Registry);
    }
    void Tick() {
        Time->Now += Time->DeltaValue;
        Feature.Execute();
    }
    std::string StateOf(Entity brain) {
        const Entity state = Context->GetStateWithId(Context->Brains().Get<CurrentState>(brain).Id);
        return Context->States().Get<StateName>(state).Value;
    }

    WorldTest::Words Words = QuestWords();
    WorldTest::Factories Ids{Words};
    Tolvar::Identifier::LocalizationIdFactory LocalizationIds;
    std::shared_ptr<FakeTime> Time = std::make_shared<FakeTime>();
    std::shared_ptr<FsmContext> Context = std::make_shared<FsmContext>(Time);
    std::shared_ptr<Tolvar::Statistics::StatisticsManager> Statistics =
        std::make_shared<Tolvar::Statistics::StatisticsManager>(
            std::make_shared<Tolvar::Statistics::StatisticsEventEventHandler>(),
            std::make_shared<Tolvar::Statistics::StatisticsDictionary>());
    std::vector<std::shared_ptr<IFsmState>> States{std::make_shared<IdleState>(), std::make_shared<EndState>(),
                                                   std::make_shared<ActionsState>()};
    std::shared_ptr<FsmImplementations> Implementations = std::make_shared<FsmImplementations>(States);
    std::shared_ptr<FsmStateStrategy> Strategy = std::make_shared<FsmStateStrategy>(Implementations);
    std::shared_ptr<FsmBuilder> Builder = std::make_shared<FsmBuilder>(Context);
    std::shared_ptr<FsmFactory> Factory = std::make_shared<FsmFactory>(Context, Builder, Strategy);
    FsmFeature Feature{Context, Strategy};
    NodeTypeRegistry Registry = TestRegistry();
};

inline QuestFixture::QuestFixture() {
    Journal().clear();
    Ecs::Game::QuestInfoEntry::Entries().clear();
    Ecs::Game::QuestInfoEntry::Changed = false;
    Registry.Register<Ecs::Game::QuestInfoCreateAction>("QuestInfoCreateAction");
    Registry.Register<Ecs::Game::QuestInfoUpdateAction>("QuestInfoUpdateAction");
    Registry.Register<Ecs::Game::QuestInfoRemoveAction>("QuestInfoRemoveAction");
}

inline QuestFixture::~QuestFixture() {
    Context->Dispose();
    Ecs::Game::QuestInfoEntry::Entries().clear();
    Ecs::Game::QuestInfoEntry::Changed = false;
    Journal().clear();
}

// A value declaration of the graph's variables list.
inline Json Variable(const std::string& name, const std::string& type, Json fields = Json::object()) {
    return {{"name", name}, {"type", type}, {"fields", std::move(fields)}};
}
inline Json Action(const std::string& type, Json fields = Json::object()) {
    return {{"type", type}, {"fields", std::move(fields)}};
}

}  // namespace QuestTest
