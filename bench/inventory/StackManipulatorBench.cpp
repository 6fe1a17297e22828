// Put and Count over the two sizes of inventory the game has: a 64-cell bag and a 500-cell storage,
// both mostly filled with a mix of items, the measured item held near the end.
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "inventory/CellModel.hpp"
#include "inventory/IItemsDatabase.hpp"
#include "inventory/ItemInstanceDatabase.hpp"
#include "inventory/ItemsFactory.hpp"
#include "inventory/StackManipulator.hpp"

namespace {

using namespace Tolvar::Hoardwell;

class Items : public IItemsDatabase {
public:
    const Item& Get(const ItemId& id) const override {
        for (const Item& item : AllItems) {
            if (item.Id == id) {
                return item;
            }
        }
        throw std::runtime_error("Item with id '" + id.ToString() + "' not found.");
    }
    bool TryGet(const ItemId&, const Item*&) const override { throw std::logic_error("not used"); }
    std::span<const Item> All() const override { return AllItems; }
    bool Has(const ItemId&) const override { throw std::logic_error("not used"); }

    std::vector<Item> AllItems;
};

struct World {
    explicit World(int cellCount) {
        // Sixteen kinds of item like a game's resources: stack sizes 0, 1 and 20.
        for (int i = 0; i < 16; ++i) {
            Item item;
            item.Id = ItemId::Create("Bench", "Item" + std::to_string(i));
            item.StackSize = i == 0 ? 0 : (i % 4 == 1 ? 1 : 20);
            item.Weight = 0.5f;
            items.AllItems.push_back(item);
        }
        // Four cells in five hold something; the measured items sit in the last filled cells.
        for (int i = 0; i < cellCount; ++i) {
            auto cell = std::make_shared<CellModel>(CellId::Create(), &factory);
            if (i % 5 != 4) {
                const Item& item = items.AllItems[static_cast<std::size_t>(2 + i % 13)];
                cell->Set(factory.Create(item.Id, item.StackSize == 1 ? 1 : 7));
            }
            cells.push_back(std::move(cell));
        }
        cells[static_cast<std::size_t>(cellCount - 2)]->Set(factory.Create(Unlimited(), 1));
    }

    const ItemId& Unlimited() const { return items.AllItems[0].Id; }
    const ItemId& Stacked() const { return items.AllItems[2].Id; }

    Items items;
    ItemInstanceDatabase registry;
    ItemsFactory factory{registry};
    StackManipulator stacks{items, factory};
    std::vector<std::shared_ptr<ICell>> cells;
};

// One factory for the whole program, made on first use.
void EnsureIds() { static ItemIdFactory factory; }

// Topping up a stack that sits at the end: every used cell is tested, no instance is made.
void BM_PutOntoLastStack(benchmark::State& state) {
    EnsureIds();
    World world(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(world.stacks.Put(world.cells, world.Unlimited(), 1));
    }
}

// A put that tops up the item's stacks and starts new ones, undone by a remove of the same amount.
void BM_PutAndRemoveNewStacks(benchmark::State& state) {
    EnsureIds();
    World world(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(world.stacks.Put(world.cells, world.Stacked(), 45));
        world.stacks.Remove(world.cells, world.Stacked(), 45);
    }
}

void BM_Count(benchmark::State& state) {
    EnsureIds();
    World world(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(world.stacks.Count(world.cells, world.Stacked()));
    }
}

void BM_Weight(benchmark::State& state) {
    EnsureIds();
    World world(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(world.stacks.Weight(world.cells));
    }
}

// 64: the player's bag; 500: the base storage.
BENCHMARK(BM_PutOntoLastStack)->Arg(64)->Arg(500);
BENCHMARK(BM_PutAndRemoveNewStacks)->Arg(64)->Arg(500);
BENCHMARK(BM_Count)->Arg(64)->Arg(500);
BENCHMARK(BM_Weight)->Arg(64)->Arg(500);

}  // namespace
