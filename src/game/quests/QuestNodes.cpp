/*
 * Lets state-machine graphs start, complete, reward and query quests, upgrade structures and send
 * quest analytics, and starts the quests placed in a scene. Nodes that act on their own quest find
 * it through the QuestId component on their brain. Completion and payment are separate steps:
 * CompleteQuestAction only marks the brain, and the quest becomes Rewarded when an end node with
 * AndReward calls the hub. CreateQuestFeature uses the hub it was given, the nodes use the current
 * one.
 */
#include "game/quests/QuestNodes.hpp"

#include <fmt/format.h>

#include "app/ecs/ArchExtensions.hpp"
#include "app/game/GameContext.hpp"
#include "app/input/InputComponents.hpp"
#include "foundation/extensions/ArrayExtensions.hpp"
#include "fsm/FsmComponents.hpp"
#include "fsm/FsmDependencies.hpp"
#include "fsm/FsmExtensions.hpp"
#include "fsm/FsmResources.hpp"
#include "fsm/GraphDocument.hpp"
#include "game/world/CodeWords.hpp"
#include "game/world/GameConstants.hpp"
#include "game/world/GameEnums.hpp"
#include "game/world/GameExtensions.hpp"
#include "game/world/WorldComponents.hpp"
#include "platform/core/Log.hpp"

