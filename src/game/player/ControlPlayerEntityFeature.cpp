/*
 * Reads the stick from the input world and runs two queries over the game world, in an order that
 * matters. The first writes the wished velocity of the steered player; the second blends that same
 * frame's velocity into the navigation agent, then copies the agent's position and smoothed
 * heading back to the entity. Swapping them would make the agent answer one frame late. The
 * steering query needs ControlledByPlayer, while the agent query takes any entity with its four
 * components that is not Dead.
 */
#include "game/player/ControlPlayerEntityFeature.hpp"

#include <cmath>
#include <string>

#include "app/input/InputExtensions.hpp"
#include "game/world/GameResources.hpp"
#include "platform/core/Quaternion.hpp"
#include "platform/nav/NavMesh.hpp"
#include "platform/render/Camera.hpp"
#include "platform/scene/Object.hpp"
#include "platform/scene/Transform.hpp"

namespace Ecs::Game {

namespace {
const std::string& MoveTag() {
    static const std::string tag = "Move";
    return tag;
}
}  // namespace

// The constructor dereferences the input context, so it must not be null. _input refers to the
// context's world; holding the shared pointer keeps that reference valid, and _inputContext must
// stay declared before _input because fields are initialized in declaration order.
ControlPlayerEntityFeature::ControlPlayerEntityFeature(std::shared_ptr<Ecs::Input::InputContext> input,
                                                       std::shared_ptr<const GameConstants> constants,
                                                       std::shared_ptr<const PlayerCharacteristics> characteristics)
    : _inputContext(std::move(input)),
      _input(_inputContext->World),
      _constants(std::move(constants)),
      _characteristics(std::move(characteristics)) {
    _steering.WithAll<Velocity, StopState, ControlledByPlayer>().WithNone<Dead>();
    _agent.WithAll<NavAgent, Position, Angle, Velocity>().WithNone<Dead>();
}

void ControlPlayerEntityFeature::Execute(World& game) {
    const Entity stick = Ecs::Input::InputExtensions::FindSingleEntityWithTag(_input, MoveTag());
    // Leaving here skips the agent query too, so Position and Angle also keep their values for the
    // frame.
    if (stick == Entity::Null) return;
    const bool isPressed = _input.Get<Ecs::Input::Pressed>(stick).Timestamp > 0.0f;
    const Platform::Vector2 axis = _input.Get<Ecs::Input::AxisVector>(stick).Value;
    ChangeAccelerationQuery(game, axis, isPressed);
    CheckNavmeshCollisionQuery(game);
}

void ControlPlayerEntityFeature::ChangeAccelerationQuery(World& game, Platform::Vector2 axis, bool isPressed) {
    game.ForEach<Velocity, StopState>(_steering, [&](Velocity& velocity, StopState& stopState) {
        ChangeAcceleration(axis, isPressed, velocity, stopState);
    });
}

void ControlPlayerEntityFeature::CheckNavmeshCollisionQuery(World& game) {
    game.ForEach<NavAgent, Position, Angle, Velocity>(
        _agent, [&](NavAgent& nav, Position& position, Angle& angle, Velocity& velocity) {
            CheckNavmeshCollision(nav, position, angle, velocity);
        });
}

void ControlPlayerEntityFeature::ChangeAcceleration(Platform::Vector2 axis, bool isPressed, Velocity& velocity,
                                                    const StopState& stopState) const {
    // Repeated halving, such as 4, 2, 1, 0.5, fades the speed out instead of cutting it; a held
    // stick inside the dead zone sets zero directly.
    if (!isPressed) {
        // Per frame, not per second: the stop is tuned on it.
        velocity.Vector = velocity.Vector * 0.5f;
        return;
    }
    const PlayerMovementSettings& settings = _constants->PlayerMovement;
    const float slowdown = stopState.Value != EStopState::None ? settings.SlowdownByAttackOrMiningMultiplier : 1.0f;
    const auto speed = static_cast<float>(_characteristics->Get(ECharacteristic::Speed) *
                                          _characteristics->Get(ECharacteristic::SpeedMultiplier));
    const Platform::Vector3 direction{axis.x, 0.0f, axis.y};
    const float length = direction.Magnitude();
    // This test also guards the division by length below.
    if (length < DeadZone) {
        velocity.Vector = Platform::Vector3::Zero();
        return;
    }
    Platform::Render::Camera* camera = GameResources::Camera().Get();
    if (camera == nullptr) throw Platform::MissingReferenceError("The main camera of the game is missing");
    const float yaw = camera->GetTransform().GetEulerAngles().y;
    const Platform::Vector3 n = direction / length;
    // Turns the stick from screen to world directions on the ground plane. With a yaw of 90
    // degrees, c is 0 and s is -1, so a stick pushed up (0, 1) becomes x = 1, z = 0.
    const float radians = -yaw * 0.017453292f;
    const float c = std::cos(radians), s = std::sin(radians);
    const float x = n.x * c - n.z * s;
    const float z = n.x * s + n.z * c;
    // The direction has length 1 here, so the deflection affects the speed only through the
    // joystick curve.
    const float k = slowdown * settings.Joystick.Evaluate(length) * speed;
    velocity.Vector = {x * k, 0.0f, z * k};
}

void ControlPlayerEntityFeature::CheckNavmeshCollision(const NavAgent& nav, Position& position, Angle& angle,
                                                       const Velocity& velocity) const {
    Platform::Nav::NavMeshAgent* agent = nav.Reference.Get();
    if (agent == nullptr) return;
    // Averaging smooths changes of speed: from rest towards 4 the agent is given 2, then 3, then
    // 3.5, as long as nothing else alters its velocity in between.
    agent->velocity = (agent->velocity + velocity.Vector) / 2.0f;
    position.Vector = agent->GetNextPosition();
    const Platform::Vector3 moving = agent->velocity;
    if (moving.SqrMagnitude() <= TurnThreshold) return;
    // Blending rotations avoids the wrap of plain degrees, where the middle of 350 and 10 would
    // come out as 180. AngleLerp is applied once per call, without frame time.
    const Platform::Quaternion heading = Platform::Quaternion::Euler(0.0f, angle.Value, 0.0f);
    const Platform::Quaternion towards = Platform::Quaternion::LookRotation(moving);
    angle.Value = Platform::Quaternion::Lerp(heading, towards, _constants->PlayerMovement.AngleLerp).EulerAngles().y;
}

}  // namespace Ecs::Game
