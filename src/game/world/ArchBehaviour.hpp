#pragma once
// Scene objects that stand for entities. A scene behaviour holds an ordered list of parts; spawning it
// for an entity registers the behaviour in GameResources.ArchBehaviours and lets each part record its
// components in a command buffer (a few parts act at once); despawning lets each part take its share
// off again, in the same order, and frees the handle.
//
// Two roads: the game scene's root lists behaviours that become new entities in one buffer (these get
// a SceneUid, by which saves find them), and instances of object templates are spawned for entities
// that already exist (no SceneUid).

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "app/ecs/EcsTypes.hpp"
#include "app/game/GameContracts.hpp"
#include "platform/core/Task.hpp"
#include "platform/scene/Component.hpp"

namespace Platform {
class GameObject;
}

namespace Ecs::Game {

class AArchBehaviour;

// The authored id of a scene object.
struct SceneUid {
    std::int16_t _value = -1;
    std::uint16_t _index = 0;
    friend bool operator==(const SceneUid&, const SceneUid&) = default;
};

// One part of a scene behaviour: a plain authored object; one part serves every spawn of its behaviour.
class ASub {
public:
    virtual ~ASub() = default;
    virtual void Spawn(CommandBuffer& buffer, Entity entity, AArchBehaviour& behaviour) = 0;
    // Acts on the world at once.
    virtual void Despawn(World& world, Entity entity, AArchBehaviour& behaviour) = 0;
};

class AArchBehaviour : public Platform::Behaviour {
public:
    std::string TypeName() const override { return "ArchBehaviour"; }

    virtual void Spawn(CommandBuffer& buffer, Entity entity);
    virtual void Despawn(World& world, Entity entity);

    // Values below 101 count as unassigned.
    int CheckIdentifier() const { return _sceneUid < 101 ? -1 : _sceneUid; }
    void AssignUid(int uid) { _sceneUid = static_cast<std::int16_t>(uid); }
    std::int16_t GetSceneUid() const { return _sceneUid; }

    void AddSub(std::shared_ptr<ASub> sub) { _subs.push_back(std::move(sub)); }
    std::span<const std::shared_ptr<ASub>> Subs() const { return _subs; }
    // The entity this behaviour was last spawned for; null after Despawn.
    Entity Agent() const { return _agent; }

protected:
    friend class RootBehaviour;
    std::int16_t _sceneUid = -1;
    std::vector<std::shared_ptr<ASub>> _subs;
    Entity _agent = Entity::Null;
};

class ArchBehaviour final : public AArchBehaviour {};

// The game scene's root: the behaviours to turn into entities, in spawn order.
class RootBehaviour final : public Platform::Behaviour {
public:
    std::string TypeName() const override { return "RootBehaviour"; }

    // One buffered entity per behaviour, one playback, then a frame's wait.
    Platform::Task<> Initialize(World& game);

    std::vector<Platform::Weak<AArchBehaviour>> _behaviours;
};

// The first of the game scene's loaded handlers: finds the root object "Root" and initializes it.
class GameSceneHandler final : public IOnGameSceneLoaded {
public:
    explicit GameSceneHandler(World& game) : _game(game) {}

    Platform::Task<> OnGameSceneLoaded(LoadSceneProgress& progress,
                                       std::span<Platform::GameObject* const> roots) override;
    static RootBehaviour& GetRoot(LoadSceneProgress& progress, std::span<Platform::GameObject* const> roots);

private:
    World& _game;
};

}  // namespace Ecs::Game
