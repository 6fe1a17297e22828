/*
 * Computes the values that quest graphs read through named variables. Entity searches scan the
 * game world or a nearness cache, and the storing ones write their hit to the brain's entity store
 * under the variable's name. Condition and progress values go from the brain's QuestId to the
 * hub's quest and then to one of its conditions; progress also reads the statistics store and may
 * write a baseline to the blackboard. Reading is therefore not free of side effects, and ToString
 * reads through Get, so printing a value can store an entity or a baseline too.
 */
#include "game/quests/QuestValues.hpp"

#include <fmt/format.h>

#include "app/ecs/ArchExtensions.hpp"
#include "app/game/GameContext.hpp"
#include "app/game/GameState.hpp"
#include "app/input/InputComponents.hpp"
#include "app/input/InputExtensions.hpp"
#include "foundation/extensions/ArrayExtensions.hpp"
#include "foundation/statistics/IStatistics.hpp"
#include "foundation/statistics/StatisticsId.hpp"
#include "fsm/FsmDependencies.hpp"
#include "fsm/FsmExtensions.hpp"
#include "fsm/FsmResources.hpp"
#include "fsm/GraphDocument.hpp"
#include "game/quests/QuestHub.hpp"
#include "game/world/GameExtensions.hpp"
#include "game/world/GameResources.hpp"
#include "game/world/InventoryContainer.hpp"

