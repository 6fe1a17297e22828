#pragma once
// Entity handles. `Entity` = {id, world index}, no version: a plain handle into one world.
// `EntityReference` adds the version the entity had when the reference was taken, so a stale
// reference (entity destroyed, id reused) tests as not alive and compares unequal.
// Buffered entities of a command buffer carry negative ids (below -1) and world index -1.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace Platform::Ecs {

struct Entity {
    std::int32_t Id = -1;
    std::int16_t WorldId = -1;

    static const Entity Null;

    constexpr bool IsNull() const { return Id == -1 && WorldId == -1; }
    constexpr bool IsBuffered() const { return Id < -1; }
    friend constexpr bool operator==(const Entity&, const Entity&) = default;
    std::string ToString() const;
};

inline constexpr Entity Entity::Null{-1, -1};

struct EntityReference {
    Platform::Ecs::Entity Entity;
    std::int32_t Version = 0;

    static const EntityReference Null;

    // Alive: not null, the entity exists in its world and still has this version.
    bool IsAlive() const;
    friend constexpr bool operator==(const EntityReference&, const EntityReference&) = default;
    std::string ToString() const;
};

inline constexpr EntityReference EntityReference::Null{Entity::Null, 0};

}  // namespace Platform::Ecs

template <>
struct std::hash<Platform::Ecs::Entity> {
    std::size_t operator()(const Platform::Ecs::Entity& e) const noexcept {
        return (static_cast<std::size_t>(static_cast<std::uint16_t>(e.WorldId)) << 32) ^
               static_cast<std::uint32_t>(e.Id);
    }
};

template <>
struct std::hash<Platform::Ecs::EntityReference> {
    std::size_t operator()(const Platform::Ecs::EntityReference& r) const noexcept {
        std::size_t h = std::hash<Platform::Ecs::Entity>()(r.Entity);
        return h ^ (static_cast<std::size_t>(static_cast<std::uint32_t>(r.Version)) * 0x9E3779B97F4A7C15ull);
    }
};
