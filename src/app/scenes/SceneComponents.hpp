#pragma once
// The scene entity world: one entity per scene entry, its state and the scenes it has loaded.

#include <cstdint>
#include <functional>
#include <string>

#include "app/ecs/EcsTypes.hpp"
#include "platform/assets/AssetSystem.hpp"

namespace Ecs::Scenes {

// The address of a scene; the empty address is None.
struct SceneId {
    std::string _value;

    SceneId() = default;
    SceneId(std::string value) : _value(std::move(value)) {}  // NOLINT: converts from text
    operator const std::string&() const { return _value; }    // NOLINT: converts to text
    const std::string& ToString() const { return _value; }
    static SceneId None() { return {}; }
    friend bool operator==(const SceneId&, const SceneId&) = default;
};

// One authored entry: a manager scene (made active) and a content scene (the game world's roots).
struct SceneEntry {
    bool IsFirst = false;
    SceneId Scene;
    std::string Manager;
};

enum class ESceneState : std::int32_t { None = 0, PrepareToLoad = 1, Loaded = 2, PrepareToUnload = 3, Unloaded = 4 };

struct MarkToLoad {};
// This entry's scenes are the running ones (at most one scene entity carries it).
struct Current {};

// The loaded pair, present while it is loaded.
struct ScenesInstance {
    Platform::Assets::AsyncOperationHandle<Platform::Assets::SceneInstance> Scene;
    Platform::Assets::AsyncOperationHandle<Platform::Assets::SceneInstance> Manager;
};

// Owns the scene entity world for the life of the application.
class SceneContext {
public:
    SceneContext() : World(Ecs::World::Create()) {}
    ~SceneContext() { Ecs::World::Destroy(World); }
    SceneContext(const SceneContext&) = delete;
    SceneContext& operator=(const SceneContext&) = delete;

    Ecs::World& World;
};

}  // namespace Ecs::Scenes

template <>
struct std::hash<Ecs::Scenes::SceneId> {
    std::size_t operator()(const Ecs::Scenes::SceneId& id) const noexcept {
        return std::hash<std::string>()(id._value);
    }
};
