#pragma once
// The input entity world: the on-screen controls the game reads each frame, and the window requests
// other subsystems make. InputContext owns the world for the life of the application.

#include <functional>
#include <optional>
#include <string>
#include <typeindex>

#include "app/ecs/EcsTypes.hpp"
#include "foundation/identifier/Path.hpp"
#include "platform/core/Vector2.hpp"
#include "platform/ecs/HandleTable.hpp"

namespace Ecs::Input {

struct Axis {
    float Value = 0;
};
struct AxisVector {
    Platform::Vector2 Value;
    float Length = 0;
};
// Created zero and never updated: the camera compensation reads its offset only.
struct CompenstatedAxisVector {
    Platform::Vector2 Value;
    float Length = 0;
};
struct CompenstateByCamera {
    float OffsetAngle = 0;
};
// Seconds of real time since start-up; -1 when not set.
struct Pressed {
    float Timestamp = -1;
};
struct Released {
    float Timestamp = -1;
};
struct Tag {
    std::string Value;
    friend bool operator==(const Tag&, const Tag&) = default;
    const std::string& ToString() const { return Value; }
};
struct TriggerId {
    std::string Value;
    std::int32_t Frame = 0;
};
struct JoystickConnection {
    Tolvar::Identifier::Path Path;
};
struct PopUpWindow {
    std::string Name;
};
// A window by type (Value) or, without one, by name.
struct DefferedWindow {
    std::optional<std::type_index> Value;
    std::string Name;
};
struct Current {};
struct Back {};
struct Complete {};
// The boolean component of a window request: for the "Camera" window, whether the scene camera is
// still shown; a structure window's request may carry one set true.
using RequestBool = Boxed<bool, struct RequestBoolTag>;

// The handle of a deferred request's callback in InputExtensions' callback table (stale once the
// callback was removed, so a reused slot never answers for it).
struct WindowCallback {
    Platform::Ecs::Handle<std::function<void()>> Id;
};

class InputContext {
public:
    InputContext() : World(Ecs::World::Create()) { Static = &World; }
    ~InputContext() {
        if (Static == &World) Static = nullptr;
        Ecs::World::Destroy(World);
    }
    InputContext(const InputContext&) = delete;
    InputContext& operator=(const InputContext&) = delete;

    Ecs::World& World;
    static inline Ecs::World* Static = nullptr;
};

}  // namespace Ecs::Input

template <>
struct std::hash<Ecs::Input::Tag> {
    std::size_t operator()(const Ecs::Input::Tag& t) const noexcept { return std::hash<std::string>()(t.Value); }
};
