#pragma once
// The quest graphs' vocabulary: the end-of-quest node and state, completing and rewarding, starting
// other quests, quest-state conditions, building or upgrading a structure, and the quest analytics.
// Nodes that work on the brain's own quest read its QuestId component (a brain without one fails).

#include <memory>
#include <string>

#include "app/game/GameContext.hpp"
#include "app/game/GameContracts.hpp"
#include "foundation/analytics/IAnalytics.hpp"
#include "fsm/FsmFactory.hpp"
#include "fsm/Graph.hpp"
#include "game/quests/QuestHub.hpp"
#include "game/world/QuestData.hpp"

namespace Ecs::Game {

class EndQuestNode : public Fsm::INode {
public:
    Fsm::FsmState StateId() const override { return Fsm::FsmState::EndQuest; }
    void VisitFields(Fsm::FieldVisitor& fields) override;

    bool AndReward = false;
};

// Switches the brain off, rewards the quest when its node says so, and marks the brain for release.
class EndQuestState final : public Fsm::IFsmState {
public:
    Fsm::FsmState StateId() const override { return Fsm::FsmState::EndQuest; }
    void Enter(Entity brain, Entity state) override;
    void Update(Entity, Entity) override {}
    void Exit(Entity, Entity) override {}
};

// An edge that always passes (never, inverted).
class CompleteCondition : public Fsm::AFsmTransitionCondition {
public:
    bool CheckCondition(Entity, Entity, Entity) override { return true; }
};

// Tags the brain Complete: from then on the hub reports the quest Completed.
class CompleteQuestAction : public Fsm::IFsmAction {
public:
    void Execute(Entity brain) override;
};

// Pays the rewards only: no state change, no listeners, no save.
class RewardQuestAction : public Fsm::IFsmAction {
public:
    void Execute(Entity brain) override;
};

// Starts the named quest, without waiting, when it is None or ForceCreate is set.
class StartQuest : public Fsm::IFsmAction {
public:
    void Execute(Entity brain) override;
    void VisitFields(Fsm::FieldVisitor& fields) override;

    Fsm::BlackboardReference QuestIdString;
    bool ForceCreate = false;
};

class CheckQuestStateCondition : public Fsm::AFsmTransitionCondition {
public:
    bool CheckCondition(Entity brain, Entity, Entity) override;
    void VisitFields(Fsm::FieldVisitor& fields) override;

private:
    Fsm::BlackboardReference _questId;
    EQuestState _state = EQuestState::None;
};

class CheckThisQuestStateCondition : public Fsm::AFsmTransitionCondition {
public:
    bool CheckCondition(Entity brain, Entity, Entity) override;
    void VisitFields(Fsm::FieldVisitor& fields) override;

private:
    EQuestState _state = EQuestState::None;
};

// Builds a structure (level 0 to 1) or upgrades it; pays nothing. Upgrading a structure without a
// manufacture level (a landmark) changes nothing and logs an error; one without a next level throws.
class UpgradeStructure : public Fsm::IFsmAction {
public:
    void Execute(Entity brain) override;
    void VisitFields(Fsm::FieldVisitor& fields) override;

    Fsm::BlackboardReference Target;
};

class SendStartQuestAnalyticsBlackboardValue : public Fsm::IFsmAction {
public:
    void Execute(Entity brain) override;
};

class SendEndQuestAnalyticsBlackboardValue : public Fsm::IFsmAction {
public:
    void Execute(Entity brain) override;
};

struct QuestAnalyticsExtensions {
    // "progress" / "tutorial" or "quest", the quest id's text set to "start" (resp. "end").
    static void QuestStart(Tolvar::Analytics::IAnalytics& analytics, const std::string& questId, bool isTutor);
    static void QuestComplete(Tolvar::Analytics::IAnalytics& analytics, const std::string& questId, bool isTutor);
    // Whether the game constants list the quest as a tutorial quest.
    static bool IsTutorial(const QuestId& quest);
};

// Starts the quests of the scene's quest givers once the game scene is initialized, skipping those
// active or rewarded already; a giver at a structure gives the brain that structure's id. It does
// not wait for the quests: a start that fails is logged.
class CreateQuestFeature final : public IOnGameSceneInitialized {
public:
    CreateQuestFeature(std::shared_ptr<QuestHub> quest, std::shared_ptr<GameContext> game);
    void OnGameSceneInitialized() override;

private:
    static Platform::Task<> Start(std::shared_ptr<QuestHub> hub, QuestId quest);
    static Platform::Task<> StartAt(std::shared_ptr<QuestHub> hub, QuestId quest, StructureId structure);

    std::shared_ptr<GameContext> _context;
    World& _game;
    std::shared_ptr<QuestHub> _quest;
};

}  // namespace Ecs::Game
