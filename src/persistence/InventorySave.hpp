#pragma once
// The "Inventory" (the player's bag) and "BaseInventory" (the base storage) records, and the making of
// both containers at the load step: the base storage has one cell per item of the game database plus
// 16 and carries 100000000 weight, the bag has 64 cells and carries 100.
//
// A record keeps one quantity per item: cells of the same item are summed. Loading puts each quantity
// (cut to a whole number) into its container; what does not fit in the bag goes to the base storage,
// and what does not fit there either is logged, never dropped silently. The bag becomes the player
// entity's container when there is one, and the level-up model then settles the player's level from the
// stored experience.

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "app/game/GameContext.hpp"
#include "game/world/GameDatabase.hpp"
#include "game/world/GameResources.hpp"
#include "inventory/CellsFactory.hpp"
#include "inventory/ICell.hpp"
#include "inventory/IStackManipulator.hpp"
#include "persistence/SaveContracts.hpp"

namespace Ecs::Game {
class PlayerLevelUpModel;
}

namespace Ecs::Game::Save {

class InventorySave final : public ISaveHandler, public ILoadHandler, public IFreshHandler {
public:
    static constexpr const char* BagKey = "Inventory";
    static constexpr const char* BaseKey = "BaseInventory";
    static constexpr std::uint8_t Version = 0;
    static constexpr int BagCells = 64;
    static constexpr int BagWeight = 100;
    static constexpr int BaseExtraCells = 16;
    static constexpr int BaseWeight = 100000000;

    class Data final : public Tolvar::Serialization::IBinarySerializableObject {
    public:
        // Each item once, in the order it was first met.
        std::vector<std::pair<ItemId, double>> Items;

        // Adds to the item's entry, or appends one.
        void Add(const ItemId& item, double quantity);
        void Fill(Tolvar::Hoardwell::Container container);
        void Serialize(Tolvar::Serialization::NetDataWriter& writer) override;
        void Deserialize(Tolvar::Serialization::NetDataReader& reader) override;
    };

    // Without a level-up model the level is left to the level-up feature.
    InventorySave(GameContext& game, const GameDatabase& database,
                  std::shared_ptr<Tolvar::Hoardwell::IStackManipulator> stackManipulator, PlayerLevelUpModel* levelUp,
                  std::shared_ptr<Tolvar::Hoardwell::ICellsFactory> cellsFactory);

    void Save(IData& data) override;
    Platform::Task<> Load(IData& data) override;
    void Start() override;

    // The bag: the player's container, else the one made at the load step; null before it.
    InventoryContainer* Bag();

private:
    void CreateContainers();

    World& _game;
    const GameDatabase& _database;
    std::shared_ptr<Tolvar::Hoardwell::IStackManipulator> _stacks;
    PlayerLevelUpModel* _levelUp;
    std::shared_ptr<Tolvar::Hoardwell::ICellsFactory> _cells;
    ContainerHandle _bag{};
    bool _hasBag = false;
};

}  // namespace Ecs::Game::Save
