#pragma once
// Where the engine objects that entities need live: entities are plain values, so an entity holds a
// handle component with a slot id into one of these tables, typed by the kind of table it indexes.
// A handle also carries the slot's version: once its entry is removed it reads as absent, also after
// the slot holds another object, exactly as when the engine destroyed the object itself.
// Tables hold weak handles to scene objects (a slot whose object the engine destroyed reads as gone)
// and owning pointers to the game's own records (containers, recipe start times).
//
// The tables and singletons are the game scope's (GameState): they end with it, so no slot or singleton
// outlives the objects of a scene. Main thread only.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/ecs/EcsTypes.hpp"
#include "app/game/GameState.hpp"
#include "foundation/identifier/ItemId.hpp"
#include "game/world/DistanceReferenceCache.hpp"
#include "game/world/GameEnums.hpp"
#include "game/world/GameRecords.hpp"
#include "platform/scene/Component.hpp"
#include "platform/scene/Object.hpp"

namespace Platform {
class GameObject;
class Transform;
}  // namespace Platform
namespace Platform::Render {
class Animator;
class Camera;
class NavMeshObstacle;
class VirtualCamera;
}  // namespace Platform::Render
namespace Platform::Tweening {
class AnimationCurve;
}

namespace Ecs::Game {

class AArchBehaviour;
class IGameDatabase;
class InventoryContainer;

// Kinds of table entries; each is its own type so that the handle components of two kinds differ.
struct ArchBehaviourSlot {
    Platform::Weak<AArchBehaviour> Value;
};
struct BlockAnimationSlot {
    Platform::Weak<Platform::Behaviour> Value;
};
struct TransformSlot {
    Platform::Weak<Platform::Transform> Value;
};
struct AnimatorSlot {
    Platform::Weak<Platform::Render::Animator> Value;
};
struct ComponentSlot {
    Platform::Weak<Platform::Component> Value;
};
struct NavMeshObstacleSlot {
    Platform::Weak<Platform::Render::NavMeshObstacle> Value;
};
struct AnimationEventsSlot {
    std::shared_ptr<std::vector<std::string>> Value;
};
struct ContainerSlot {
    std::shared_ptr<InventoryContainer> Value;
};
struct AnimationCurveSlot {
    std::shared_ptr<const Platform::Tweening::AnimationCurve> Value;
};
struct RecipeTimestampsSlot {
    std::shared_ptr<std::map<Tolvar::Identifier::ItemId, double>> Value;
};

// The handle components.
using ArchBehaviourHandle = Handle<ArchBehaviourSlot>;
using BlockAnimationHandle = Handle<BlockAnimationSlot>;
using TransformHandle = Handle<TransformSlot>;
using AnimatorHandle = Handle<AnimatorSlot>;
using ComponentHandle = Handle<ComponentSlot>;
using NavMeshObstacleHandle = Handle<NavMeshObstacleSlot>;
using AnimationEventsHandle = Handle<AnimationEventsSlot>;
using ContainerHandle = Handle<ContainerSlot>;
using AnimationCurveHandle = Handle<AnimationCurveSlot>;
using RecipeTimestampsHandle = Handle<RecipeTimestampsSlot>;

// The game scope's part: what GameResources reads and writes.
struct GameResourcesState {
    HandleTable<ArchBehaviourSlot> ArchBehaviours{256};
    HandleTable<BlockAnimationSlot> BlockAnimations{32};
    HandleTable<TransformSlot> Transforms{128};
    HandleTable<AnimatorSlot> Animators{32};
    HandleTable<ComponentSlot> Components{32};
    HandleTable<NavMeshObstacleSlot> NavMeshObstacles{128};
    HandleTable<AnimationEventsSlot> AnimationEvents{8};
    HandleTable<ContainerSlot> Containers{8};
    HandleTable<AnimationCurveSlot> AnimationCurves{8};
    HandleTable<RecipeTimestampsSlot> RecipeTimestamps{8};
    std::shared_ptr<InventoryContainer> BaseContainer;
    Platform::Weak<Platform::GameObject> CameraInstance;
    Platform::Weak<Platform::Render::VirtualCamera> VirtualCamera;
    Platform::Weak<Platform::Render::Camera> Camera;
    DistanceReferenceCache EnemiesCache;
    DistanceReferenceCache ResourcesCache;
    std::unordered_map<std::int32_t, Agent> Agents;
};

class GameResources {
public:
    GameResources() = delete;

