// Every quest of the shipped database has a graph that reads with the node types the game registers.

#include <algorithm>
#include <map>
#include <set>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "foundation/localization/LocalizationDataManipulator.hpp"
#include "foundation/localization/LocalizationId.hpp"
#include "fsm/GraphDocument.hpp"
#include "game/world/GameData.hpp"
#include "main/GraphCheck.hpp"
#include "platform/assets/AssetCatalog.hpp"
#include "platform/files/DataFolders.hpp"
#include "platform/files/ResourceStore.hpp"

namespace {

using namespace Ecs::Game;
using namespace Ecs::Fsm;

// The shipped game data, read as the game reads it.
class ShippedQuests : public ::testing::Test {
protected:
    const Platform::Files::ResourceStore store = Platform::Files::ResourceStore::Default();
    const Platform::Assets::AssetCatalog catalog = Platform::Assets::AssetCatalog::Load(store);
    std::vector<std::string> problems;
    const GameData data = ReadGameData(LoadGameDataDocuments(store, catalog, problems));
};

TEST_F(ShippedQuests, EveryQuestHasAGraphThatReads) {
    ASSERT_TRUE(problems.empty());
    NodeTypeRegistry registry = NodeTypeRegistry::WithBuiltIns();
    Tolvar::Composition::RegisterGameNodes(registry);
    // A graph names texts in the texts' own words, which the game lists before it reads any graph.
    Tolvar::Identifier::LocalizationIdFactory localization;
    Tolvar::Localization::LocalizationDataManipulator texts(
        store, Platform::Files::DataFolders::Application() / "Resources" / "Localization");
    std::vector<std::string> words;
    texts.ReadWords(words);
    ASSERT_FALSE(words.empty());
    auto& list = Tolvar::Localization::LocalizationIds::MutableList();
    for (std::string& word : words) list.push_back(std::move(word));
    struct ClearWords {
        ~ClearWords() { Tolvar::Localization::LocalizationIds::ClearList(); }
    } clearWords;
    ASSERT_FALSE(data.Database->Quests.empty());
    for (const Quest& quest : data.Database->Quests) {
        SCOPED_TRACE(quest.Id.ToString());
        EXPECT_EQ(quest.Fsm.Id, "Fsm." + quest.Id.ToString());
        EXPECT_TRUE(std::any_of(data.Prefabs->Prefabs.begin(), data.Prefabs->Prefabs.end(),
                                [&](const PrefabRecord& record) { return record.Name == quest.Fsm.Id; }));
        EXPECT_TRUE(catalog.Find(quest.Fsm.Id).has_value());
        std::shared_ptr<ScriptableGraph> graph;
        ASSERT_NO_THROW(graph = GraphDocument::Load(store, quest.Fsm.Id, registry));
        // The save keeps numbers and flags only.
        for (const BlackboardReference& remembered : graph->RememberVariables) {
            const auto it = std::find_if(graph->Variables.begin(), graph->Variables.end(),
                                         [&](const BlackboardVariable& v) { return v.Name == remembered.Variable; });
            ASSERT_NE(it, graph->Variables.end()) << remembered.Variable;
            const auto& value = *it->Value;
            EXPECT_TRUE(value.As<double>() || value.As<float>() || value.As<int>() || value.As<bool>())
                << remembered.Variable;
        }
    }
}

}  // namespace

// A state that keeps a quest's lines up to date and hands over to the state that completes the quest: that
// state updates the same lines (as it enters or while it runs) or takes them down. Otherwise the line's
// last step is lost ("0/1" after the axe is made, with the elder already showing "!").
TEST_F(ShippedQuests, EveryLineKeptUpToDateIsUpdatedOrRemovedByTheNextState) {
    ASSERT_TRUE(problems.empty());
    using Json = nlohmann::json;
    const auto lines = [](const Json& node, const char* phase) {
        std::set<std::string> updated;
        if (node.contains("fields") && node["fields"].contains(phase))
            for (const Json& action : node["fields"][phase])
                if (action["type"] == "QuestInfoUpdateAction") updated.insert(action["fields"]["uniqueIndex"].dump());
        return updated;
    };
    const auto enters = [](const Json& node, const char* type) {
        if (!node.contains("fields") || !node["fields"].contains("onEnter")) return false;
        return std::any_of(node["fields"]["onEnter"].begin(), node["fields"]["onEnter"].end(),
                           [type](const Json& action) { return action["type"] == type; });
    };
    for (const Quest& quest : data.Database->Quests) {
        SCOPED_TRACE(quest.Id.ToString());
        const auto bytes = store.Load("Fsm/" + quest.Fsm.Id);
        ASSERT_TRUE(bytes.has_value());
        const Json graph = Json::parse(bytes->begin(), bytes->end());
        std::map<int, const Json*> nodes;
        for (const Json& node : graph["nodes"]) nodes[node["id"].get<int>()] = &node;
        for (const Json& node : graph["nodes"]) {
            const std::set<std::string> kept = lines(node, "onUpdate");
            if (kept.empty() || !node.contains("outputs")) continue;
            for (const Json& output : node["outputs"]) {
                const Json& next = *nodes.at(output["to"].get<int>());
                if (!enters(next, "CompleteQuestAction") || enters(next, "QuestInfoRemoveAction")) continue;
                std::set<std::string> handed = lines(next, "onEnter");
                handed.merge(lines(next, "onUpdate"));
                for (const std::string& line : kept)
                    EXPECT_TRUE(handed.count(line)) << node["name"] << " -> " << next["name"] << " drops line " << line;
            }
        }
    }
}
