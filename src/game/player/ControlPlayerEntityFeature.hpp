#pragma once
// Turns the HUD's movement joystick into the player's velocity and keeps the player entity and its
// navigation agent in step, once a frame. The agent, not this feature, decides where the player may
// walk: the feature hands it a wished velocity and reads back where it stands, so walls and the edge
// of the walkable area stop the player.
//
// Held: the deflection, turned by the main camera's yaw, times the joystick curve, the sheet's speed
// and (while an attack or mining holds the player) the slowdown. Released: the velocity halves every
// frame, whatever the frame time, which the player's feel of stopping is tuned on. Without the input
// world's "Move" joystick nothing happens. Main thread only.

#include <memory>

#include "app/ecs/EcsTypes.hpp"
#include "app/game/GameContracts.hpp"
#include "app/input/InputComponents.hpp"
#include "game/player/PlayerCharacteristics.hpp"
#include "game/world/GameComponents.hpp"
#include "game/world/GameConstants.hpp"
#include "game/world/GameExtensions.hpp"
#include "game/world/WorldComponents.hpp"
#include "platform/core/Vector2.hpp"

namespace Ecs::Game {

class ControlPlayerEntityFeature final : public IGameExecuteFeature {
public:
    // A deflection below this stops the player at once.
    static constexpr float DeadZone = 0.01f;
    // Squared agent speeds up to this keep the heading.
    static constexpr float TurnThreshold = 0.01f;

    ControlPlayerEntityFeature(std::shared_ptr<Ecs::Input::InputContext> input,
                               std::shared_ptr<const GameConstants> constants,
                               std::shared_ptr<const PlayerCharacteristics> characteristics);

    void Execute(World& game) override;

    void ChangeAccelerationQuery(World& game, Platform::Vector2 axis, bool isPressed);
    void CheckNavmeshCollisionQuery(World& game);
    void ChangeAcceleration(Platform::Vector2 axis, bool isPressed, Velocity& velocity,
                            const StopState& stopState) const;
    void CheckNavmeshCollision(const NavAgent& nav, Position& position, Angle& angle, const Velocity& velocity) const;

private:
    std::shared_ptr<Ecs::Input::InputContext> _inputContext;
    World& _input;
    std::shared_ptr<const GameConstants> _constants;
    std::shared_ptr<const PlayerCharacteristics> _characteristics;
    QueryDescription _steering;
    QueryDescription _agent;
};

}  // namespace Ecs::Game
