/*
 * Runs as one coroutine that waits twice, first for the player's instance and then for the
 * camera's. In between, the player becomes an entity, its scene behaviour adds its own components,
 * and health and the characteristic sheet are set. The camera comes last because it follows the
 * player's transform, and the shared camera references in GameResources are filled only then.
 */
#include "game/player/InitializeGameHandler.hpp"

#include "app/ecs/EntityPooledList.hpp"
#include "game/world/ArchBehaviour.hpp"
#include "game/world/GameComponents.hpp"
#include "game/world/GameExtensions.hpp"
#include "game/world/GameResources.hpp"
#include "game/world/InstanceFactory.hpp"
#include "game/world/WorldComponents.hpp"
#include "platform/core/Quaternion.hpp"
#include "platform/core/Random.hpp"
#include "platform/nav/NavMesh.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/CameraRig.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/scene/Object.hpp"
#include "platform/scene/Transform.hpp"

namespace Ecs::Game {

Platform::Vector3 InitializeGameHandler::GetStartPosition() {
    EntityPooledList& list = GameExtensions::GetEntitiesWith<EPosition>(_game);
    // The guard hands the pooled list back on every way out, including the return from inside the
    // loop. A Start marker must also have a Position, which is read without a check.
    PooledListGuard guard(list);
    for (const Entity marker : list.List())
        if (_game.Get<EPosition>(marker) == EPosition::Start) return _game.Get<Position>(marker).Vector;
    return Platform::Vector3::Zero();
}

// The progress object is used again after both waits, so the caller has to keep it alive until the
// task ends.
Platform::Task<> InitializeGameHandler::OnGameSceneLoaded(LoadSceneProgress& loadSceneProgress,
                                                          std::span<Platform::GameObject* const>) {
    const Platform::Vector3 start = GetStartPosition();
    InstanceRequest playerRequest = _instances.Spawn(PlayerTemplate, start, Platform::Quaternion::Identity(), true);
    const Instance playerInstance = co_await playerRequest;
    Platform::GameObject& player = playerInstance.Require();
    const CharacterLevel& level = PlayerCharacteristicsInitializer::FirstLevel(_database);

    // Both components are checked before the entity is created, so an unsuitable template ends the
    // task without leaving a half-built player in the world.
    auto* agent = player.GetComponent<Platform::Nav::NavMeshAgent>();
    if (agent == nullptr) throw Platform::MissingReferenceError("The player's template has no navigation agent");
    auto* behaviour = player.GetComponent<AArchBehaviour>();
    if (behaviour == nullptr) throw Platform::MissingReferenceError("The player's template has no scene behaviour");
    Platform::Transform& transform = player.GetTransform();
    // Drawn in this order: the first draw is the x of the first heading.
    const float r1 = Platform::Random::Shared().Value();
    // Subtracting 0.5 lets the heading point either way on each axis: draws of 0.75 and 0.25 give
    // x = 0.25 and z = -0.25.
    const float r2 = Platform::Random::Shared().Value();
    // Position is taken from the spawned transform, not from the start value, so entity and scene
    // object agree. The empty Countdown comes with CountdownComplete, which makes the cooldown arc
    // in PlayerLevelUpModel show 0.
    const Entity entity = _game.Create(
        Position(transform.GetPosition()), Velocity({r1 - 0.5f, 0.0f, r2 - 0.5f}), Angle(0.0f),
        GameResources::Transforms().Add(TransformSlot{Platform::Weak<Platform::Transform>::From(&transform)}),
        ControlledByPlayer{}, NavAgent{Platform::Weak<Platform::Nav::NavMeshAgent>::From(agent)},
        StopState{EStopState::None}, Countdown{0.0f, 0.0f}, CountdownComplete{});

    CommandBuffer& buffer = InstanceFactoryFeature::Buffer();
    behaviour->Spawn(buffer, entity);
    // Spawn records its changes in the buffer; playing them back now applies them before Health is
    // added and the sheet is initialized.
    buffer.Playback(_game);
    // Current and maximum health are the same, so the player starts at full health.
    _game.Add(entity, Health{level.Health, level.Health});
    _characteristics.Initialize();

    const Platform::Quaternion rotation = Platform::Quaternion::Euler(_constants.PlayerMovement.CameraAngle);
    InstanceRequest cameraRequest = _instances.Spawn(CameraTemplate, start, rotation, true);
    const Instance cameraInstance = co_await cameraRequest;
    Platform::GameObject& camera = cameraInstance.Require();
    auto* follow = camera.GetComponentInChildren<Platform::Render::VirtualCamera>(true);
    if (follow == nullptr) throw Platform::MissingReferenceError("The follow camera's template has no virtual camera");
    follow->follow = Platform::Weak<Platform::Transform>::From(&transform);
    GameResources::CameraInstance() = cameraInstance;
    // Read after the camera instance has arrived. ControlPlayerEntityFeature takes its yaw from
    // this reference and throws when it is empty and the stick is pushed.
    GameResources::Camera() = Platform::Weak<Platform::Render::Camera>::From(Platform::Render::Camera::GetMain());
    GameResources::VirtualCamera() = Platform::Weak<Platform::Render::VirtualCamera>::From(follow);
    loadSceneProgress.SetProgress(1.0f);
}

}  // namespace Ecs::Game