    static HandleTable<ArchBehaviourSlot>& ArchBehaviours() { return State().ArchBehaviours; }
    static HandleTable<BlockAnimationSlot>& BlockAnimations() { return State().BlockAnimations; }
    static HandleTable<TransformSlot>& Transforms() { return State().Transforms; }
    static HandleTable<AnimatorSlot>& Animators() { return State().Animators; }
    static HandleTable<ComponentSlot>& Components() { return State().Components; }
    static HandleTable<NavMeshObstacleSlot>& NavMeshObstacles() { return State().NavMeshObstacles; }
    static HandleTable<AnimationEventsSlot>& AnimationEvents() { return State().AnimationEvents; }
    static HandleTable<ContainerSlot>& Containers() { return State().Containers; }
    static HandleTable<AnimationCurveSlot>& AnimationCurves() { return State().AnimationCurves; }
    static HandleTable<RecipeTimestampsSlot>& RecipeTimestamps() { return State().RecipeTimestamps; }

    // The base storage; set when the save is loaded or a fresh game starts.
    static std::shared_ptr<InventoryContainer>& BaseContainer() { return State().BaseContainer; }
    static Platform::Weak<Platform::GameObject>& CameraInstance() { return State().CameraInstance; }
    static Platform::Weak<Platform::Render::VirtualCamera>& VirtualCamera() { return State().VirtualCamera; }
    static Platform::Weak<Platform::Render::Camera>& Camera() { return State().Camera; }
    // The live enemies within the player's attack range and the static resources near the player,
    // nearest first as of their fillers' last refresh.
    static DistanceReferenceCache& EnemiesCache() { return State().EnemiesCache; }
    static DistanceReferenceCache& ResourcesCache() { return State().ResourcesCache; }

    // The Get lookups need the entity's handle component (MissingComponentException without it); one
    // whose entry is gone throws MissingReferenceError, or reads as null where a pointer is returned.
    static AArchBehaviour& GetArchBehaviour(World& world, Entity entity);
    // False without a handle, with a stale one, or when the engine destroyed the behaviour.
    static bool TryGetArchBehaviour(World& world, Entity entity, AArchBehaviour*& behaviour);
    static InventoryContainer& GetContainer(World& world, Entity entity);
    static Platform::Render::NavMeshObstacle* GetNavMeshObstacle(World& world, Entity entity);
    static const Platform::Tweening::AnimationCurve& GetAnimationCurve(World& world, Entity entity);

    // The engine component of the entity's component handle when it is a T.
    template <class T>
    static T* GetComponent(World& world, Entity entity) {
        const ComponentSlot* slot = Components().TryGet(world.Get<ComponentHandle>(entity));
        return slot ? dynamic_cast<T*>(slot->Value.Get()) : nullptr;
    }
    // As GetComponent, null when the entity has no component handle.
    template <class T>
    static T* FindComponent(World& world, Entity entity) {
        if (!world.Has<ComponentHandle>(entity)) return nullptr;
        return GetComponent<T>(world, entity);
    }

    // An agent parameter for a state machine, narrowed to float. Agent records are cached by the brain
    // entity's id, because agents' machines read parameters every frame: the first read for a brain looks
    // the record up through `agent` (the brain's parent, which must carry an AgentId) and sets `added`,
    // and the brain's owner then calls ForgetBrainAgent when that brain is destroyed.
    static float GetParameter(std::int32_t brainId, World& game, Entity agent, const IGameDatabase& database,
                              EAgentParameter parameter, bool& added);
    static void ForgetBrainAgent(std::int32_t brainId);
    static bool HasBrainAgent(std::int32_t brainId) { return State().Agents.contains(brainId); }

    static GameResourcesState& State() { return GameState::Of<GameResourcesState>(); }
};

}  // namespace Ecs::Game
