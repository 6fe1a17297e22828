// Shared pools of scratch arrays and lists for per-frame code (query results, path buffers, task lists).
//
// ArrayPool<T>::Shared().Rent(n) hands out an array of at least n elements (a power of two, 16 or more;
// exactly 0 for n == 0) inside a PooledArray guard that gives it back when it goes out of scope or at
// Return(). Arrays come back without clearing: a rented array holds whatever its last user left, so
// callers write before they read. Each size keeps up to MaxPerSize free arrays; more are freed.
//
// ListPool<T>::Get() hands out an empty std::vector inside a PooledList guard; the list is cleared (its
// capacity kept) when it goes back. Reused result buffers are overwritten by the next user.
//
// A guard gives its object back exactly once: guards move but do not copy, and a moved-from guard holds
// nothing. Once the pool is warm, renting and returning allocate nothing. Pools live for the process;
// guards must not outlive it (no static guards). Main thread only.
#pragma once

#include <bit>
#include <cstddef>
#include <memory>
#include <span>
#include <stdexcept>
#include <utility>
#include <vector>

namespace Platform {

template <class T>
class ArrayPool;

template <class T>
class PooledArray {
public:
    PooledArray() = default;
    PooledArray(PooledArray&& other) noexcept
        : _pool(std::exchange(other._pool, nullptr)),
          _data(std::exchange(other._data, nullptr)),
          _size(std::exchange(other._size, 0)) {}
    PooledArray& operator=(PooledArray&& other) noexcept {
        if (this != &other) {
            Return();
            _pool = std::exchange(other._pool, nullptr);
            _data = std::exchange(other._data, nullptr);
            _size = std::exchange(other._size, 0);
        }
        return *this;
    }
    PooledArray(const PooledArray&) = delete;
    PooledArray& operator=(const PooledArray&) = delete;
    ~PooledArray() { Return(); }

    T* Data() const { return _data; }
    // The whole array, which may be longer than asked for.
    std::size_t Size() const { return _size; }
    std::span<T> Span() const { return {_data, _size}; }
    T& operator[](std::size_t i) const { return _data[i]; }
    T* begin() const { return _data; }
    T* end() const { return _data + _size; }
    // Gives the array back now; the guard is empty afterwards.
    void Return();

private:
    friend class ArrayPool<T>;
    PooledArray(ArrayPool<T>* pool, T* data, std::size_t size) : _pool(pool), _data(data), _size(size) {}
    ArrayPool<T>* _pool = nullptr;
    T* _data = nullptr;
    std::size_t _size = 0;
};

template <class T>
class ArrayPool {
public:
    static constexpr std::size_t MinimumSize = 16;
    static constexpr std::size_t MaxPerSize = 32;
    // Arrays larger than this are refused (std::length_error): a request that big is a fault.
    static constexpr std::size_t MaximumSize = std::size_t(1) << 30;

    ArrayPool() = default;
    ArrayPool(const ArrayPool&) = delete;
    ArrayPool& operator=(const ArrayPool&) = delete;

    static ArrayPool& Shared() {
        static ArrayPool pool;
        return pool;
    }

    PooledArray<T> Rent(std::size_t minimumLength) {
        if (minimumLength == 0) return {};
        if (minimumLength > MaximumSize) throw std::length_error("ArrayPool: requested array is too large");
        std::size_t size = std::bit_ceil(minimumLength < MinimumSize ? MinimumSize : minimumLength);
        auto& bucket = Bucket(size);
        if (!bucket.empty()) {
            T* data = bucket.back().release();
            bucket.pop_back();
            return {this, data, size};
        }
        return {this, new T[size](), size};
    }
    // Free arrays of exactly `size` elements (a size Rent hands out).
    std::size_t FreeCount(std::size_t size) const {
        int index = BucketIndex(size);
        return index < int(_buckets.size()) ? _buckets[index].size() : 0;
    }

private:
    friend class PooledArray<T>;
    static int BucketIndex(std::size_t size) { return std::countr_zero(size); }
    std::vector<std::unique_ptr<T[]>>& Bucket(std::size_t size) {
        std::size_t index = std::size_t(BucketIndex(size));
        if (_buckets.size() <= index) _buckets.resize(index + 1);
        auto& bucket = _buckets[index];
        if (bucket.capacity() == 0) bucket.reserve(MaxPerSize);
        return bucket;
    }
    void Give(T* data, std::size_t size) {
        auto& bucket = Bucket(size);
        if (bucket.size() >= MaxPerSize) {
            delete[] data;
            return;
        }
        bucket.emplace_back(data);
    }
    std::vector<std::vector<std::unique_ptr<T[]>>> _buckets;
};

template <class T>
void PooledArray<T>::Return() {
    if (_pool != nullptr) _pool->Give(_data, _size);
    _pool = nullptr;
    _data = nullptr;
    _size = 0;
}

template <class T>
class ListPool;

template <class T>
class PooledList {
public:
    PooledList() = default;
    PooledList(PooledList&& other) noexcept
        : _pool(std::exchange(other._pool, nullptr)), _list(std::exchange(other._list, nullptr)) {}
    PooledList& operator=(PooledList&& other) noexcept {
        if (this != &other) {
            Return();
            _pool = std::exchange(other._pool, nullptr);
            _list = std::exchange(other._list, nullptr);
        }
        return *this;
    }
    PooledList(const PooledList&) = delete;
    PooledList& operator=(const PooledList&) = delete;
    ~PooledList() { Return(); }

    // False for an empty (moved-from or returned) guard.
    explicit operator bool() const { return _list != nullptr; }
    std::vector<T>& operator*() const { return *_list; }
    std::vector<T>* operator->() const { return _list; }
    std::vector<T>& List() const { return *_list; }
    // Gives the list back now (cleared); the guard is empty afterwards.
    void Return();

private:
    friend class ListPool<T>;
    PooledList(ListPool<T>* pool, std::vector<T>* list) : _pool(pool), _list(list) {}
    ListPool<T>* _pool = nullptr;
    std::vector<T>* _list = nullptr;
};

template <class T>
class ListPool {
public:
    ListPool() = default;
    ListPool(const ListPool&) = delete;
    ListPool& operator=(const ListPool&) = delete;

    static ListPool& Shared() {
        static ListPool pool;
        return pool;
    }
    static PooledList<T> Get() { return Shared().Take(); }

    // The most recently returned list first (its memory is the warmest).
    PooledList<T> Take() {
        if (_free.empty()) {
            _all.push_back(std::make_unique<std::vector<T>>());
            // Room for every list made, so giving one back never allocates.
            _free.reserve(_all.capacity());
            return {this, _all.back().get()};
        }
        std::vector<T>* list = _free.back();
        _free.pop_back();
        return {this, list};
    }
    std::size_t FreeCount() const { return _free.size(); }

private:
    friend class PooledList<T>;
    void Give(std::vector<T>* list) {
        list->clear();
        _free.push_back(list);
    }
    std::vector<std::unique_ptr<std::vector<T>>> _all;
    std::vector<std::vector<T>*> _free;
};

template <class T>
void PooledList<T>::Return() {
    if (_pool != nullptr) _pool->Give(_list);
    _pool = nullptr;
    _list = nullptr;
}

}  // namespace Platform
