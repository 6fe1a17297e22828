/*
 * Ties the quest and tutorial classes to the rest of the program: graph nodes by name, services
 * through the container. RegisterQuestNodes only fills the registry it is given, and
 * RegisterQuestHub passes it the global one as soon as it is called, so node names are known
 * before a hub is built. The container functions add factories, whose bodies resolve what the
 * service needs when they run. The start hook resolves the same QuestHub type that
 * RegisterQuestHub adds, so a scope using the hook needs both.
 */
#include "game/quests/QuestRegistrations.hpp"

#include "game/quests/QuestInfoEntry.hpp"
#include "game/quests/QuestNodes.hpp"
#include "game/quests/QuestValues.hpp"
#include "game/quests/Tutorial.hpp"

namespace Ecs::Game {

using Platform::Di::Resolver;

// Each string is the lookup key for its type and is independent of the C++ name: renaming a class
// changes nothing for graph documents, while changing the string breaks those that use it.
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
    // An empty subclass of FindEntityByVariableBlackboardVariableValue, so documents may use
    // either name and get the same search.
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

// `save` may be empty; the hub then gets a default-constructed SaveRequest. It is moved into the
// factory because the factory can run long after this call has returned.
void RegisterQuestHub(Platform::Di::ContainerBuilder& builder, SaveRequestOf save) {
    RegisterQuestNodes(Fsm::NodeTypeRegistry::Global());
    builder
        .Register<QuestHub>([save = std::move(save)](Resolver& r) {
            return std::make_shared<QuestHub>(r.Resolve<Fsm::IFsmFactory>(), r.Resolve<IScriptableObjectProvider>(),
                                              r.Resolve<IGameDatabase>(), r.ResolveAll<IOnQuestChangeStateListener>(),
                                              save ? save(r) : QuestHub::SaveRequest(),
                                              r.Owner().TryResolve<GameConstants>());
        })
        .AsSelf();
}

void RegisterQuestStart(Platform::Di::ContainerBuilder& builder) {
    // Exposed only as the scene hook, so it is reached through IOnGameSceneInitialized and not by
    // its own type.
    builder
        .Register<CreateQuestFeature>([](Resolver& r) {
            return std::make_shared<CreateQuestFeature>(r.Resolve<QuestHub>(), r.Resolve<GameContext>());
        })
        .As<IOnGameSceneInitialized>();
}

void RegisterEndQuestState(Platform::Di::ContainerBuilder& builder) {
    // Pairs with EndQuestNode: both answer FsmState::EndQuest from StateId.
    builder.Register<EndQuestState>([](Resolver&) { return std::make_shared<EndQuestState>(); }).As<Fsm::IFsmState>();
}

}  // namespace Ecs::Game
