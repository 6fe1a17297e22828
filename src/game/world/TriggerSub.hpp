#pragma once
// Trigger areas: a scene object with a trigger volume and this part. Each spawn takes the next index
// (from 1000, never reused) and gives the entity a TriggerIndex; InitializeTriggersSystem then hands the
// part a versioned reference to the entity, and from there every stay inside the volume replaces the
// entity's TriggerId, at most once per frame, with Frame counting the marks (0, 1, 2, ...).
//
// A despawned part leaves the registry, and each stay loop ends on its own token, so a respawn of a
// pooled instance never revives an old loop. A loop also ends when the stay source is destroyed.

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "app/game/GameReactive.hpp"
#include "app/game/GameState.hpp"
#include "game/world/ArchBehaviour.hpp"
#include "game/world/WorldComponents.hpp"
#include "platform/core/Cancellation.hpp"
#include "platform/physics/Colliders.hpp"
#include "platform/physics/TriggerStaySource.hpp"

namespace Ecs::Game {

class TriggerSub final : public ASub {
public:
    // The game scope's next index and its live parts by index.
    static int NextIndex() { return State().NextIndex; }
    static const std::map<int, TriggerSub*>& Alive() { return State().Alive; }
    static TriggerSub& Get(int index);

    ~TriggerSub() override;

    void Spawn(CommandBuffer& buffer, Entity entity, AArchBehaviour& behaviour) override;
    void Despawn(World& world, Entity entity, AArchBehaviour& behaviour) override;
    void SetEntity(EntityReference reference);

    int Index() const { return _index; }

    Platform::Weak<Platform::Physics::Collider> _collider;
    std::string _id;

private:
    struct LoopState {
        EntityReference Reference = EntityReference::Null;
    };
    static Platform::Task<> StayLoop(Platform::Weak<Platform::Physics::TriggerStaySource> source,
                                     std::shared_ptr<LoopState> state, std::string id,
                                     Platform::CancellationToken token);
    void Stop();

    struct Registry {
        int NextIndex = 1000;
        std::map<int, TriggerSub*> Alive;
    };
    static Registry& State() { return GameState::Of<Registry>(); }
    void Unregister();

    Platform::Weak<Platform::Physics::TriggerStaySource> _trigger;
    std::unique_ptr<Platform::CancellationSource> _token;
    int _index = 0;
    std::shared_ptr<LoopState> _state;
};

// Hands each newly indexed trigger entity's reference to its part.
class InitializeTriggersSystem final : public GameReactive<TriggerIndex> {
public:
    using GameReactive::Execute;
    void Execute(World& game, Entity entity, TriggerIndex& index) override;
};

}  // namespace Ecs::Game