namespace Ecs::Game {

namespace {
// One instance is kept through GameState; the three DebugFsmBehaviour accessors hand out
// references into it, so callers change the shared data directly.
struct DebugOverlay {
    std::vector<DebugFsmBehaviour::Box> Collisions;
    EntityReference Reference = EntityReference::Null;
    std::vector<EntityReference> References;
};
DebugOverlay& Overlay() { return GameState::Of<DebugOverlay>(); }

// Throws when no game is running, so callers can use the result without a null check.
World& GameWorld() {
    if (!GameContext::Static()) throw Tolvar::Extensions::NullReferenceException("No game world is running");
    return *GameContext::Static();
}

// `found` must not be Entity::Null, as its world is asked for the reference. An EntityReference is
// stored instead of the bare entity so that later readers can ask whether it is still alive.
void Store(Entity brain, const std::string& variableName, Entity found) {
    Fsm::BlackboardStorage<>::Entities().Set(brain, variableName, ArchExtensions::GetWorld(found).Reference(found));
}

// A linear scan that answers the first structure with this id, or Entity::Null. The guard covers
// the early return as well as the end of the loop, so the pooled list is released on both ways
// out.
Entity FindStructure(const StructureId& id) {
    World& game = GameWorld();
    EntityPooledList& list = GameExtensions::GetEntitiesWith<StructureId>(game);
    PooledListGuard guard(list);
    for (const Entity entity : list.List())
        if (game.Get<StructureId>(entity) == id) return entity;
    return Entity::Null;
}

// Looks the quest up again on each call, so a value holds no quest of its own and one graph can
// serve brains with different QuestIds.
const Quest& QuestOf(Entity brain) {
    return QuestHub::Current().GetQuest(ArchExtensions::GetWorld(brain).Get<QuestId>(brain));
}

const QuestCondition* FindCondition(const Quest& quest, const std::string& id) {
    for (const QuestCondition& condition : quest.Conditions)
        if (condition.Id == id) return &condition;
    return nullptr;
}

// With an empty conditionId the variable's own name serves as the id: a variable called "wood"
// then reads the condition "wood". The result refers into the quest's Conditions, so use it at
// once and do not keep it.
const QuestCondition& ConditionNamed(Entity brain, const std::string& conditionId, const std::string& variableName) {
    const std::string& name = conditionId.empty() ? variableName : conditionId;
    const QuestCondition* condition = FindCondition(QuestOf(brain), name);
    if (!condition) throw Tolvar::Database::KeyNotFoundException("Cannot get condition with id '" + name + "'!");
    return *condition;
}

// Caps at the demand only; there is no lower bound. With a demand of 10, 15 gives 10 and 7 gives
// 7, but a total of 5 against a baseline of 8 gives -3.
double Smaller(double value, double demand) { return value < demand ? value : demand; }

// The radius is read from the brain on each call, so a graph can change it while running. A miss
// returns Null explicitly and does not rely on what the cache left in the out parameter.
EntityReference Nearest(const DistanceReferenceCache& cache, Entity brain, const Fsm::BlackboardReference& radius) {
    const float range = Fsm::FsmExtensions::GetVariable<float>(brain, radius);
    EntityReference reference = EntityReference::Null;
    if (!cache.TryGetNearest(reference, range)) return EntityReference::Null;
    return reference;
}
}  // namespace

// ---------------------------------------------------------------- entity searches

Entity AStoredEntitySearch::Get(Entity brain, const std::string& variableName) {
    // A hit in the store ends the read without a liveness check. A failed search is not stored, so
    // the next read searches again: a variable may answer Entity::Null for a while and settle once
    // the entity exists.
    EntityReference stored;
    if (Fsm::BlackboardStorage<>::Entities().TryGet(brain, variableName, stored)) return stored.Entity;
    const Entity found = Search(brain);
    if (found != Entity::Null) Store(brain, variableName, found);
    return found;
}
std::string AStoredEntitySearch::ToString(Entity brain, const std::string& variableName) {
    return Get(brain, variableName).ToString();
}

// Replaces the stored-first lookup with a fresh scan, so the answer can change between reads. Each
// hit overwrites the store entry for this variable; a miss returns Entity::Null but leaves an
// earlier entry in place.
Entity FindEntityByPrefabNameVariableBlackboardVariableValue::Get(Entity brain, const std::string& variableName) {
    World& game = GameWorld();
    EntityPooledList& list = GameExtensions::GetEntitiesWith<Prefab>(game);
    PooledListGuard guard(list);
    for (const Entity entity : list.List())
        if (game.Get<Prefab>(entity).Id == _target) {
            Store(brain, variableName, entity);
            return entity;
        }
    return Entity::Null;
}
std::string FindEntityByPrefabNameVariableBlackboardVariableValue::ToString(Entity brain,
                                                                            const std::string& variableName) {
    return Get(brain, variableName).ToString();
}
void FindEntityByPrefabNameVariableBlackboardVariableValue::VisitFields(Fsm::FieldVisitor& fields) {
    fields.Text("target", _target);
}

// The id comes from another variable and is read only when a search runs. Once a structure is
// stored, changing that variable has no effect until the entry is dropped.
Entity FindEntityByVariableBlackboardVariableValue::Search(Entity brain) {
    return FindStructure(StructureId::Parse(Fsm::FsmExtensions::GetVariable<std::string>(brain, _target)));
}
void FindEntityByVariableBlackboardVariableValue::VisitFields(Fsm::FieldVisitor& fields) {
    fields.Reference<std::string>("target", _target);
}

// With several tagged entities the first in the list wins; the order is that of the tag search.
Entity FindGameEntityByTagBlackboardVariableValue::Search(Entity) {
    EntityPooledList& list = Input::InputExtensions::FindEntitiesWithTag(GameWorld(), _target);
    PooledListGuard guard(list);
    return list.List().empty() ? Entity::Null : list.List().front();
}
void FindGameEntityByTagBlackboardVariableValue::VisitFields(Fsm::FieldVisitor& fields) {
    fields.Text("target", _target);
}

Entity FindStructureBlackboardVariableValue::Search(Entity) { return FindStructure(StructureId::Parse(_target)); }
void FindStructureBlackboardVariableValue::VisitFields(Fsm::FieldVisitor& fields) { fields.Text("target", _target); }

Entity ThisQuestStructureBlackboardVariableValue::Search(Entity brain) {
    return FindStructure(ArchExtensions::GetWorld(brain).Get<StructureId>(brain));
}

EntityReference NearestEnemyBlackboardVariableValue::Get(Entity brain, const std::string&) {
    return Nearest(GameResources::EnemiesCache(), brain, _radius);
}
std::string NearestEnemyBlackboardVariableValue::ToString(Entity brain, const std::string& variableName) {
    return Get(brain, variableName).Entity.ToString();
}
void NearestEnemyBlackboardVariableValue::VisitFields(Fsm::FieldVisitor& fields) {
    fields.Reference<float>("radius", _radius);
}

EntityReference NearestStaticResourceBlackboardVariableValue::Get(Entity brain, const std::string&) {
    DebugFsmBehaviour::Reference() = Nearest(GameResources::ResourcesCache(), brain, _radius);
    return Nearest(GameResources::ResourcesCache(), brain, _radius);
}

// ---------------------------------------------------------------- conditions

double GetQuestConditionBlackboardVariableValue::Get(Entity brain, const std::string& variableName) {
    return ConditionNamed(brain, ConditionId, variableName).Demand;
}
std::string GetQuestConditionBlackboardVariableValue::ToString(Entity brain, const std::string& variableName) {
    return fmt::format("{:.2f}", Get(brain, variableName));
}
void GetQuestConditionBlackboardVariableValue::VisitFields(Fsm::FieldVisitor& fields) {
    fields.Text("conditionId", ConditionId);
}

std::string GetQuestConditionKeyBlackboardVariableValue::Get(Entity brain, const std::string& variableName) {
    return ConditionNamed(brain, ConditionId, variableName).Key;
}
std::string GetQuestConditionKeyBlackboardVariableValue::ToString(Entity brain, const std::string& variableName) {
    return Get(brain, variableName);
}
void GetQuestConditionKeyBlackboardVariableValue::VisitFields(Fsm::FieldVisitor& fields) {
    fields.Text("conditionId", ConditionId);
}

// ---------------------------------------------------------------- progress

double QuestStatisticsBlackboardVariableValue::Get(Entity brain, const std::string& variableName) {
    // ConditionId is required here, with no fallback to the variable's name as in ConditionNamed,
    // because that name is already the key of the baseline.
    const QuestCondition* condition = FindCondition(QuestOf(brain), ConditionId);
    if (!condition)
        throw Tolvar::Database::KeyNotFoundException("Cannot get condition with '" + ConditionId + "' for '" +
                                                     variableName + "' variable!");
    auto* statistics = Fsm::FsmDependencies::Statistics();
    if (!statistics) throw Tolvar::Extensions::NullReferenceException("No statistics store is published");
    const double total =
        statistics->Get(Tolvar::Statistics::StatisticsId::Parse(condition->Key))[Tolvar::Statistics::EValueKey::Total];
    const double demand = condition->Demand;
    // Checked first, so CurrentValue wins over Variable and this mode neither reads nor writes the
    // blackboard.
    if (CurrentValue) return Smaller(total, demand);
    Fsm::Blackboard& blackboard = Fsm::BlackboardOf(brain);
    double baseline = 0.0;
    if (Variable.HasValue()) {
        // An unwritten baseline is reported as no progress and is not filled in here: whoever owns
        // that variable decides when counting starts.
        if (!blackboard.TryGetValue(Variable.Variable, baseline)) return 0.0;
        return Smaller(total - baseline, demand);
    }
    // Example with a demand of 10: the first read finds a total of 40, stores 40 and returns 0. At
    // a total of 47 the answer is 7, and at 55 it is 10, since the growth of 15 is capped.
    if (blackboard.TryGetValue(variableName, baseline)) return Smaller(total - baseline, demand);
    // The first read starts the count, so anything gathered before it is not counted. A graph that
    // must count from an earlier moment has to read or set the variable then.
    blackboard.Set(variableName, total);
    return 0.0;
}
// Takes a statistics total, not a progress: after setting 50, a total of 53 reads as 3. It writes
// under the variable's own name, which Get consults only when CurrentValue is off and Variable is
// empty.
void QuestStatisticsBlackboardVariableValue::Set(Entity brain, const std::string& variableName, const double& value) {
    Fsm::BlackboardOf(brain).Set(variableName, value);
}
// Goes through the virtual Get, so a first read made for printing also fixes the baseline, and a
// subclass prints its own number.
std::string QuestStatisticsBlackboardVariableValue::ToString(Entity brain, const std::string& variableName) {
    const QuestCondition* condition = FindCondition(QuestOf(brain), ConditionId);
    const double value = Get(brain, variableName);
    return fmt::format("{}[{}]:{:.2f}", ConditionId, condition ? condition->Key : "NOT_FOUND", value);
}
void QuestStatisticsBlackboardVariableValue::VisitFields(Fsm::FieldVisitor& fields) {
    fields.Text("conditionId", ConditionId);
    fields.Reference<double>("variable", Variable);
    fields.Bool("currentValue", CurrentValue);
}

double QuestGatherBlackboardVariableValue::Get(Entity brain, const std::string& variableName) {
    // The qualified call is needed: a plain Get would call this override again without end.
    // Baseline and cap are settled there, before the bag is added.
    const double progress = QuestStatisticsBlackboardVariableValue::Get(brain, variableName);
    const ItemId item = ItemId::Parse(Fsm::FsmExtensions::GetVariable<std::string>(brain, Item));
    World& game = GameWorld();
    const Entity player = GameExtensions::GetPlayer(game);
    // Without a player there is no bag to look in, so the plain progress is the answer.
    if (player == Entity::Null) return progress;
    for (const auto& cell : GameResources::GetContainer(game, player).Cells)
        if (!cell->IsEmpty() && cell->Contains(item)) return progress + cell->Quantity();
    return progress;
}
// The number printed includes the bag, because the base ToString calls Get virtually and lands in
// this class.
std::string QuestGatherBlackboardVariableValue::ToString(Entity brain, const std::string& variableName) {
    return "Gather::" + QuestStatisticsBlackboardVariableValue::ToString(brain, variableName);
}
void QuestGatherBlackboardVariableValue::VisitFields(Fsm::FieldVisitor& fields) {
    QuestStatisticsBlackboardVariableValue::VisitFields(fields);
    fields.Reference<std::string>("item", Item);
}

std::vector<DebugFsmBehaviour::Box>& DebugFsmBehaviour::Collisions() { return Overlay().Collisions; }
EntityReference& DebugFsmBehaviour::Reference() { return Overlay().Reference; }
std::vector<EntityReference>& DebugFsmBehaviour::References() { return Overlay().References; }

}  // namespace Ecs::Game
