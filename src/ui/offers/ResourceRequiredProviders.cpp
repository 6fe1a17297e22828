/*
 * Tells the advertise offers which items the player is short of and how large the biggest single
 * need is. The two public queries are written once in the base class and run over whatever price
 * lists the virtual Visit hands them, so a kind of spending differs only in which lists it walks.
 * Each Visit reads the world, the database and the player's sheet afresh and stores nothing, so an
 * answer holds only for the moment of the call. Visitors return false to end the walk early.
 */
#include "ui/offers/ResourceRequiredProviders.hpp"

#include <algorithm>
#include <limits>

#include "game/world/GameExtensions.hpp"
#include "game/world/WorldComponents.hpp"

namespace Ui::HudWindow {

using Ecs::Game::GameExtensions;
using Ecs::Game::Price;
using Ecs::Game::StructureId;
using Prices = std::vector<Price>;

namespace {
bool Asks(const Prices& prices, const Tolvar::Identifier::ItemId& item) {
    return std::any_of(prices.begin(), prices.end(), [&](const Price& price) { return price.Id == item; });
}

// Made on the spot: a new word list (a new game data) gives the words new numbers.
StructureId Forge() { return StructureId::Create("Manufacture", "Forge"); }
StructureId House() { return StructureId::Create("Manufacture", "House"); }
}  // namespace

bool ResourceRequiredProvider::Accepts(const AdvertiseOffer& offer) {
    bool found = false;
    Visit([&](const Prices& prices) {
        // Each list overwrites the result of the one before, so the walk has to stop at the first
        // match; going on could turn a true back into false.
        found = Asks(prices, offer.ItemId);
        return !found;
    });
    return found;
}

double ResourceRequiredProvider::HowManyResourcePlayerRequired(const AdvertiseOffer& offer) {
    // Takes the largest single entry, not a sum: lists asking 50 and 120 of the item give 120.
    // Starting from the lowest double lets even a quantity of 0 replace it.
    double most = std::numeric_limits<double>::lowest();
    Visit([&](const Prices& prices) {
        for (const Price& price : prices)
            if (price.Id == offer.ItemId) most = std::max(most, price.Quantity);
        return true;
    });
    return most;
}

void BuildResourceRequiredProvider::Visit(const std::function<bool(const Prices&)>& visit) {
    for (const auto& structure : _database.Structures) {
        if (structure.Type != Ecs::Game::EStructureType::Manufacture) continue;
        const Ecs::Entity entity = GameExtensions::GetStructure(_game, structure.Id);
        const int level = _game.Get<Ecs::Game::Level>(entity).Value;
        // The last level has no upgrade; a level the records do not have has none either.
        if (level < 0 || static_cast<std::size_t>(level) + 1 >= structure.Levels.size()) continue;
        // A building's record holds the price of leaving that level, so the record of the current
        // level is read. With three records, levels 0 and 1 have a price to show and level 2 is
        // skipped above.
        const auto& record = structure.Levels[static_cast<std::size_t>(level)];
        if (_characteristics.Level() < record.PlayerLevel) continue;
        if (!visit(record.Price)) return;
    }
}

int ForgeResourceRequiredProvider::GetCurrentLevel(const Ecs::Game::ManufactureRecipe& recipe) const {
    // Both front() calls below need a first level with a result, so a recipe without one counts as
    // having nothing to craft.
    if (recipe.Levels.empty() || recipe.Levels.front().Result.empty()) return -1;
    // The first result of the first level decides the tool type for the whole recipe; the tool
    // held is then looked up by that type.
    const auto& tool = _database.GetTool(recipe.Levels.front().Result.front().Id);
    const auto& held = _characteristics.Characteristics.Tools.at(tool.Type).Id;
    for (std::size_t i = 0; i < recipe.Levels.size(); ++i) {
        const auto& result = recipe.Levels[i].Result;
        if (result.empty() || result.front().Id != held) continue;
        // For a line A, B, C, holding B matches at index 1 and returns 2, the level that crafts C;
        // holding C returns -1.
        return i + 1 < recipe.Levels.size() ? static_cast<int>(i + 1) : -1;
    }
    return -1;
}

void ForgeResourceRequiredProvider::Visit(const std::function<bool(const Prices&)>& visit) {
    const Ecs::Entity forge = GameExtensions::GetStructure(_game, Forge());
    const auto& manufacture = _database.GetManufacture(_game.Get<Ecs::Game::ManufactureId>(forge));
    for (const auto& recipe : manufacture.Recipes) {
        const int level = GetCurrentLevel(recipe);
        if (level < 0) continue;
        // The level is already the next one to craft, so its own requirements are what the player
        // still has to gather.
        if (!visit(recipe.Levels[static_cast<std::size_t>(level)].Requirements)) return;
    }
}

void PlayerResourceRequiredProvider::Visit(const std::function<bool(const Prices&)>& visit) {
    const Ecs::Entity house = GameExtensions::GetStructure(_game, House());
    const int houseLevel = _game.Get<Ecs::Game::Level>(house).Value;
    for (const auto& upgrade : _database.Upgrades) {
        // The house must be strictly above the requirement: a first record requiring 3 opens at
        // house level 4. Only the first record's requirement is looked at.
        if (upgrade.Levels.empty() || upgrade.Levels.front().Requirement >= houseLevel) continue;
        // What the next purchase costs: the record after the level held (the level held was paid for, and
        // an upgrade not bought yet holds level 0, which costs nothing). A finished upgrade asks nothing.
        const std::size_t next =
            static_cast<std::size_t>(std::max(0, _characteristics.GetUpgradeLevel(upgrade.Id))) + 1;
        if (next >= upgrade.Levels.size()) continue;
        if (!visit(upgrade.Levels[next].Price)) return;
    }
}

}  // namespace Ui::HudWindow
