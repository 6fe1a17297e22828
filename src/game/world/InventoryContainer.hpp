#pragma once
// Inventory containers on entities (the player's bag, the base storage, scene objects that ask for
// one), the feature that serves scene objects' container requests, and the shop over the base
// storage through which windows, the HUD and trade spend and give items.

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <span>
#include <vector>

#include "app/game/GameContracts.hpp"
#include "game/world/Bag.hpp"
#include "game/world/GameComponents.hpp"
#include "game/world/GameResources.hpp"
#include "game/world/QuestData.hpp"
#include "inventory/CellsFactory.hpp"
#include "inventory/IStackManipulator.hpp"

namespace Ecs::Game {

class InventoryContainer {
public:
    // Create gives the authored maximum; a container made otherwise takes any weight.
    std::int32_t MaximumWeight = std::numeric_limits<std::int32_t>::max();
    std::vector<std::shared_ptr<Tolvar::Hoardwell::ICell>> Cells;

    Tolvar::Hoardwell::Container View() const { return Cells; }
    // What fits of the item in the cells and under the maximum weight; NotPlaced stays the caller's.
    [[nodiscard]] Tolvar::Hoardwell::PutResult PutAny(Tolvar::Hoardwell::IStackManipulator& stacks, const ItemId& id,
                                                      std::int32_t quantity) const {
        return stacks.PutAny(View(), id, quantity, MaximumWeight);
    }

    // A container of `size` new cells (none for a negative size), registered in GameResources.Containers.
    static ContainerHandle Create(int size, int weight, Tolvar::Hoardwell::ICellsFactory& factory);
    // Frees the entity's container slot and removes its handle; an entity without one is left alone.
    static void Destroy(World& world, Entity entity);
};

// Turns each CreateInventoryContainer request into a container handle, in the frame it is seen.
class CreateInventorySystem final : public IGameExecuteFeature {
public:
    explicit CreateInventorySystem(Tolvar::Hoardwell::ICellsFactory& factory);
    void Execute(World& game) override;

private:
    Tolvar::Hoardwell::ICellsFactory& _factory;
    QueryDescription _query;
    std::vector<Entity> _scratch;
};

enum class EPurchaseState : std::int32_t { Success = 0, NotEnoughCurrency = 1 };

// Whether the shop (not a building) asked for the "NotEnoughResources" pop-up; kept on its request.
struct IsFromShopTag {};
using IsFromShop = Boxed<bool, IsFromShopTag>;

// Opens a pop-up window with the missing items of a purchase; the window disposes the bag.
class INotEnoughCurrencyPresenter {
public:
    virtual ~INotEnoughCurrencyPresenter() = default;
    virtual void Open(Bag bag, bool isFromShop) = 0;
};

// The pop-up as the shop opens it: a window request of the input world carrying the missing items and
// whether the shop asked.
class NotEnoughCurrencyPopUp final : public INotEnoughCurrencyPresenter {
public:
    explicit NotEnoughCurrencyPopUp(World& input) : _input(input) {}
    void Open(Bag bag, bool isFromShop) override;

private:
    World& _input;
};

// The trade library's view of the base storage.
class IInventory {
public:
    virtual ~IInventory() = default;
    // What did not fit in the storage is not stored: the result is those units (0 when all fitted).
    virtual std::int32_t Add(const ItemId& id, std::int32_t quantity) = 0;
    virtual void Remove(const ItemId& id, std::int32_t quantity) = 0;
    virtual std::int32_t Count(const ItemId& id) = 0;
    virtual bool Has(const ItemId& id) = 0;
};

// Spending and giving items in the base storage (GameResources.BaseContainer).
class InventoryShop final : public IInventory {
public:
    template <class T>
    using PurchaseCallback = std::function<void(const T&, EPurchaseState, Bag)>;

    InventoryShop(Tolvar::Hoardwell::IStackManipulator& stackManipulator, INotEnoughCurrencyPresenter& presenter);
    ~InventoryShop() override;
    InventoryShop(const InventoryShop&) = delete;
    InventoryShop& operator=(const InventoryShop&) = delete;
    // The game scope's last shop constructed and still alive (the trade library reaches the storage
    // through it); none outside every game scope.
    static InventoryShop* Instance();

    std::int32_t Add(const ItemId& id, std::int32_t quantity) override;
    void Remove(const ItemId& id, std::int32_t quantity) override;
    std::int32_t Count(const ItemId& id) override;
    bool Has(const ItemId& id) override;

    // Calls back before returning: NotEnoughCurrency with a bag of every shortfall (nothing removed;
    // the receiver owns the bag), or Success with an empty bag once every price is removed.
    template <class T>
    void Purchase(std::span<const Price> prices, const T& data, const PurchaseCallback<T>& onComplete) {
        const auto [state, bag] = Purchase(prices);
        onComplete(data, state, bag);
    }
    std::pair<EPurchaseState, Bag> Purchase(std::span<const Price> prices);
    bool HasEnoughCurrency(std::span<const Price> prices);
    // Places what fits of each resource; the result lists what found no cell (empty when all fitted).
    std::vector<Price> Give(std::span<const Price> resources);
    void ShowNotEnoughCurrency(Bag bag, bool isFromShop);

private:
    const InventoryContainer& BaseContainer() const;
    Tolvar::Hoardwell::Container Base() const;

    Tolvar::Hoardwell::IStackManipulator& _stackManipulator;
    INotEnoughCurrencyPresenter& _presenter;
};

}  // namespace Ecs::Game
