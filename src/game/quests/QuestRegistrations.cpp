#include "game/quests/QuestRegistrations.hpp"

#include "game/quests/QuestInfoEntry.hpp"
#include "game/quests/QuestNodes.hpp"
#include "game/quests/QuestValues.hpp"
#include "game/quests/Tutorial.hpp"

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

    r.Register<PointAt>("PointAt");
    r.Register<PointAts>("PointAts");
    r.Register<PointAtType>("PointAtType");
    r.Register<PointAtTypes>("PointAtTypes");
    r.Register<RemoveArrow>("RemoveArrow");
    r.Register<RemoveArrows>("RemoveArrows");
    r.Register<PointAtUi>("PointAtUi");
    r.Register<StopPointAtUi>("StopPointAtUi");
    r.Register<SetUiButtonVisibility>("SetUiButtonVisibility");
    r.Register<ShowMovementTutorial>("ShowMovementTutorial");
    r.Register<SetStructureBlock>("SetStructureBlock");
}

}  // namespace Ecs::Game