namespace Ecs::Game {

namespace {
constexpr std::initializer_list<const char*> StateNames = {"None", "InProgress", "Completed", "Failed", "Rewarded"};

void VisitState(Fsm::FieldVisitor& fields, EQuestState& state) { fields.Choice("state", StateNames, state); }

const QuestId& QuestOf(Entity brain) { return ArchExtensions::GetWorld(brain).Get<QuestId>(brain); }

Tolvar::Statistics::IStatistics& Statistics() {
    auto* statistics = Fsm::FsmDependencies::Statistics();
    if (!statistics) throw Tolvar::Extensions::NullReferenceException("No statistics store is published");
    return *statistics;
}

Tolvar::Analytics::IAnalytics& Analytics() {
    auto* analytics = Fsm::FsmDependencies::Analytics();
    if (!analytics) throw Tolvar::Extensions::NullReferenceException("No analytics builder is published");
    return *analytics;
}

// When tutorial quest Q starts, the event is progress, then tutorial, with the parameter Q set to
// start; other quests go under quest.
void SendQuestEvent(Tolvar::Analytics::IAnalytics& analytics, const std::string& questId, bool isTutor,
                    const char* value) {
    analytics.Create("progress").SubEvent(isTutor ? "tutorial" : "quest").SetParameter(questId, value).Flush();
}
}  // namespace

void EndQuestNode::VisitFields(Fsm::FieldVisitor& fields) { fields.Bool("andReward", AndReward); }

// Active is cleared first and Destroyed is added last, because the reward step still reads the
// quest id from the brain. A state whose blueprint is not an EndQuestNode throws bad_cast before
// any reward is paid.
void EndQuestState::Enter(Entity brain, Entity state) {
    World& brains = ArchExtensions::GetWorld(brain);
    brains.Set(brain, Fsm::Active{false});
    const auto* node = dynamic_cast<const EndQuestNode*>(&Fsm::FsmResources::GetStateBlueprint(state));
    if (!node) throw std::bad_cast();
    if (node->AndReward) QuestHub::Current().RewardQuest(QuestOf(brain));
    ArchExtensions::Ensure<Fsm::Destroyed>(brain);
}

// Input::Complete is what the hub reports as Completed; the Has check makes a second run do
// nothing.
void CompleteQuestAction::Execute(Entity brain) {
    World& brains = ArchExtensions::GetWorld(brain);
    if (!brains.Has<QuestId>(brain)) throw std::logic_error("It is not a quest!");
    if (!brains.Has<Input::Complete>(brain)) brains.Add<Input::Complete>(brain);
}

// Only pays: the quest stays in Active, no listener is told and no save is asked for, so each run
// pays the rewards again.
void RewardQuestAction::Execute(Entity brain) { QuestHub::PayRewards(QuestHub::Current().GetQuest(QuestOf(brain))); }

// Without ForceCreate only a quest that is neither active nor rewarded starts; with it a rewarded
// quest can run again. A quest whose graph is still loading reads None, so a second start can get
// past this test and is then rejected in the hub's Build, as is a forced start of an active quest.
void StartQuest::Execute(Entity brain) {
    const QuestId id = QuestId::Parse(Fsm::FsmExtensions::GetVariable<std::string>(brain, QuestIdString));
    QuestHub& hub = QuestHub::Current();
    if (ForceCreate || hub.GetQuestState(id) == EQuestState::None) Ecs::Game::GameScope::Run(hub.CreateFsmAndRun(id));
}
void StartQuest::VisitFields(Fsm::FieldVisitor& fields) {
    fields.Reference<std::string>("questIdString", QuestIdString);
    fields.Bool("forceCreate", ForceCreate);
}

bool CheckQuestStateCondition::CheckCondition(Entity brain, Entity, Entity) {
    const QuestId id = QuestId::Parse(Fsm::FsmExtensions::GetVariable<std::string>(brain, _questId));
    return QuestHub::Current().GetQuestState(id) == _state;
}
void CheckQuestStateCondition::VisitFields(Fsm::FieldVisitor& fields) {
    fields.Reference<std::string>("questId", _questId);
    VisitState(fields, _state);
}

bool CheckThisQuestStateCondition::CheckCondition(Entity brain, Entity, Entity) {
    return QuestHub::Current().GetQuestState(QuestOf(brain)) == _state;
}
void CheckThisQuestStateCondition::VisitFields(Fsm::FieldVisitor& fields) { VisitState(fields, _state); }

// Raises a structure by one level. From level 0 it becomes Built at level 1; from level 1 on,
// Level and ManufactureLevel rise together, for example 1 to 2 with manufacture level 0 to 1. The
// target needs Level, ViewReference and StructureId.
void UpgradeStructure::Execute(Entity brain) {
    const Entity target = Fsm::FsmExtensions::GetVariable<Entity>(brain, Target);
    World& game = ArchExtensions::GetWorld(target);
    const std::int32_t level = game.Get<Level>(target).Value;
    const EntityReference view = game.Get<ViewReference>(target).View;
    const StructureId id = game.Get<StructureId>(target);
    const Structure& structure = QuestHub::Current().Database().GetStructure(id);
    const std::size_t next = static_cast<std::size_t>(level) + 1;
    // With three levels, level 1 gives next 2 and passes, level 2 gives 3 and throws. The negative
    // test is needed because -1 would wrap to next 0 and pass the size check.
    if (level < 0 || next >= structure.Levels.size())
        throw Platform::IndexOutOfRangeException(
            fmt::format("The structure '{}' at level {} has no next level", id.ToString(), level));
    // A landmark (a structure without a manufacture level) has nothing to raise beyond its build: an
    // upgrade of one is an authoring fault, reported without touching the structure.
    if (level != 0 && !game.Has<ManufactureLevel>(target)) {
        Platform::Log::Error(
            fmt::format("UpgradeStructure: '{}' at level {} has no manufacture level to raise; nothing "
                        "changes",
                        id.ToString(), level));
        return;
    }
    const std::string& prefab = structure.Levels[next].Prefab;
    World& viewWorld = ArchExtensions::GetWorld(view.Entity);
    // Asks for a new view only when the prefab differs, so levels that share one keep their view.
    if (viewWorld.Get<Prefab>(view.Entity).Id != prefab) ArchExtensions::Replace(view.Entity, PrefabUpgrade{prefab});
    Tolvar::Statistics::IStatistics& statistics = Statistics();
    // Counts the first build as well, which adds Produced on top; only later levels send the
    // analytics event, with the new level.
    statistics.Increment(QuestStatistics::Upgrade(id), 1.0);
    if (level != 0) {
        game.Set(target, Level{level + 1});
        const std::int32_t manufacture = game.Get<ManufactureLevel>(target).Value;
        game.Set(target, ManufactureLevel{manufacture + 1});
        Analytics()
            .Create("progress")
            .SubEvent("player")
            .SubEvent("build")
            .SetParameter(id.ToString(), level + 1)
            .Flush();
    } else {
        ArchExtensions::Replace(target, EStructureState::Built);
        game.Set(target, Level{1});
        statistics.Increment(QuestStatistics::Produced(id), 1.0);
    }
}
void UpgradeStructure::VisitFields(Fsm::FieldVisitor& fields) { fields.Reference<Entity>("target", Target); }

bool QuestAnalyticsExtensions::IsTutorial(const QuestId& quest) { return QuestHub::Current().IsTutorial(quest); }

void QuestAnalyticsExtensions::QuestStart(Tolvar::Analytics::IAnalytics& analytics, const std::string& questId,
                                          bool isTutor) {
    SendQuestEvent(analytics, questId, isTutor, "start");
}

void QuestAnalyticsExtensions::QuestComplete(Tolvar::Analytics::IAnalytics& analytics, const std::string& questId,
                                             bool isTutor) {
    SendQuestEvent(analytics, questId, isTutor, "end");
}

// Nothing here remembers an earlier send, so each run emits one more event and adds 1 to the
// counter.
void SendStartQuestAnalyticsBlackboardValue::Execute(Entity brain) {
    const QuestId quest = QuestOf(brain);
    QuestAnalyticsExtensions::QuestStart(Analytics(), quest.ToString(), QuestAnalyticsExtensions::IsTutorial(quest));
    Statistics().Increment(QuestStatistics::Start(quest), 1.0);
}

void SendEndQuestAnalyticsBlackboardValue::Execute(Entity brain) {
    const QuestId quest = QuestOf(brain);
    QuestAnalyticsExtensions::QuestComplete(Analytics(), quest.ToString(), QuestAnalyticsExtensions::IsTutorial(quest));
    Statistics().Increment(QuestStatistics::End(quest), 1.0);
}

// The parameter game has been moved from, so World is read through _context; members are
// initialized in declaration order, so _context must be declared before _game.
CreateQuestFeature::CreateQuestFeature(std::shared_ptr<QuestHub> quest, std::shared_ptr<GameContext> game)
    : _context(std::move(game)), _game(_context->World), _quest(std::move(quest)) {}

void CreateQuestFeature::OnGameSceneInitialized() {
    EntityPooledList& givers = GameExtensions::GetEntitiesWith<QuestId>(_game);
    PooledListGuard guard(givers);
    for (const Entity giver : givers.List()) {
        const QuestId id = _game.Get<QuestId>(giver);
        // A quest already restored into Active must not get a second brain, and a rewarded one is
        // not started again.
        if (_quest->GetQuestState(id) == EQuestState::Rewarded || _quest->Active.Contains(id)) continue;
        if (const StructurePoint* point = _game.TryGet<StructurePoint>(giver))
            Ecs::Game::GameScope::Run(StartAt(_quest, id, point->Id));
        else
            Ecs::Game::GameScope::Run(Start(_quest, id));
    }
}

// The coroutine holds its own shared_ptr, which keeps the hub alive until the start finishes.
Platform::Task<> CreateQuestFeature::Start(std::shared_ptr<QuestHub> hub, QuestId quest) {
    auto start = hub->CreateFsmAndRun(quest);
    co_await start;
}

Platform::Task<> CreateQuestFeature::StartAt(std::shared_ptr<QuestHub> hub, QuestId quest, StructureId structure) {
    auto start = hub->CreateFsmAndRun(quest);
    const Entity brain = co_await start;
    // Added only once the start has finished, so the hub's Run and the QuestStart listeners are
    // called before the brain carries the structure id.
    ArchExtensions::GetWorld(brain).Add(brain, structure);
}

}  // namespace Ecs::Game
