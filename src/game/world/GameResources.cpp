#include "game/world/GameResources.hpp"

#include "game/world/ArchBehaviour.hpp"
#include "game/world/GameExtensions.hpp"
#include "game/world/InventoryContainer.hpp"
#include "platform/render/EngineComponents.hpp"
#include "platform/tween/AnimationCurve.hpp"

namespace Ecs::Game {

HandleTable<ArchBehaviourSlot> GameResources::ArchBehaviours{256};
HandleTable<BlockAnimationSlot> GameResources::BlockAnimations{32};
HandleTable<TransformSlot> GameResources::Transforms{128};
HandleTable<AnimatorSlot> GameResources::Animators{32};
HandleTable<ComponentSlot> GameResources::Components{32};
HandleTable<NavMeshObstacleSlot> GameResources::NavMeshObstacles{128};
HandleTable<AnimationEventsSlot> GameResources::AnimationEvents{8};
HandleTable<ContainerSlot> GameResources::Containers{8};
HandleTable<AnimationCurveSlot> GameResources::AnimationCurves{8};
HandleTable<RecipeTimestampsSlot> GameResources::RecipeTimestamps{8};
DistanceReferenceCache GameResources::EnemiesCache;
DistanceReferenceCache GameResources::ResourcesCache;
std::unordered_map<std::int32_t, Agent> GameResources::_agents;
std::shared_ptr<InventoryContainer> GameResources::BaseContainer;
Platform::Weak<Platform::GameObject> GameResources::CameraInstance;
Platform::Weak<Platform::Render::VirtualCamera> GameResources::VirtualCamera;
Platform::Weak<Platform::Render::Camera> GameResources::Camera;

AArchBehaviour& GameResources::GetArchBehaviour(World& world, Entity entity) {
    const ArchBehaviourSlot* slot = ArchBehaviours.TryGet(world.Get<ArchBehaviourHandle>(entity));
    AArchBehaviour* behaviour = slot ? slot->Value.Get() : nullptr;
    if (!behaviour) throw Platform::MissingReferenceError("The scene behaviour of " + entity.ToString() + " is gone");
    return *behaviour;
}

bool GameResources::TryGetArchBehaviour(World& world, Entity entity, AArchBehaviour*& behaviour) {
    behaviour = nullptr;
    const ArchBehaviourHandle* handle = world.TryGet<ArchBehaviourHandle>(entity);
    if (!handle) return false;
    ArchBehaviourSlot* slot = ArchBehaviours.TryGet(*handle);
    behaviour = slot ? slot->Value.Get() : nullptr;
    return behaviour != nullptr;
}

InventoryContainer& GameResources::GetContainer(World& world, Entity entity) {
    const ContainerSlot* slot = Containers.TryGet(world.Get<ContainerHandle>(entity));
    if (!slot || !slot->Value)
        throw Platform::MissingReferenceError("The container of " + entity.ToString() + " is gone");
    return *slot->Value;
}

Platform::Render::NavMeshObstacle* GameResources::GetNavMeshObstacle(World& world, Entity entity) {
    const NavMeshObstacleSlot* slot = NavMeshObstacles.TryGet(world.Get<NavMeshObstacleHandle>(entity));
    return slot ? slot->Value.Get() : nullptr;
}

const Platform::Tweening::AnimationCurve& GameResources::GetAnimationCurve(World& world, Entity entity) {
    const AnimationCurveSlot* slot = AnimationCurves.TryGet(world.Get<AnimationCurveHandle>(entity));
    const Platform::Tweening::AnimationCurve* curve = slot ? slot->Value.get() : nullptr;
    if (!curve) throw Platform::MissingReferenceError("The animation curve of " + entity.ToString() + " is missing");
    return *curve;
}

float GameResources::GetParameter(std::int32_t brainId, World& game, Entity agent, const IGameDatabase& database,
                                  EAgentParameter parameter, bool& added) {
    added = false;
    auto it = _agents.find(brainId);
    if (it == _agents.end()) {
        it = _agents.emplace(brainId, GameExtensions::GetAgent(game, agent, database)).first;
        added = true;
    }
    return static_cast<float>(it->second.GetParameter(parameter));
}

void GameResources::ForgetBrainAgent(std::int32_t brainId) { _agents.erase(brainId); }

void GameResources::Reset() {
    ArchBehaviours.Clear();
    BlockAnimations.Clear();
    Transforms.Clear();
    Animators.Clear();
    Components.Clear();
    NavMeshObstacles.Clear();
    AnimationEvents.Clear();
    Containers.Clear();
    AnimationCurves.Clear();
    RecipeTimestamps.Clear();
    _agents.clear();
    BaseContainer.reset();
    CameraInstance = {};
    VirtualCamera = {};
    Camera = {};
    EnemiesCache.Clear();
    ResourcesCache.Clear();
}

}  // namespace Ecs::Game
