#include "InventoryFixture.hpp"

#include <charconv>
#include <set>
#include <stdexcept>

namespace InventoryTests {
namespace {

// The item-id factory of the test program, with an empty word list.
class ItemIds : public ::testing::Environment {
public:
    void SetUp() override { _factory = std::make_unique<ItemIdFactory>(); }
    void TearDown() override { _factory.reset(); }

private:
    std::unique_ptr<ItemIdFactory> _factory;
};

[[maybe_unused]] ::testing::Environment* const Ids = ::testing::AddGlobalTestEnvironment(new ItemIds);

}  // namespace

ItemId Id(std::string_view a, std::string_view b) { return ItemId::Create(a, b); }

ItemId ItemsTable::Add(const ItemId& id, std::int32_t stackSize, float weight) {
    Item item;
    item.Id = id;
    item.StackSize = stackSize;
    item.Weight = weight;
    for (Item& existing : _items) {
        if (existing.Id == id) {
            existing = item;
            return id;
        }
    }
    _items.push_back(item);
    return id;
}

const Item& ItemsTable::Get(const ItemId& id) const {
    for (const Item& item : _items) {
        if (item.Id == id) {
            return item;
        }
    }
    throw std::runtime_error("Item with id '" + id.ToString() + "' not found.");
}

bool ItemsTable::TryGet(const ItemId& id, const Item*& result) const {
    for (const Item& item : _items) {
        if (item.Id == id) {
            result = &item;
            return true;
        }
    }
    result = nullptr;
    return false;
}

bool ItemsTable::Has(const ItemId& id) const {
    const Item* found = nullptr;
    return TryGet(id, found);
}

Inventory::Inventory() = default;

namespace {

std::int32_t Number(std::string_view text) {
    std::int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size()) {
        throw std::invalid_argument("bad cell token number: " + std::string(text));
    }
    return value;
}

}  // namespace

std::vector<std::shared_ptr<ICell>> Inventory::Cells(std::string_view text, const ItemId& item, const ItemId& other) {
    std::vector<std::shared_ptr<ICell>> cells;
    std::size_t position = 0;
    while (position < text.size()) {
        const std::size_t end = text.find_first_of(" ,", position);
        std::string_view token =
            text.substr(position, end == std::string_view::npos ? std::string_view::npos : end - position);
        position = end == std::string_view::npos ? text.size() : end + 1;
        if (token.empty()) {
            continue;
        }
        auto cell = std::make_shared<CellModel>(CellId::Create(), &Factory);
        if (token.front() == '#') {
            cell->SetBroken(true);
            token.remove_prefix(1);
        }
        if (const std::size_t plus = token.find('+'); plus != std::string_view::npos) {
            cell->SetAdditionalStackSize(Number(token.substr(plus + 1)));
            token = token.substr(0, plus);
        }
        if (!token.empty() && token != "_") {
            const bool isOther = token.front() == 'o';
            cell->Set(Factory.Create(isOther ? other : item, Number(isOther ? token.substr(1) : token)));
        }
        cells.push_back(std::move(cell));
    }
    return cells;
}

std::string Inventory::Describe(const std::vector<std::shared_ptr<ICell>>& cells, const ItemId& item,
                                const ItemId& other) {
    std::string text;
    for (const auto& cell : cells) {
        if (!text.empty()) {
            text += ' ';
        }
        if (cell->IsBroken()) {
            text += '#';
        }
        const auto& instance = cell->Item();
        if (!instance) {
            text += '_';
        } else if (instance->ItemId == item) {
            text += std::to_string(instance->Quantity);
        } else if (instance->ItemId == other) {
            text += 'o' + std::to_string(instance->Quantity);
        } else {
            text += '?' + instance->ItemId.ToString() + ':' + std::to_string(instance->Quantity);
        }
        if (cell->AdditionalStackSize() != 0) {
            text += '+' + std::to_string(cell->AdditionalStackSize());
        }
    }
    return text;
}

std::string Inventory::RegistryMismatch(const std::vector<std::shared_ptr<ICell>>& cells) const {
    std::set<std::int32_t> held;
    std::string problems;
    for (const auto& cell : cells) {
        if (const auto& instance = cell->Item()) {
            held.insert(instance->Id);
            std::shared_ptr<ItemInstance> registered;
            if (!Registry.TryGet(instance->Id, registered) || registered != instance) {
                problems += "instance " + std::to_string(instance->Id) + " is held but not registered; ";
            }
        }
    }
    if (Registry.Size() != held.size()) {
        problems += std::to_string(Registry.Size()) + " registered but " + std::to_string(held.size()) + " held";
    }
    return problems;
}

}  // namespace InventoryTests
