#pragma once
// The other components of the game world, by field: each one's behaviour belongs to the feature that
// reads it (templates and instances, structures, health and damage, pickups, compass, agents). Plain
// records; a component without fields is a tag.

#include <cstdint>
#include <string>

#include "app/ecs/EcsTypes.hpp"
#include "app/input/InputComponents.hpp"
#include "foundation/localization/LocalizationId.hpp"
#include "game/world/GameEnums.hpp"
#include "game/world/GameIds.hpp"
#include "platform/core/Color.hpp"
#include "platform/core/Vector3.hpp"

namespace Ecs::Game {

// An instance is being made for the entity.
struct PrefabCreation {};
// Replace the entity's template by NewId.
struct PrefabUpgrade {
    std::string NewId;
    std::string ToString() const { return "PrefabUpgrade[" + NewId + "]"; }
};

struct Countdown {
    float Duration = 0.0f;  // seconds left
    float Maximum = 0.0f;   // the full duration
};
struct CountdownComplete {};
// The player entity.
struct ControlledByPlayer {};

struct StopState {
    EStopState Value = EStopState::None;
};

struct Level {
    std::int32_t Value = 0;
    std::string ToString() const { return "Level[" + std::to_string(Value) + "]"; }
};
struct ManufactureLevel {
    std::int32_t Value = 0;
    std::string ToString() const { return "ManufactureLevel[" + std::to_string(Value) + "]"; }
};
struct StructurePoint {
    StructureId Id{};
    std::string ToString() const { return "StructurePoint[" + Id.ToString() + "]"; }
};
// A named point where a structure shows.
struct StructureCoordinate {
    bool IsVisible = false;
    std::string Point;
    std::string ToString() const {
        return "StructureCoordinate[" + Point + ":" + (IsVisible ? "Visible" : "Hidden") + "]";
    }
};
// The instance entity and the button entity of a structure.
struct ViewReference {
    EntityReference View;
    EntityReference Button;
};

struct Health {
    double Amount = 0.0;
    double Maximum = 0.0;
    // "Health[50.0/100.0]"
    std::string ToString() const;
};
struct Alive {
    bool IsYes = false;
    bool IsNot() const { return !IsYes; }
    // "Alive[True]"
    std::string ToString() const;
};
// Death time and removal delay; Timestamp -100 s with Duration 3 s retires a pooled entity at the next pass.
struct Dead {
    double Timestamp = 0.0;
    float Duration = 0.0f;
    std::int32_t Frame = 0;
    std::int32_t FrameDuration = 0;
    // "Dead[12.50]"
    std::string ToString() const;
};
// Health cannot fall to zero.
struct Immortal {
    std::string ToString() const { return "Immortal"; }
};
struct DamageApplied {
    double Amount = 0.0;
    float LastHitTimestamp = 0.0f;
    // "DamageApplied[12.0:3.5s]"
    std::string ToString() const;
};
struct LifestealApplied {
    double Amount = 0.0;
    // "LifestealApplied[2.0]"
    std::string ToString() const;
};
// Resistance of a target that is not an agent.
struct DamageResistance {
    double Flat = 0.0;
    double Percent = 0.0;
    // "DamageResistance[5.0:0.5]"
    std::string ToString() const;
};
// One damage to apply.
struct Damage {
    double Power = 0.0;
    double Lifesteal = 0.0;
    EInstrumentType Type = EInstrumentType::None;
    bool IsCritical = false;
    double CriticalMultiplier = 0.0;
    AgentId Dealer{};
    Platform::Vector3 Normal{};
    // Below one point of power a hit misses.
    bool IsMissed() const { return Power < 1.0; }
};
// Show the bang marker.
struct Bang {
    std::string ToString() const { return "Bang!"; }
};
// A health refill in progress.
struct RegenerateHealth {
    double Timestamp = 0.0;
    double From = 0.0;
    float Duration = 0.0f;
};
// Hidden when off camera.
struct Catchable {};
struct InCameraFrustum {};
// The current stage of a resource.
struct StaticResource {
    std::int16_t CurrentBlock = 0;
};
// A falling pickup.
struct PickUpPhysics {
    float Weight = 0.0f;
    bool OnFloor = false;
    float MinimumHeight = 0.0f;
};
// A delivery point and its revive spot.
struct ResourceDisposalPoint {
    float Radius = 0.0f;
    Platform::Vector3 ReviveOffset{};
};
// A compass arrow request.
struct Compass {
    ECompassType Type = ECompassType::Object;
    Game::AgentId AgentId{};
    Game::ItemId ItemId{};
    Platform::Color Color{};
    Game::IconId IconId{};
};
// An agent summoned by another agent.
struct Minion {
    EntityReference Parent;
};
// The agent has noticed the player.
struct Vigilant {};
// Agent speeds (the name is the one saved graphs and templates use).
struct SpeedParamters {
    float Regular = 0.0f;
    float Vigilant = 0.0f;
    float Pursuit = 0.0f;
};
struct AttackParameters {
    double Power = 0.0;
    float Duration = 0.0f;
    float Radius = 0.0f;
};
// Declared; nothing adds or reads it.
struct PursuePositionOffset {
    Platform::Vector3 Vector{};
};
// The texts of a dialog window request (on an entity of the input world).
struct DialogData {
    Tolvar::Identifier::LocalizationId WindowHeader{};
    Tolvar::Identifier::LocalizationId Header{};
    Tolvar::Identifier::LocalizationId Text{};
    Tolvar::Identifier::LocalizationId ButtonLabel{};
};
// The state-machine script of a scene object.
struct ScriptId {
    std::string value;
};
// The entity's state-machine brain.
struct FsmReference {
    EntityReference Value;
};
// A free tag of a scene object (revive points), and a trigger raised on the entity with the frame it
// was raised in: the input shell's own components, so tag and trigger lookups of both see one type.
using Tag = Ecs::Input::Tag;
using TriggerId = Ecs::Input::TriggerId;
// The revive flag of a disposal point: true where the player reappears after death.
using RevivePoint = Platform::Ecs::Boxed<bool, struct RevivePointTag>;
struct TriggerIndex {
    std::int32_t Value = 0;
};

}  // namespace Ecs::Game
