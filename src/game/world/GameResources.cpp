#include "game/world/GameResources.hpp"

#include "game/world/ArchBehaviour.hpp"
#include "game/world/InventoryContainer.hpp"
#include "platform/render/EngineComponents.hpp"

namespace Ecs::Game {

HandleTable<ArchBehaviourSlot> GameResources::ArchBehaviours{256};
HandleTable<BlockAnimationSlot> GameResources::BlockAnimations{32};
HandleTable<TransformSlot> GameResources::Transforms{128};
HandleTable<AnimatorSlot> GameResources::Animators{32};
HandleTable<ComponentSlot> GameResources::Components{32};
HandleTable<NavMeshObstacleSlot> GameResources::NavMeshObstacles{128};
HandleTable<AnimationEventsSlot> GameResources::AnimationEvents{8};
HandleTable<ContainerSlot> GameResources::Containers{8};
HandleTable<RecipeTimestampsSlot> GameResources::RecipeTimestamps{8};
std::shared_ptr<InventoryContainer> GameResources::BaseContainer;
Platform::Weak<Platform::GameObject> GameResources::CameraInstance;
Platform::Weak<Platform::Render::VirtualCamera> GameResources::VirtualCamera;
Platform::Weak<Platform::Render::Camera> GameResources::Camera;

AArchBehaviour& GameResources::GetArchBehaviour(World& world, Entity entity) {
    AArchBehaviour* behaviour = ArchBehaviours.Get(world.Get<ArchBehaviourHandle>(entity).Id).Value.Get();
    if (!behaviour) throw Platform::MissingReferenceError("The scene behaviour of " + entity.ToString() + " is gone");
    return *behaviour;
}

bool GameResources::TryGetArchBehaviour(World& world, Entity entity, AArchBehaviour*& behaviour) {
    behaviour = nullptr;
    const ArchBehaviourHandle* handle = world.TryGet<ArchBehaviourHandle>(entity);
    if (!handle) return false;
    ArchBehaviourSlot* slot = ArchBehaviours.TryGet(handle->Id);
    behaviour = slot ? slot->Value.Get() : nullptr;
    return behaviour != nullptr;
}

InventoryContainer& GameResources::GetContainer(World& world, Entity entity) {
    return *Containers.Get(world.Get<ContainerHandle>(entity).Id).Value;
}

Platform::Render::NavMeshObstacle* GameResources::GetNavMeshObstacle(World& world, Entity entity) {
    return NavMeshObstacles.Get(world.Get<NavMeshObstacleHandle>(entity).Id).Value.Get();
}

void GameResources::Reset() {
    ArchBehaviours.Clear();
    BlockAnimations.Clear();
    Transforms.Clear();
    Animators.Clear();
    Components.Clear();
    NavMeshObstacles.Clear();
    AnimationEvents.Clear();
    Containers.Clear();
    RecipeTimestamps.Clear();
    BaseContainer.reset();
    CameraInstance = {};
    VirtualCamera = {};
    Camera = {};
}

}  // namespace Ecs::Game
