/*
 * Creates storage containers on request and runs the shop that spends from and pays into the base
 * storage. Containers live in a shared resource table and entities hold only handles, so releasing
 * one means clearing both the table slot and the component. The shop reaches the base storage anew
 * on each operation and leaves the stack work to the manipulator it was given. It also registers
 * itself in the current game state, which is how code without access to the container finds it. A
 * shortage found by a purchase comes back as a bag that can be passed on to the pop-up presenter.
 */
#include "game/world/InventoryContainer.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include <fmt/format.h>

#include "app/game/GameState.hpp"
#include "app/input/InputExtensions.hpp"
#include "platform/core/Log.hpp"
#include "platform/scene/Object.hpp"

namespace Ecs::Game {

namespace {
// Quantities are whole numbers: truncated toward zero, held to the 32-bit range.
std::int32_t ToCount(double quantity) {
    // NaN and out-of-range values are dealt with first because converting them to an integer is
    // undefined. 2.9 becomes 2, -2.9 becomes -2 and 3e9 becomes 2147483647.
    if (std::isnan(quantity)) return 0;
    const double t = std::trunc(quantity);
    if (t >= static_cast<double>(std::numeric_limits<std::int32_t>::max()))
        return std::numeric_limits<std::int32_t>::max();
    if (t <= static_cast<double>(std::numeric_limits<std::int32_t>::min()))
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(t);
}

// The game scope's shop.
struct ShopInstance {
    InventoryShop* Shop = nullptr;
};

// Gives null when there is no current game state, which lets the shop's destructor run after the
// state is gone.
ShopInstance* FindShopInstance() {
    GameState* state = GameState::TryCurrent();
    return state ? state->Find<ShopInstance>() : nullptr;
}
}  // namespace

// A size of zero or less makes a container without cells. The returned handle is what keeps track
// of the table slot, so it has to end up in Destroy for the slot to be released.
ContainerHandle InventoryContainer::Create(int size, int weight, Tolvar::Hoardwell::ICellsFactory& factory) {
    auto container = std::make_shared<InventoryContainer>();
    if (size > 0) {
        container->Cells.reserve(static_cast<std::size_t>(size));
        for (int i = 0; i < size; ++i) container->Cells.push_back(factory.Create());
    }
    container->MaximumWeight = weight;
    return GameResources::Containers().Add(ContainerSlot{std::move(container)});
}

void InventoryContainer::Destroy(World& world, Entity entity) {
    const ContainerHandle* handle = world.TryGet<ContainerHandle>(entity);
    if (!handle) return;
    // The slot goes first: the handle pointer refers to the component that the next line removes.
    // An entity without a handle is left alone, so a second call does nothing.
    GameResources::Containers().Remove(*handle);
    world.Remove<ContainerHandle>(entity);
}

CreateInventorySystem::CreateInventorySystem(Tolvar::Hoardwell::ICellsFactory& factory) : _factory(factory) {
    _query.WithAll<CreateInventoryContainer>();
}

void CreateInventorySystem::Execute(World& game) {
    _scratch.clear();
    game.GetEntities(_query, _scratch);
    for (Entity entity : _scratch) {
        // Copied because adding the handle can move the entity's components. Removing the request
        // afterwards makes sure it is served once.
        const CreateInventoryContainer request = game.Get<CreateInventoryContainer>(entity);
        game.Add(entity, InventoryContainer::Create(request.Cells, request.Weight, _factory));
        game.Remove<CreateInventoryContainer>(entity);
    }
}

InventoryShop::InventoryShop(Tolvar::Hoardwell::IStackManipulator& stackManipulator,
                             INotEnoughCurrencyPresenter& presenter)
    : _stackManipulator(stackManipulator), _presenter(presenter) {
    GameState::Of<ShopInstance>().Shop = this;
}

InventoryShop::~InventoryShop() {
    // Clears the entry only if it still names this shop, so destroying an old shop does not
    // unregister a newer one.
    if (ShopInstance* instance = FindShopInstance(); instance && instance->Shop == this) instance->Shop = nullptr;
}

InventoryShop* InventoryShop::Instance() {
    const ShopInstance* instance = FindShopInstance();
    return instance ? instance->Shop : nullptr;
}

// Shop operations that touch the storage come through here, so they throw MissingReferenceError
// until the base storage is loaded.
const InventoryContainer& InventoryShop::BaseContainer() const {
    if (!GameResources::BaseContainer()) throw Platform::MissingReferenceError("The base storage is not loaded");
    return *GameResources::BaseContainer();
}

Tolvar::Hoardwell::Container InventoryShop::Base() const { return BaseContainer().View(); }

namespace {
void WarnNotPlaced(const ItemId& id, std::int32_t notPlaced) {
    Platform::Log::Warning(fmt::format("The base storage has no room for {} of {}", notPlaced, id.ToString()));
}
}  // namespace

// Returns the amount that did not fit, 0 when everything was placed. What did fit stays in the
// storage.
std::int32_t InventoryShop::Add(const ItemId& id, std::int32_t quantity) {
    const Tolvar::Hoardwell::PutResult result = BaseContainer().PutAny(_stackManipulator, id, quantity);
    if (!result.AllPlaced) WarnNotPlaced(id, result.NotPlaced);
    return result.AllPlaced ? 0 : result.NotPlaced;
}

void InventoryShop::Remove(const ItemId& id, std::int32_t quantity) { _stackManipulator.Remove(Base(), id, quantity); }

std::int32_t InventoryShop::Count(const ItemId& id) { return _stackManipulator.Count(Base(), id); }

bool InventoryShop::Has(const ItemId& id) { return Count(id) > 0; }

// Works in two passes: prices are first compared with the stock, and goods are taken only if
// nothing is short, so a refused purchase changes nothing. An empty price list succeeds.
std::pair<EPurchaseState, Bag> InventoryShop::Purchase(std::span<const Price> prices) {
    const auto base = Base();
    // Each price adds at most one shortage, so room for as many entries as there are prices is
    // enough.
    std::span<BagItem> missing = BagItemArrayPool::Rent(std::max<std::size_t>(5, prices.size()));
    std::int32_t n = 0;
    for (const Price& price : prices) {
        const std::int32_t count = _stackManipulator.Count(base, price.Id);
        // Records only the difference: a price of 10 against a stock of 7 is listed as 3 missing.
        if (price.Quantity > count) missing[static_cast<std::size_t>(n++)] = BagItem(price.Id, price.Quantity - count);
    }
    if (n > 0) return {EPurchaseState::NotEnoughCurrency, Bag(missing, n, 0.0f)};
    for (const Price& price : prices) _stackManipulator.Remove(base, price.Id, std::max(0, ToCount(price.Quantity)));
    BagItemArrayPool::Return(missing);
    return {EPurchaseState::Success, Bag()};
}

bool InventoryShop::HasEnoughCurrency(std::span<const Price> prices) {
    const auto base = Base();
    for (const Price& price : prices)
        if (price.Quantity > _stackManipulator.Count(base, price.Id)) return false;
    return true;
}

// Carries on after an item that does not fit and collects the remainders: 50 given with room for
// 30 places 30 and returns an entry of 20. An empty result means everything was stored.
std::vector<Price> InventoryShop::Give(std::span<const Price> resources) {
    const InventoryContainer& base = BaseContainer();
    std::vector<Price> rest;
    for (const Price& price : resources) {
        // A negative quantity is treated as 0, so giving can never take goods out.
        const auto result = base.PutAny(_stackManipulator, price.Id, std::max(0, ToCount(price.Quantity)));
        if (result.AllPlaced) continue;
        WarnNotPlaced(price.Id, result.NotPlaced);
        rest.push_back({price.Id, static_cast<double>(result.NotPlaced)});
    }
    return rest;
}

void InventoryShop::ShowNotEnoughCurrency(Bag bag, bool isFromShop) { _presenter.Open(bag, isFromShop); }

// Opens the window as a request entity in the input world, then attaches the bag of shortages and
// the shop flag to that same entity for whoever handles the request.
void NotEnoughCurrencyPopUp::Open(Bag bag, bool isFromShop) {
    const Entity request = Ecs::Input::InputExtensions::OpenPopUpWindow(_input, "NotEnoughResources");
    _input.Add(request, bag);
    _input.Add(request, IsFromShop{isFromShop});
}

}  // namespace Ecs::Game
