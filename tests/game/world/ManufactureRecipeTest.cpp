// A manufacture recipe's entry for a manufacture level, and the level of a recipe entry.
#include <gtest/gtest.h>

#include "game/world/GameIds.hpp"
#include "game/world/GameRecords.hpp"
#include "platform/core/Errors.hpp"

namespace {

using namespace Ecs::Game;

class Words final : public Tolvar::Identifier::IIdDatabase {
public:
    const std::vector<std::string>& IdParts() const override { return _words; }

private:
    std::vector<std::string> _words{"None", "Planks", "Ingot"};
};

// An entry with a single result of amount 1, enough for both lookups.
ManufactureRecipeLevel At(int level, const ItemId& result) {
    ManufactureRecipeLevel entry;
    entry.RequiredLevel = level;
    entry.Result = {{result, 1.0}};
    return entry;
}

TEST(ManufactureRecipeTest, ALevelGetsItsOwnEntryElseTheLastLowerOneInListOrder) {
    Words words;
    // Built over the words before the ids are created from them.
    GameIdFactories factories{words};
    const ItemId planks = ItemId::Create("Planks");
    const ItemId ingot = ItemId::Create("Ingot");
    ManufactureRecipe recipe;
    // Deliberately not in level order, 1, 3, 2, so list position and level can be told apart.
    recipe.Levels = {At(1, planks), At(3, ingot), At(2, planks)};
    struct Case {
        int Level;
        bool Found;
        int Entry;
    };
    // Level 4 has no entry of its own and gets index 2, whose level is 2, although level 3 is
    // nearer: the last lower entry in the list wins. Level 0 is not found, yet entry still points
    // to the first one.
    for (const Case c : {Case{3, true, 1}, Case{4, true, 2}, Case{2, true, 2}, Case{1, true, 0}, Case{0, false, 0}}) {
        const ManufactureRecipeLevel* entry = nullptr;
        EXPECT_EQ(recipe.TryGetForLevel(c.Level, entry), c.Found) << c.Level;
        EXPECT_EQ(entry, &recipe.Levels[static_cast<std::size_t>(c.Entry)]) << c.Level;
    }

    // Matched by results, ignoring the level 9; the answer is the index in Levels, not
    // RequiredLevel.
    EXPECT_EQ(recipe.TryGetLevelForRecipe(At(9, ingot)), 1);
    EXPECT_EQ(recipe.TryGetLevelForRecipe(At(9, planks)), 0) << "the first entry of that result";
    ManufactureRecipeLevel two = At(0, planks);
    two.Result.push_back({ingot, 1.0});
    EXPECT_EQ(recipe.TryGetLevelForRecipe(two), -1) << "another count of results";

    const ManufactureRecipeLevel* entry = nullptr;
    // Without entries there is no first one to fall back on.
    EXPECT_THROW(ManufactureRecipe().TryGetForLevel(0, entry), Platform::IndexOutOfRangeException);
}

}  // namespace
