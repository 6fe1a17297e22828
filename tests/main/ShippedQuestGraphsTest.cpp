// Every quest of the shipped database has a graph that reads with the node types the game registers.

#include <algorithm>

#include <gtest/gtest.h>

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

TEST(ShippedQuests, EveryQuestHasAGraphThatReads) {
    const auto store = Platform::Files::ResourceStore::Default();
    const auto catalog = Platform::Assets::AssetCatalog::Load(store);
    std::vector<std::string> problems;
    const GameData data = ReadGameData(LoadGameDataDocuments(store, catalog, problems));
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
