#pragma once
// The game world's entities counted per archetype (the set of component types an entity carries), for
// run summaries and for checking what a scene turned into. An archetype is written as its component
// names in alphabetical order joined by '+', with handle and id templates read as their own names
// ("Handle<ComponentSlot>" as "ComponentHandle", "DoubleId<QuestIdKind>" as "QuestId").

#include <string>
#include <vector>

#include "app/ecs/EcsTypes.hpp"

namespace Ecs::Game {

struct ArchetypeCount {
    std::string Archetype;
    int Count = 0;
    friend bool operator==(const ArchetypeCount&, const ArchetypeCount&) = default;
};

// Every entity of `world`, grouped; ordered by archetype text.
std::vector<ArchetypeCount> CountEntitiesPerArchetype(World& world);
// A component's name as archetype texts write it.
std::string ArchetypeComponentName(const std::string& typeName);
// One line per archetype, "{count} {archetype}", after a first line "{total} entities in {n} archetypes".
std::vector<std::string> FormatEntityCounts(const std::vector<ArchetypeCount>& counts);

}  // namespace Ecs::Game
