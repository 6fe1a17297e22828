/*
 * Runs quests as state-machine brains and keeps track of which are active and which have been
 * rewarded. A start goes through Build, which loads the graph, creates the brain, tags it with its
 * quest and queues a first trigger before the brain enters Active; Run follows. A quest's state is
 * not stored but derived from the two lists and the brain's Input::Complete component. RewardQuest
 * moves a quest from Active to Complete, and GetQuestFor reads both to choose from a queue.
 */
#include "game/quests/QuestHub.hpp"

#include <cmath>

#include <fmt/format.h>

#include "app/ecs/ArchExtensions.hpp"
#include "app/game/GameContext.hpp"
#include "app/input/InputComponents.hpp"
#include "foundation/database/DatabaseErrors.hpp"
#include "fsm/FsmContext.hpp"
#include "fsm/FsmDependencies.hpp"
#include "fsm/FsmExtensions.hpp"
#include "fsm/FsmResources.hpp"
#include "game/world/GameResources.hpp"
#include "game/world/InventoryContainer.hpp"
#include "platform/core/Errors.hpp"
#include "platform/core/Log.hpp"

namespace Ecs::Game {

// Linear search; the pointer leads into the vector, so it holds only until the next TryAdd, Remove
// or Clear.
const ActiveQuests::Entry* ActiveQuests::Find(const QuestId& id) const {
    for (const Entry& entry : _entries)
        if (entry.first == id) return &entry;
    return nullptr;
}

Entity ActiveQuests::At(const QuestId& id) const {
    const Entry* entry = Find(id);
    if (!entry) Tolvar::Database::ThrowKeyNotFound(id.ToString());
    return entry->second;
}

bool ActiveQuests::TryGet(const QuestId& id, Entity& brain) const {
    const Entry* entry = Find(id);
    brain = entry ? entry->second : Entity::Null;
    return entry != nullptr;
}

bool ActiveQuests::TryAdd(const QuestId& id, Entity brain) {
    if (Find(id)) return false;
    _entries.emplace_back(id, brain);
    return true;
}

bool ActiveQuests::Remove(const QuestId& id) {
    for (auto it = _entries.begin(); it != _entries.end(); ++it)
        if (it->first == id) {
            _entries.erase(it);
            return true;
        }
    return false;
}

QuestHub::QuestHub(std::shared_ptr<Fsm::IFsmFactory> factory, std::shared_ptr<IScriptableObjectProvider> provider,
                   std::shared_ptr<const IGameDatabase> database,
                   std::vector<std::shared_ptr<IOnQuestChangeStateListener>> listeners, SaveRequest save,
                   std::shared_ptr<const GameConstants> constants)
    : _factory(std::move(factory)),
      _provider(std::move(provider)),
      _database(std::move(database)),
      _listeners(std::move(listeners)),
      _save(std::move(save)),
      _constants(std::move(constants)) {}

QuestHub::~QuestHub() = default;

QuestHub& QuestHub::Current() {
    if (!GameDependencies::QuestHub()) throw Tolvar::Extensions::NullReferenceException("No quest hub is running");
    return *GameDependencies::QuestHub();
}

// Walks the queue in order: the first active quest wins at once, otherwise the answer is the quest
// after the last rewarded one. For a queue A, B, C with only B rewarded, lastComplete is 1 and C
// is offered; with C rewarded, next is 3 and the result is null. With nothing rewarded, -1 + 1
// gives the first quest.
const Quest* QuestHub::GetQuestFor(const QuestQueueId& queueId) const {
    const QuestQueue& queue = _database->GetQuestQueue(queueId);
    std::ptrdiff_t lastComplete = -1;
    for (std::size_t i = 0; i < queue.Value.size(); ++i) {
        const QuestId& id = queue.Value[i];
        if (Active.Contains(id)) return &GetQuest(id);
        for (const QuestId& done : Complete)
            if (done == id) {
                lastComplete = static_cast<std::ptrdiff_t>(i);
                break;
            }
    }
    const std::size_t next = static_cast<std::size_t>(lastComplete + 1);
    return next < queue.Value.size() ? &GetQuest(queue.Value[next]) : nullptr;
}

const Quest& QuestHub::GetQuest(const QuestId& id) const { return _database->GetQuest(id); }

// id is taken by value because the coroutine is suspended while the graph loads; trigger is only a
// pointer, so callers pass string literals, which outlive the wait.
Platform::Task<Entity> QuestHub::Build(QuestId id, const char* trigger) {
    const Quest& quest = GetQuest(id);
    auto load = _provider->Spawn<Fsm::ScriptableGraph>(quest.Fsm.Id);
    std::shared_ptr<Fsm::ScriptableGraph> graph = co_await load;
    if (!graph)
        throw std::runtime_error(
            fmt::format("The asset '{}' of quest '{}' is not a state-machine graph", quest.Fsm.Id, id.ToString()));
    const Entity brain = _factory->Create(graph, EntityReference::Null);
    World& brains = ArchExtensions::GetWorld(brain);
    brains.Add(brain, id);
    brains.Add(brain, quest);
    Fsm::FsmResources::GetTransitionTriggers(brain).push_back(trigger);
    if (!Active.TryAdd(id, brain)) {
        // Two starts overlapped while the graph loaded: the later brain goes, the first one stays.
        if (Fsm::FsmContext* context = Fsm::FsmContext::Static()) context->Release(brain);
        throw std::logic_error(fmt::format("The quest '{}' is active already", id.ToString()));
    }
    co_return brain;
}

// The brain is in Active before it runs, so its nodes can already ask the hub for this quest's
// state. A failure in Build reaches neither Run nor the listeners.
Platform::Task<Entity> QuestHub::CreateFsmAndRun(QuestId id) {
    auto build = Build(id, "Create");
    const Entity brain = co_await build;
    _factory->Run(brain);
    const Quest& quest = GetQuest(id);
    for (const auto& listener : _listeners) listener->QuestStart(quest);
    co_return brain;
}

Platform::Task<Entity> QuestHub::LoadFsm(QuestId id) {
    auto build = Build(id, "Load");
    const Entity brain = co_await build;
    co_return brain;
}

void QuestHub::Run(const QuestId& id) { _factory->Run(Active.At(id)); }

bool QuestHub::IsComplete(const QuestId& id) const {
    for (const QuestId& done : Complete)
        if (done == id) return true;
    Entity brain;
    return Active.TryGet(id, brain) && ArchExtensions::GetWorld(brain).Has<Input::Complete>(brain);
}

// Complete is searched first, so a rewarded quest that was started again still reads Rewarded, not
// InProgress.
EQuestState QuestHub::GetQuestState(const QuestId& id) const {
    for (const QuestId& done : Complete)
        if (done == id) return EQuestState::Rewarded;
    Entity brain;
    if (!Active.TryGet(id, brain)) return EQuestState::None;
    return ArchExtensions::GetWorld(brain).Has<Input::Complete>(brain) ? EQuestState::Completed
                                                                       : EQuestState::InProgress;
}

bool QuestHub::QuestHasVariable(const QuestId& id, const std::string& variableName) const {
    return Fsm::FsmExtensions::HasVariable(Active.At(id), variableName);
}

void QuestHub::PayRewards(const Quest& quest) {
    auto* stacks = Fsm::FsmDependencies::StackManipulator();
    if (!stacks) throw Tolvar::Extensions::NullReferenceException("No stack manipulator is published");
    // Both checks come before the first payment, so a missing service or storage pays nothing
    // rather than a part.
    if (!GameResources::BaseContainer()) throw Tolvar::Extensions::NullReferenceException("No base storage yet");
    for (const Price& price : quest.Rewards) {
        const double whole = std::trunc(price.Quantity);
        // Written as a negation so that NaN is skipped too; 0.7 truncates to 0 and is skipped, 2.9
        // pays 2.
        if (!(whole > 0.0)) continue;
        // Converting a double beyond the 32-bit range would be undefined, so larger amounts are
        // capped first.
        const std::int32_t quantity = whole >= 2147483647.0 ? 2147483647 : static_cast<std::int32_t>(whole);
        const Tolvar::Hoardwell::PutResult put = GameResources::BaseContainer()->PutAny(*stacks, price.Id, quantity);
        if (!put.AllPlaced)
            Platform::Log::Warning(fmt::format("The reward of quest '{}': {} of '{}' found no room in the storage",
                                               quest.Id.ToString(), put.NotPlaced, price.Id.ToString()));
    }
}

// Payment comes first, so an exception there leaves the quest active and unrecorded. The listeners
// run after the move and see the quest as Rewarded; the save request comes last. id must not refer
// into Active, since Remove erases that entry before push_back reads it.
void QuestHub::RewardQuest(const QuestId& id) {
    const Quest& quest = GetQuest(id);
    PayRewards(quest);
    Active.Remove(id);
    Complete.push_back(id);
    for (const auto& listener : _listeners) listener->QuestComplete(quest);
    if (_save) _save(false);
}

}  // namespace Ecs::Game
