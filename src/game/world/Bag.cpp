/*
 * Lends out arrays of power-of-two length from one static pool that owns them through unique_ptr.
 * Rent takes from the matching bucket's free list or makes a new array, Return checks the array
 * against the map of known ones before putting it back, and Dispose hands a bag's array to Return.
 */
#include "game/world/Bag.hpp"

#include <array>
#include <bit>
#include <memory>
#include <stdexcept>
#include <unordered_map>
#include <vector>

namespace Ecs::Game {

namespace {

struct Bucket {
    std::vector<std::unique_ptr<BagItem[]>> Made;
    std::vector<BagItem*> Free;
};

struct Pool {
    // Bucket k holds arrays of 2^k entries.
    std::array<Bucket, 32> Buckets;
    // Every array made, with whether it is out (rented) now.
    std::unordered_map<const BagItem*, bool> Out;
};

Pool& GetPool() {
    static Pool pool;
    return pool;
}

}  // namespace

std::span<BagItem> BagItemArrayPool::Rent(std::size_t minimumLength) {
    // A request for 5 becomes 8 and uses bucket 3; 0 becomes 1 and uses bucket 0.
    const std::size_t length = std::bit_ceil(minimumLength == 0 ? std::size_t{1} : minimumLength);
    const auto k = static_cast<std::size_t>(std::countr_zero(length));
    if (k >= 32) throw std::length_error("A bag of that many entries cannot be made");
    Pool& pool = GetPool();
    Bucket& bucket = pool.Buckets[k];
    if (bucket.Free.empty()) {
        bucket.Made.push_back(std::make_unique<BagItem[]>(length));
        BagItem* made = bucket.Made.back().get();
        pool.Out[made] = true;
        // Room for as many free entries as the bucket has arrays lets Return push them back
        // without allocating.
        bucket.Free.reserve(bucket.Made.size());
        return {made, length};
    }
    BagItem* array = bucket.Free.back();
    bucket.Free.pop_back();
    pool.Out[array] = true;
    return {array, length};
}

void BagItemArrayPool::Return(std::span<BagItem> array) {
    Pool& pool = GetPool();
    // The start address identifies the array and its size picks the bucket, so the whole rented
    // span must come back, not a part of it.
    const auto found = pool.Out.find(array.data());
    if (found == pool.Out.end() || !std::has_single_bit(array.size()))
        throw std::logic_error("This array of bag entries does not come from the pool");
    if (!found->second) throw std::logic_error("An array of bag entries was returned twice");
    found->second = false;
    pool.Buckets[static_cast<std::size_t>(std::countr_zero(array.size()))].Free.push_back(array.data());
}

std::size_t BagItemArrayPool::FreeCount() {
    std::size_t count = 0;
    for (const Bucket& bucket : GetPool().Buckets) count += bucket.Free.size();
    return count;
}

void Bag::Dispose() {
    if (Array.data() == nullptr) return;
    BagItemArrayPool::Return(Array);
}

}  // namespace Ecs::Game
