#pragma once
// The registry of running and rewarded quests. A quest runs as a brain built from its graph; the hub
// starts quests, rebuilds saved ones, reports a quest's state, chooses what a quest queue offers next
// and pays rewards. One service of the game scope; graph nodes reach it through GameDependencies.
// Main thread only.

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "app/ecs/EcsTypes.hpp"
#include "fsm/FsmFactory.hpp"
#include "game/world/GameConstants.hpp"
#include "game/world/GameDatabase.hpp"
#include "game/world/GameIds.hpp"
#include "game/world/PrefabPools.hpp"
#include "game/world/QuestData.hpp"
#include "game/world/QuestListeners.hpp"
#include "platform/core/Task.hpp"

namespace Ecs::Game {

// Quest id to brain, in the order the quests became active (the save keeps that order).
class ActiveQuests {
public:
    using Entry = std::pair<QuestId, Entity>;

    bool Contains(const QuestId& id) const { return Find(id) != nullptr; }
    // The brain of an active quest; Tolvar::Database::KeyNotFoundException when it is not active.
    Entity At(const QuestId& id) const;
    bool TryGet(const QuestId& id, Entity& brain) const;
    // False when the quest is active already (nothing changes).
    bool TryAdd(const QuestId& id, Entity brain);
    // False when it was not active.
    bool Remove(const QuestId& id);
    void Clear() { _entries.clear(); }
    std::size_t size() const { return _entries.size(); }
    bool empty() const { return _entries.empty(); }
    std::vector<Entry>::const_iterator begin() const { return _entries.begin(); }
    std::vector<Entry>::const_iterator end() const { return _entries.end(); }

private:
    const Entry* Find(const QuestId& id) const;
    std::vector<Entry> _entries;
};

class QuestHub {
public:
    // Asks for a save (force false); the save service sits above the quests, so the scope hands in
    // the request.
    using SaveRequest = std::function<void(bool force)>;

    QuestHub(std::shared_ptr<Fsm::IFsmFactory> factory, std::shared_ptr<IScriptableObjectProvider> provider,
             std::shared_ptr<const IGameDatabase> database,
             std::vector<std::shared_ptr<IOnQuestChangeStateListener>> listeners, SaveRequest save,
             std::shared_ptr<const GameConstants> constants = nullptr);
    ~QuestHub();
    QuestHub(const QuestHub&) = delete;
    QuestHub& operator=(const QuestHub&) = delete;

    ActiveQuests Active;
    // Rewarded quests in the order they were rewarded (or restored); a quest rewarded twice is twice.
    std::vector<QuestId> Complete;

    // The quest the queue offers now, or null when it is exhausted.
    const Quest* GetQuestFor(const QuestQueueId& queueId) const;
    const Quest& GetQuest(const QuestId& id) const;
    // Starts a new quest: its brain gets the trigger "Create", runs, and the listeners hear QuestStart.
    // A quest already active fails the task and keeps its one brain.
    Platform::Task<Entity> CreateFsmAndRun(QuestId id);
    // Rebuilds a saved quest with the trigger "Load", neither run nor told to the listeners.
    Platform::Task<Entity> LoadFsm(QuestId id);
    // Enters the current state of an active quest's brain.
    void Run(const QuestId& id);
    bool IsComplete(const QuestId& id) const;
    EQuestState GetQuestState(const QuestId& id) const;
    bool QuestHasVariable(const QuestId& id, const std::string& variableName) const;
    // Pays the rewards into the base storage, moves the quest to Complete, tells the listeners and
    // asks for a save. The brain stays; its end state releases it.
    void RewardQuest(const QuestId& id);

    const IGameDatabase& Database() const { return *_database; }
    // Whether the game constants list the quest as a tutorial quest (false without constants).
    bool IsTutorial(const QuestId& id) const { return _constants && _constants->TutorialQuests.Has(id); }
    // The game scope's hub (GameDependencies::QuestHub()); NullReferenceException while no game scope runs one.
    static QuestHub& Current();

    // Puts each reward into the base storage, quantities truncated; what finds no cell is logged.
    static void PayRewards(const Quest& quest);

private:
    Platform::Task<Entity> Build(QuestId id, const char* trigger);

    std::shared_ptr<Fsm::IFsmFactory> _factory;
    std::shared_ptr<IScriptableObjectProvider> _provider;
    std::shared_ptr<const IGameDatabase> _database;
    std::vector<std::shared_ptr<IOnQuestChangeStateListener>> _listeners;
    SaveRequest _save;
    std::shared_ptr<const GameConstants> _constants;
};

}  // namespace Ecs::Game
