#pragma once
// Icons by IconId: the sprite of an item, block, upgrade or buff. Lookups scan the list from the start
// and allocate nothing; the first entry with an equal id wins.
//
// The generator and Sort are authoring tools (no code of the running game calls them).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/world/GameIds.hpp"
#include "inventory/EGrade.hpp"
#include "platform/core/Color.hpp"

namespace Ecs::Game {

// Image: a sprite name.
struct Icon {
    virtual ~Icon() = default;
    IconId Id{};
    std::string Image;
};

// Tools and weapons, whose icon depends on grade and level.
struct IconWithRarity : Icon {
    std::int32_t Level = 0;
    Tolvar::Hoardwell::EGrade Grade = Tolvar::Hoardwell::EGrade::None;
};

struct IconWithBackground : Icon {
    Platform::Color Color{};
    std::string Background;
};

class IIconsDatabase {
public:
    virtual ~IIconsDatabase() = default;
    // None throws std::runtime_error "Can't find icon with id '<id>'!".
    virtual const Icon& GetIcon(const IconId& iconId) const = 0;
    // False and a null icon when missing.
    virtual bool TryGetIcon(const IconId& iconId, const Icon*& icon) const = 0;
};

class IconsDatabase final : public IIconsDatabase {
public:
    IconsDatabase() = default;

    std::vector<std::shared_ptr<Icon>> Icons;
    // Inputs of the generator.
    std::vector<std::string> IconsSprites;
    std::vector<std::string> GradeName;
    std::string IconName;
    // Below 0: no level numbers, one sprite.
    std::int32_t StartsFrom = -1;
    bool HasGrade = false;
    Tolvar::Hoardwell::EGrade Grade = Tolvar::Hoardwell::EGrade::None;
    std::int32_t LevelPerGrade = 0;

    const Icon& GetIcon(const IconId& iconId) const override;
    bool TryGetIcon(const IconId& iconId, const Icon*& icon) const override;

    // By id text without its trailing number, then by that number, then (rarity icons) by grade and
    // level. Stable, with an ordinal text comparison, so the order does not depend on the machine.
    void Sort();
    // Appends the generated entries; PreviewIds builds the same and keeps nothing.
    void AddIcons();
    std::vector<std::shared_ptr<Icon>> PreviewIds() const;
    void ResetEditor();
};

}  // namespace Ecs::Game
