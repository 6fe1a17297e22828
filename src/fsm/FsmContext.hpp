#pragma once
// The two worlds of the state machines: brains and their states. Owns the lookup of states by
// instance id (a cache rebuilt only on a miss) and the release of a brain with its states.

#include <memory>
#include <unordered_map>
#include <vector>

#include "app/ecs/EcsTypes.hpp"
#include "app/ecs/InstanceId.hpp"
#include "app/game/ITime.hpp"
#include "fsm/FsmResources.hpp"
#include "fsm/Graph.hpp"
#include "platform/di/EntryPoints.hpp"

namespace Ecs::Fsm {

class FsmContext : public Platform::Di::IDisposable {
public:
    explicit FsmContext(std::shared_ptr<const Tolvar::ITime> time);
    ~FsmContext() override;
    FsmContext(const FsmContext&) = delete;
    FsmContext& operator=(const FsmContext&) = delete;

    // The context constructed last; null once it is disposed.
    static FsmContext* Static();

    World& Brains() { return *_brains; }
    World& States() { return *_states; }
    const Tolvar::ITime& Time() const { return *_time; }

    Entity CreateBrain(EntityReference parent);
    Entity CreateState(std::uint32_t stateId, const std::string& name, FsmState type, Entity brain);
    // Reuses one list, overwritten by the next call.
    const std::vector<Entity>& FindStatesWithParent(Entity parent);
    // Unknown id: Tolvar::Database::KeyNotFoundException. Most lookups are of a state found
    // before: that answer stands while no brain or state has been made or ended since.
    Entity GetStateWithId(InstanceId id) {
        const Recent& recent = _recent[RecentPlace(id)];
        if (recent.Id == id && recent.Generation == FsmResources::Generation()) return recent.State;
        return LookUpStateWithId(id);
    }
    // Frees every handle the entity holds and its values in BlackboardStorage.
    void ReleaseComponents(Entity entity);
    // Releases and destroys the brain's states, then the brain with its record (children told once).
    void Release(Entity brain);

    // Releases every remaining brain and destroys both worlds.
    void Dispose() override;

private:
    std::shared_ptr<const Tolvar::ITime> _time;
    World* _brains = nullptr;
    World* _states = nullptr;
    std::vector<Entity> _buffer;
    std::vector<Entity> _resultBuffer;
    std::unordered_map<InstanceId, Entity> _instanceIdBuffer;

    Entity LookUpStateWithId(InstanceId id);
    Entity FindStateWithId(InstanceId id);
    static std::uint32_t RecentPlace(InstanceId id) {
        return static_cast<std::uint32_t>(static_cast<std::int32_t>(id)) % RecentCount;
    }
    struct Recent {
        InstanceId Id = InstanceId::None;
        Entity State;
        std::uint64_t Generation = 0;
    };
    static constexpr std::uint32_t RecentCount = 4096;
    std::vector<Recent> _recent;
};

}  // namespace Ecs::Fsm
