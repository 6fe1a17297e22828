#pragma once
// The value components of the game world that have no other home: positions, headings, template
// names, shapes, world buttons, signal values, 3D item icons, bags of items and marker kinds.
// Plain records copied by value; they carry construction, equality and a text form, no logic.

#include <cstdint>
#include <functional>
#include <string>

#include "foundation/identifier/ItemId.hpp"
#include "platform/core/Quaternion.hpp"
#include "platform/core/Vector3.hpp"

namespace Ecs::Game {

using Tolvar::Identifier::ItemId;

struct Position {
    Platform::Vector3 Vector{};
    Position() = default;
    explicit Position(Platform::Vector3 vector) : Vector(vector) {}
    // "Position[(x.x, y.y, z.z)]"
    std::string ToString() const;
    friend bool operator==(const Position&, const Position&) = default;
};

struct Velocity {
    Platform::Vector3 Vector{};
    Velocity() = default;
    explicit Velocity(Platform::Vector3 vector) : Vector(vector) {}
    friend bool operator==(const Velocity&, const Velocity&) = default;
};

struct Normal {
    Platform::Vector3 Vector{};
    Normal() = default;
    explicit Normal(Platform::Vector3 vector) : Vector(vector) {}
    std::string ToString() const;
    friend bool operator==(const Normal&, const Normal&) = default;
};

// Heading: yaw in degrees about the up axis, 0 facing +z and 90 facing +x.
struct Angle {
    float Value = 0.0f;
    Angle() = default;
    explicit Angle(float value) : Value(value) {}
    Platform::Quaternion ToQuaternion() const;
    // Whole degrees: "Angle[90]" for 89.6.
    std::string ToString() const;
    friend bool operator==(const Angle&, const Angle&) = default;
};

// The object template an entity is (or will be) made from; the key of the pools and record tables.
struct Prefab {
    std::string Id;
    Prefab() = default;
    explicit Prefab(std::string id) : Id(std::move(id)) {}
    std::size_t GetHashCode() const noexcept { return Id.empty() ? 0 : std::hash<std::string>{}(Id); }
    std::string ToString() const { return "Prefab[" + Id + "]"; }
    friend bool operator==(const Prefab&, const Prefab&) = default;
};

struct Radius {
    float Value = 0.0f;
    Radius() = default;
    explicit Radius(float value) : Value(value) {}
    friend bool operator==(const Radius&, const Radius&) = default;
};

enum class EShape : std::int32_t { Circle = 0, Rect = 1, Points = 2 };

// The area kind of a spawner or area marker; Random: draw positions at random instead of in order.
struct Shape {
    EShape Type = EShape::Circle;
    bool Random = false;
    Shape() = default;
    Shape(EShape type, bool random) : Type(type), Random(random) {}
    friend bool operator==(const Shape&, const Shape&) = default;
};

struct WorldButton {
    // Distance from the player within which the button shows.
    float Radius = 0.0f;
    std::string ToString() const;
    friend bool operator==(const WorldButton&, const WorldButton&) = default;
};

// A world button wired to a quest's state machine (the entity also carries the quest's id).
struct CustomButton {
    std::string Variable;
    std::string OnScreen;
    std::string OnPressed;
    std::string OnTriedPurchase;
    std::string OnPurchased;
    // Leaves out OnScreen and OnTriedPurchase.
    std::string ToString() const { return "CustomButton[" + Variable + "," + OnPressed + "," + OnPurchased + "]"; }
    friend bool operator==(const CustomButton&, const CustomButton&) = default;
};

struct SignalData {
    bool BoolValue = false;
    float FloatValue = 0.0f;
    // "ActiveObject[Bool:True, Float:0.50]"
    std::string ToString() const;
    friend bool operator==(const SignalData&, const SignalData&) = default;
};

struct Progress {
    float Percentage = 0.0f;
    // "Progress[50.0%]" for 0.5
    std::string ToString() const;
    friend bool operator==(const Progress&, const Progress&) = default;
};

struct Icon3D {
    ItemId Id{};
    Icon3D() = default;
    explicit Icon3D(ItemId id) : Id(id) {}
    friend bool operator==(const Icon3D&, const Icon3D&) = default;
};

enum class EPosition : std::int32_t { Start = 0, Dungeon = 1, Tutorial = 2, Cheat = 3, Agent = 4 };

struct CreateInventoryContainer {
    std::int32_t Weight = 0;
    std::int32_t Cells = 0;
    friend bool operator==(const CreateInventoryContainer&, const CreateInventoryContainer&) = default;
};

}  // namespace Ecs::Game

template <>
struct std::hash<Ecs::Game::Prefab> {
    std::size_t operator()(const Ecs::Game::Prefab& prefab) const noexcept { return prefab.GetHashCode(); }
};
