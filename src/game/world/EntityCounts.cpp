/*
 * Groups a world's entities by the set of components they carry and prints the groups as text.
 * CountEntitiesPerArchetype turns each entity's component names into one sorted, joined key and
 * counts the keys in an ordered map; FormatEntityCounts then turns that result into lines.
 */
#include "game/world/EntityCounts.hpp"

#include <algorithm>
#include <map>

#include <fmt/format.h>

namespace Ecs::Game {

namespace {
// "Outer<InnerSuffix>" as "Inner" + `replacement`, when the name has exactly that shape.
bool Rewrite(const std::string& name, const std::string& outer, const std::string& suffix,
             const std::string& replacement, std::string& out) {
    const std::string open = outer + "<";
    // The length test refuses a name with nothing before the suffix: "Handle<Slot>" has 12
    // characters, exactly 7 + 4 + 1, so it stays as it is.
    if (name.size() <= open.size() + suffix.size() + 1 || name.compare(0, open.size(), open) != 0 || name.back() != '>')
        return false;
    const std::string inner = name.substr(open.size(), name.size() - open.size() - 1);
    // A bracket, comma or space in the inner name means a nested or multiple argument, which is
    // left unchanged.
    if (inner.size() <= suffix.size() || inner.compare(inner.size() - suffix.size(), suffix.size(), suffix) != 0 ||
        inner.find_first_of("<>, ") != std::string::npos)
        return false;
    out = inner.substr(0, inner.size() - suffix.size()) + replacement;
    return true;
}
}  // namespace

std::string ArchetypeComponentName(const std::string& typeName) {
    std::string out;
    if (Rewrite(typeName, "Handle", "Slot", "Handle", out)) return out;
    if (Rewrite(typeName, "DoubleId", "Kind", "", out)) return out;
    return typeName;
}

std::vector<ArchetypeCount> CountEntitiesPerArchetype(World& world) {
    std::vector<Entity> entities;
    world.GetEntities(QueryDescription{}, entities);
    std::map<std::string, int> counts;
    std::vector<std::string> names;
    for (const Entity entity : entities) {
        names.clear();
        for (const auto& type : world.GetComponentTypes(entity)) names.push_back(ArchetypeComponentName(type.Name()));
        // Sorting makes entities with the same components share one key, whatever order the world
        // lists them in.
        std::sort(names.begin(), names.end());
        std::string archetype;
        for (const std::string& name : names) archetype += (archetype.empty() ? "" : "+") + name;
        // An entity without components is counted under the empty text, which FormatEntityCounts
        // prints as "(none)".
        counts[archetype] += 1;
    }
    std::vector<ArchetypeCount> result;
    result.reserve(counts.size());
    for (auto& [archetype, count] : counts) result.push_back({archetype, count});
    return result;
}

std::vector<std::string> FormatEntityCounts(const std::vector<ArchetypeCount>& counts) {
    int total = 0;
    for (const auto& c : counts) total += c.Count;
    std::vector<std::string> lines;
    lines.reserve(counts.size() + 1);
    lines.push_back(fmt::format("{} entities in {} archetypes", total, counts.size()));
    for (const auto& c : counts)
        lines.push_back(fmt::format("{} {}", c.Count, c.Archetype.empty() ? "(none)" : c.Archetype));
    return lines;
}

}  // namespace Ecs::Game
