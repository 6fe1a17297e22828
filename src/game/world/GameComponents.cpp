#include "game/world/GameComponents.hpp"

#include <cmath>

#include <fmt/format.h>

#include "game/world/WorldComponents.hpp"
#include "platform/core/MathFormat.hpp"

namespace Ecs::Game {

namespace {
// π/180 as a float, the factor the heading's rotation has always used.
constexpr float DegreesToRadians = 0.017453292f;
}  // namespace

std::string Position::ToString() const { return fmt::format("Position[{:.1f}]", Vector); }

std::string Normal::ToString() const { return fmt::format("Normal[{:.1f}]", Vector); }

Platform::Quaternion Angle::ToQuaternion() const {
    // Yaw only: half of the angle about +Y.
    const float half = Value * DegreesToRadians * 0.5f;
    return {0.0f, std::sin(half), 0.0f, std::cos(half)};
}

std::string Angle::ToString() const { return fmt::format("Angle[{:.0f}]", std::round(Value) + 0.0f); }

std::string WorldButton::ToString() const { return fmt::format("WorldButton[{:.2f}]", Radius); }

std::string SignalData::ToString() const {
    return fmt::format("ActiveObject[Bool:{}, Float:{:.2f}]", BoolValue ? "True" : "False", FloatValue);
}

std::string Progress::ToString() const { return fmt::format("Progress[{:.1f}%]", Percentage * 100.0f); }

// The health set's text forms, as the entity inspector and logs show them.
std::string Health::ToString() const { return fmt::format("Health[{:.1f}/{:.1f}]", Amount, Maximum); }
std::string Alive::ToString() const { return IsYes ? "Alive[True]" : "Alive[False]"; }
std::string Dead::ToString() const { return fmt::format("Dead[{:.2f}]", Timestamp); }
std::string DamageApplied::ToString() const {
    return fmt::format("DamageApplied[{:.1f}:{:.1f}s]", Amount, LastHitTimestamp);
}
std::string LifestealApplied::ToString() const { return fmt::format("LifestealApplied[{:.1f}]", Amount); }
std::string DamageResistance::ToString() const { return fmt::format("DamageResistance[{:.1f}:{:.1f}]", Flat, Percent); }

}  // namespace Ecs::Game
