#pragma once
// Item quantities in an array taken from the shared pool of BagItem arrays: the contents of a pickup
// and the missing items of a failed purchase.
//
// Ownership: whoever receives a bag that holds an array disposes it exactly once; entries must not be
// read after that. The pool keeps every array it made for the whole run and hands returned arrays out
// again, so a steady game allocates nothing; returning an array twice (or one the pool never gave)
// throws std::logic_error instead of handing one array to two owners. Main thread only.

#include <cstddef>
#include <cstdint>
#include <span>

#include "foundation/identifier/ItemId.hpp"

namespace Ecs::Game {

struct BagItem {
    Tolvar::Identifier::ItemId Id{};
    // Whole numbers in practice.
    double Quantity = 0.0;
    BagItem() = default;
    BagItem(Tolvar::Identifier::ItemId id, double quantity) : Id(id), Quantity(quantity) {}
    friend bool operator==(const BagItem&, const BagItem&) = default;
};

// The shared pool: Rent gives an array of at least the asked length (a power of two, 1 or more),
// not cleared; Return takes it back.
class BagItemArrayPool {
public:
    static std::span<BagItem> Rent(std::size_t minimumLength);
    static void Return(std::span<BagItem> array);
    // Arrays waiting in the pool, over all lengths.
    static std::size_t FreeCount();
};

struct Bag {
    std::span<BagItem> Array{};
    std::int32_t ArrayLength = 0;
    float Weight = 0.0f;

    Bag() = default;
    Bag(std::span<BagItem> array, std::int32_t arrayLength, float weight)
        : Array(array), ArrayLength(arrayLength), Weight(weight) {}

    // The valid entries.
    std::span<const BagItem> Items() const { return Array.first(static_cast<std::size_t>(ArrayLength)); }
    // Returns the array to the pool without clearing it; a bag without an array does nothing.
    void Dispose();
    friend bool operator==(const Bag& a, const Bag& b) {
        return a.Array.data() == b.Array.data() && a.Array.size() == b.Array.size() && a.ArrayLength == b.ArrayLength &&
               a.Weight == b.Weight;
    }
};

}  // namespace Ecs::Game
