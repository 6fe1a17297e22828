#pragma once
// How much of an item the player's next purchases ask for, by kind of spending: player upgrades bought
// in the house, tools crafted at the forge, upgrades of manufacture buildings. The small advertise
// offers only offer an item one of them needs, and a share of the largest amount asked.

#include <memory>

#include "app/ecs/EcsTypes.hpp"
#include "game/player/PlayerCharacteristics.hpp"
#include "game/world/GameDatabase.hpp"
#include "trade/TradeDatabase.hpp"

namespace Tolvar::Trade {

class IPlayerResourceRequiredProvider {
public:
    virtual ~IPlayerResourceRequiredProvider() = default;
    // Whether this kind of spending currently asks for the offer's item.
    virtual bool Accepts(const AdvertiseOffer& offer) = 0;
    // The largest amount of the offer's item asked; the lowest finite double when none.
    virtual double HowManyResourcePlayerRequired(const AdvertiseOffer& offer) = 0;
};

}  // namespace Tolvar::Trade

namespace Ui::HudWindow {

using Ecs::World;
using Ecs::Game::GameDatabase;
using Ecs::Game::PlayerCharacteristics;
using Tolvar::Trade::AdvertiseOffer;

// The world, the database and the sheet live as long as the game scope that made the provider.
class ResourceRequiredProvider : public Tolvar::Trade::IPlayerResourceRequiredProvider {
public:
    ResourceRequiredProvider(World& game, const GameDatabase& database, const PlayerCharacteristics& characteristics)
        : _game(game), _database(database), _characteristics(characteristics) {}

    bool Accepts(const AdvertiseOffer& offer) override;
    double HowManyResourcePlayerRequired(const AdvertiseOffer& offer) override;

protected:
    // Calls visit with each price list this kind of spending asks for now; visit returns false to stop.
    virtual void Visit(const std::function<bool(const std::vector<Ecs::Game::Price>&)>& visit) = 0;

    World& _game;
    const GameDatabase& _database;
    const PlayerCharacteristics& _characteristics;
};

// Upgrades of manufacture buildings the player's level allows.
class BuildResourceRequiredProvider final : public ResourceRequiredProvider {
public:
    using ResourceRequiredProvider::ResourceRequiredProvider;

protected:
    void Visit(const std::function<bool(const std::vector<Ecs::Game::Price>&)>& visit) override;
};

// The next tool of each forge recipe's line after the one the player holds.
class ForgeResourceRequiredProvider final : public ResourceRequiredProvider {
public:
    using ResourceRequiredProvider::ResourceRequiredProvider;
    // The index of the recipe level after the one crafting the player's tool of the recipe's kind; -1
    // when the player holds the line's last tool or a tool outside the line.
    int GetCurrentLevel(const Ecs::Game::ManufactureRecipe& recipe) const;

protected:
    void Visit(const std::function<bool(const std::vector<Ecs::Game::Price>&)>& visit) override;
};

// Player upgrades the house's level unlocks.
class PlayerResourceRequiredProvider final : public ResourceRequiredProvider {
public:
    using ResourceRequiredProvider::ResourceRequiredProvider;

protected:
    void Visit(const std::function<bool(const std::vector<Ecs::Game::Price>&)>& visit) override;
};

}  // namespace Ui::HudWindow
