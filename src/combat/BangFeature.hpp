#pragma once
// Shows the pooled object "Bang" over every entity of the game world that carries the Bang tag and
// keeps it on the entity's position each frame. The marker is asked for when the tag is added and
// arrives later; one that arrives after the tag went (or for a second request while a marker is
// shown) goes straight back to the pool. Removing the tag, or the entity going away, returns the
// marker. Entities that already carry the tag when the feature subscribes (a loaded game's) get
// theirs then. Main thread only.

#include <memory>
#include <string>
#include <unordered_map>

#include "app/ecs/AAddOrSetReactive.hpp"
#include "app/ecs/EcsTypes.hpp"
#include "app/game/GameContracts.hpp"
#include "game/world/PrefabPools.hpp"
#include "platform/core/Task.hpp"

namespace Ecs::Game {

class BangFeature final : public IGameExecuteFeature, public IGameSubscribeFeature {
public:
    static constexpr std::string_view Template = "Bang";

    explicit BangFeature(std::shared_ptr<IPrefabPool> pool);
    ~BangFeature() override;
    BangFeature(const BangFeature&) = delete;
    BangFeature& operator=(const BangFeature&) = delete;

    void Subscribe(World& game) override;
    void Execute(World& game) override;

    // Markers shown now.
    std::size_t Count() const { return _state->Banged.size(); }
    // Whether the entity's marker has arrived and shows.
    bool Shows(const EntityReference& entity) const { return _state->Banged.contains(entity); }

private:
    // Shared with the markers still on their way, which may arrive after the feature is gone.
    struct State {
        std::unordered_map<EntityReference, Instance> Banged;
        bool Disposed = false;
    };

    void OnBangAdded(World& game, Entity entity);
    void OnBangRemoved(World& game, Entity entity);
    static Platform::Task<> Create(std::shared_ptr<State> state, std::shared_ptr<IPrefabPool> pool,
                                   EntityReference entity, Platform::Vector3 position, std::string name);

    std::shared_ptr<State> _state;
    std::shared_ptr<IPrefabPool> _pool;
    Ecs::Detail::ReactiveSubscriptions _subscriptions;
};

}  // namespace Ecs::Game
