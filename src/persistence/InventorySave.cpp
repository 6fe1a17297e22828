/*
 * Stores the player's bag and the base storage as two records of item totals and rebuilds both
 * containers from them. Save condenses each container into a Data, which the store serializes at
 * once; Load reads both records, makes fresh containers through CreateContainers and puts the
 * totals back with PutAny. Only kinds and amounts survive: which cell held what, and how stacks
 * were split, is decided anew on loading. Start makes the same containers empty. Save needs both
 * containers to exist, so Start or Load has to come first.
 */
#include "persistence/InventorySave.hpp"

#include <cmath>
#include <limits>

#include <fmt/format.h>

#include "foundation/identifier/DoubleIdExtensions.hpp"
#include "foundation/serialization/NetDataReader.hpp"
#include "foundation/serialization/NetDataWriter.hpp"
#include "game/player/LevelUp.hpp"
#include "game/world/GameExtensions.hpp"
#include "game/world/InventoryContainer.hpp"
#include "platform/core/Log.hpp"

namespace Ecs::Game::Save {

using Tolvar::Identifier::DoubleIdExtensions;

namespace {
// Local to this source file, so code elsewhere can catch it only as std::runtime_error or a base
// of it.
class InventorySaveException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Whole units, truncated toward zero and held to the 32-bit range; nothing for NaN or a negative
// quantity.
std::int32_t ToUnits(double quantity) {
    // Written as a negated comparison because every comparison with NaN is false, so NaN leaves
    // here too.
    if (!(quantity > 0.0)) return 0;
    const double t = std::trunc(quantity);
    // Compared before the cast, since converting a double outside the 32-bit range is undefined.
    // For example, 2.9 gives 2, 0.5 gives 0, and 3e9 or infinity gives 2147483647.
    if (t >= static_cast<double>(std::numeric_limits<std::int32_t>::max()))
        return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(t);
}
}  // namespace

// Keeps one entry per item by a linear search, in the order the items first appeared.
void InventorySave::Data::Add(const ItemId& item, double quantity) {
    for (auto& [id, held] : Items)
        if (id == item) {
            held += quantity;
            return;
        }
    Items.emplace_back(item, quantity);
}

// Replaces the earlier contents, which lets Save use one Data for both containers. Two cells
// holding 30 and 12 of the same item become one entry of 42.
void InventorySave::Data::Fill(Tolvar::Hoardwell::Container container) {
    Items.clear();
    for (const auto& cell : container) {
        if (!cell || cell->IsEmpty()) continue;
        Add(cell->Item()->ItemId, static_cast<double>(cell->Quantity()));
    }
}

void InventorySave::Data::Serialize(Tolvar::Serialization::NetDataWriter& writer) {
    // Tested before the first Put, because the count below is written as 16 bits and a larger one
    // would be cut off.
    if (Items.size() > 0xFFFF)
        throw InventorySaveException(
            fmt::format("An inventory of {} kinds of items cannot be saved (at most 65535)", Items.size()));
    writer.Put(Version);
    writer.Put(static_cast<std::uint16_t>(Items.size()));
    for (const auto& [id, quantity] : Items) {
        DoubleIdExtensions::PutId(writer, id);
        writer.Put(quantity);
    }
}

void InventorySave::Data::Deserialize(Tolvar::Serialization::NetDataReader& reader) {
    const std::uint8_t version = reader.GetByte();
    if (version != Version)
        throw InventorySaveException(
            fmt::format("Unsupported InventorySave version: {0}, but {1} are expected.", version, Version));
    const std::uint16_t count = reader.GetUShort();
    // Read into a local list and moved over at the end, so a record that breaks off halfway leaves
    // Items unchanged. The fields must be read in the order Serialize puts them.
    std::vector<std::pair<ItemId, double>> items;
    items.reserve(count);
    for (std::uint16_t i = 0; i < count; ++i) {
        ItemId id;
        DoubleIdExtensions::GetId(reader, id);
        const double quantity = reader.GetDouble();
        items.emplace_back(id, quantity);
    }
    Items = std::move(items);
}

InventorySave::InventorySave(GameContext& game, const GameDatabase& database,
                             std::shared_ptr<Tolvar::Hoardwell::IStackManipulator> stackManipulator,
                             PlayerLevelUpModel* levelUp,
                             std::shared_ptr<Tolvar::Hoardwell::ICellsFactory> cellsFactory)
    : _game(game.World),
      _database(database),
      _stacks(std::move(stackManipulator)),
      _levelUp(levelUp),
      _cells(std::move(cellsFactory)) {}

// The container on the player entity comes first; the bag made by CreateContainers serves while
// there is no player, or while the player's handle leads to no container. The pointer is borrowed
// from its slot and is null when neither exists.
InventoryContainer* InventorySave::Bag() {
    const Entity player = GameExtensions::GetPlayer(_game);
    if (!player.IsNull() && _game.Has<ContainerHandle>(player)) {
        const ContainerSlot* slot = GameResources::Containers().TryGet(_game.Get<ContainerHandle>(player));
        if (slot && slot->Value) return slot->Value.get();
    }
    if (!_hasBag) return nullptr;
    const ContainerSlot* slot = GameResources::Containers().TryGet(_bag);
    return slot ? slot->Value.get() : nullptr;
}

// Makes new, empty containers on each call and points the base storage, `_bag` and the player, if
// there is one, at them. Contents of the earlier containers are not carried over, so callers fill
// the new ones afterwards.
void InventorySave::CreateContainers() {
    // Grows with the item database: one cell for each item it lists, and BaseExtraCells on top.
    const int baseCells = static_cast<int>(_database.Items.size()) + BaseExtraCells;
    const ContainerHandle base = InventoryContainer::Create(baseCells, BaseWeight, *_cells);
    GameResources::BaseContainer() = GameResources::Containers().Get(base).Value;
    _bag = InventoryContainer::Create(BagCells, BagWeight, *_cells);
    _hasBag = true;
    const Entity player = GameExtensions::GetPlayer(_game);
    if (!player.IsNull()) {
        if (_game.Has<ContainerHandle>(player))
            _game.Set(player, _bag);
        else
            _game.Add(player, _bag);
    }
}

void InventorySave::Save(IData& data) {
    InventoryContainer* bag = Bag();
    // Both containers are checked before the first Set, so a missing one leaves both stored
    // records as they were.
    if (!bag) throw InventorySaveException("InventorySave: the player's bag is not loaded");
    if (!GameResources::BaseContainer()) throw InventorySaveException("InventorySave: the base storage is not loaded");
    Data record;
    record.Fill(bag->View());
    data.Set(BagKey, record);
    record.Fill(GameResources::BaseContainer()->View());
    data.Set(BaseKey, record);
}

Platform::Task<> InventorySave::Load(IData& data) {
    // Both records are read before anything changes, so a broken one leaves the game as it was.
    Data bagRecord;
    Data baseRecord;
    const bool hasBag = data.TryGet(BagKey, bagRecord);
    const bool hasBase = data.TryGet(BaseKey, baseRecord);
    // Runs even when neither record is stored, which leaves the game with empty containers. It
    // must come before Bag() below, which would otherwise return the container being replaced.
    CreateContainers();
    InventoryContainer& base = *GameResources::BaseContainer();
    std::vector<std::pair<ItemId, std::int32_t>> overflow;
    if (hasBag) {
        InventoryContainer* bag = Bag();
        for (const auto& [id, quantity] : bagRecord.Items) {
            const std::int32_t units = ToUnits(quantity);
            if (units == 0) continue;
            const auto result = bag->PutAny(*_stacks, id, units);
            // If 50 units are saved and the bag takes 30, the other 20 wait here. They are placed
            // only after the base storage's own items, so they cannot take room from those.
            if (result.NotPlaced > 0) overflow.emplace_back(id, result.NotPlaced);
        }
    }
    if (hasBase)
        for (const auto& [id, quantity] : baseRecord.Items) {
            const std::int32_t units = ToUnits(quantity);
            if (units == 0) continue;
            const auto result = base.PutAny(*_stacks, id, units);
            if (result.NotPlaced > 0)
                Platform::Log::Warning(fmt::format("The saved base storage holds {} of {} that find no room in it",
                                                   result.NotPlaced, id.ToString()));
        }
    // What the bag could not take goes to the base storage rather than being lost.
    for (const auto& [id, units] : overflow) {
        const auto result = base.PutAny(*_stacks, id, units);
        if (result.NotPlaced > 0)
            Platform::Log::Warning(fmt::format("The saved bag holds {} of {} that find no room in the bag or the base",
                                               result.NotPlaced, id.ToString()));
    }
    // The level is a function of the stored experience: settling it here keeps the level-up feature
    // from announcing the saved level again on the first frame as if it had just been earned.
    if (_levelUp) _levelUp->TryLevelUp();
    // All the work is done by now; the task exists for the signature and nothing is left to wait
    // for.
    return Platform::CompletedTask();
}

void InventorySave::Start() { CreateContainers(); }

}  // namespace Ecs::Game::Save
