#include "game/quests/QuestRegistrations.hpp"

#include "game/quests/QuestInfoEntry.hpp"
#include "game/quests/QuestNodes.hpp"
#include "game/quests/QuestValues.hpp"

namespace Ecs::Game {

void RegisterQuestNodes(Fsm::NodeTypeRegistry& r) {
    r.Register<EndQuestNode>("EndQuestNode");
    r.Register<CompleteCondition>("CompleteCondition");
    r.Register<CompleteQuestAction>("CompleteQuestAction");
    r.Register<RewardQuestAction>("RewardQuestAction");
    r.Register<StartQuest>("StartQuest");
    r.Register<CheckQuestStateCondition>("CheckQuestStateCondition");
    r.Register<CheckThisQuestStateCondition>("CheckThisQuestStateCondition");
    r.Register<UpgradeStructure>("UpgradeStructure");
    r.Register<SendStartQuestAnalyticsBlackboardValue>("SendStartQuestAnalyticsBlackboardValue");
    r.Register<SendEndQuestAnalyticsBlackboardValue>("SendEndQuestAnalyticsBlackboardValue");

    r.Register<QuestInfoCreateAction>("QuestInfoCreateAction");
    r.Register<QuestInfoUpdateAction>("QuestInfoUpdateAction");
    r.Register<QuestInfoRemoveAction>("QuestInfoRemoveAction");

    r.Register<FindEntityByPrefabNameVariableBlackboardVariableValue>(
        "FindEntityByPrefabNameVariableBlackboardVariableValue");
    r.Register<FindEntityByVariableBlackboardVariableValue>("FindEntityByVariableBlackboardVariableValue");
    r.Register<FindGameEntityByTagBlackboardVariableValue>("FindGameEntityByTagBlackboardVariableValue");
    r.Register<FindStructureBlackboardVariableValue>("FindStructureBlackboardVariableValue");
    r.Register<GetStructureBlackboardVariableValue>("GetStructureBlackboardVariableValue");
    r.Register<ThisQuestStructureBlackboardVariableValue>("ThisQuestStructureBlackboardVariableValue");
    r.Register<NearestEnemyBlackboardVariableValue>("NearestEnemyBlackboardVariableValue");
    r.Register<NearestStaticResourceBlackboardVariableValue>("NearestStaticResourceBlackboardVariableValue");
    r.Register<GetQuestConditionBlackboardVariableValue>("GetQuestConditionBlackboardVariableValue");
    r.Register<GetQuestConditionKeyBlackboardVariableValue>("GetQuestConditionKeyBlackboardVariableValue");
    r.Register<QuestStatisticsBlackboardVariableValue>("QuestStatisticsBlackboardVariableValue");
    r.Register<QuestGatherBlackboardVariableValue>("QuestGatherBlackboardVariableValue");
}

}  // namespace Ecs::Game
