#pragma once
// Archetype storage: one table per set of component types, one column per stored type, one row
// per entity. Columns grow by doubling (moving their elements); rows are removed by moving the last
// row into the hole, except while the world iterates, when the row is only marked dead (entity -1)
// and compacted once the outermost iteration ends, so rows never move under an iteration.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>
#include <utility>
#include <vector>

#include "platform/ecs/ComponentType.hpp"

namespace Platform::Ecs {

class Column {
public:
    explicit Column(const ComponentInfo* info) : _info(info), _stride(info->ByteSize), _trivial(info->Trivial) {}
    Column(Column&& other) noexcept;
    Column& operator=(Column&&) = delete;
    Column(const Column&) = delete;
    ~Column();

    void* At(std::uint32_t row) { return _data + static_cast<std::size_t>(row) * _stride; }
    template <class T>
    T* Data() {
        return reinterpret_cast<T*>(_data);
    }
    std::uint32_t Size() const { return _size; }
    const ComponentInfo& Info() const { return *_info; }

    void Reserve(std::uint32_t capacity);
    // Move-constructs a new last element from src.
    void PushMove(void* src) {
        if (_size == _capacity || !_trivial) return PushMoveSlow(src);
        CopyValue(At(_size), src, _stride);
        ++_size;
    }
    // The typed form, for callers that know the type.
    template <class T>
    void PushValue(T& value) {
        if (_size == _capacity) Reserve(std::max<std::uint32_t>(8, _capacity * 2));
        ::new (At(_size)) T(std::move(value));
        ++_size;
    }
    void PushDefault();
    // Destroys row, moves the last element into it.
    void SwapRemove(std::uint32_t row) {
        if (!_trivial) return SwapRemoveSlow(row);
        const std::uint32_t last = --_size;
        if (row != last) CopyValue(At(row), At(last), _stride);
    }
    void PopDestroy();
    // Appends `source`'s row here and swap-removes it there: one column's part of a move.
    void TakeRow(Column& source, std::uint32_t row) {
        if (!_trivial || _size == _capacity) return TakeRowSlow(source, row);
        // Everything read before the first copy: byte copies may alias these members, so the
        // compiler would otherwise reload them after each one.
        const std::size_t stride = _stride;
        std::byte* const to = _data + static_cast<std::size_t>(_size) * stride;
        std::byte* const base = source._data;
        const std::uint32_t last = source._size - 1;
        ++_size;
        source._size = last;
        CopyValue(to, base + static_cast<std::size_t>(row) * stride, stride);
        if (row != last)
            CopyValue(base + static_cast<std::size_t>(row) * stride, base + static_cast<std::size_t>(last) * stride,
                      stride);
    }

private:
    // Components are mostly a few words: fixed-size copies compile to plain moves.
    static void CopyValue(void* to, const void* from, std::size_t size) {
        // Tested branches, not a jump table: each column takes the same branch every time.
        if (size == 4)
            std::memcpy(to, from, 4);
        else if (size == 8)
            std::memcpy(to, from, 8);
        else if (size == 12)
            std::memcpy(to, from, 12);
        else if (size == 16)
            std::memcpy(to, from, 16);
        else
            std::memcpy(to, from, size);
    }
    void PushMoveSlow(void* src);
    void SwapRemoveSlow(std::uint32_t row);
    void TakeRowSlow(Column& source, std::uint32_t row);

    const ComponentInfo* _info;
    std::size_t _stride;  // the info's size and triviality, kept here to spare a load per access
    bool _trivial;
    std::byte* _data = nullptr;
    std::uint32_t _size = 0;
    std::uint32_t _capacity = 0;
};

class Archetype {
public:
    static constexpr std::int16_t Absent = -2;
    static constexpr std::int16_t TagSlot = -1;

    Archetype(int index, std::vector<int> sortedTypes);

    int Index() const { return _index; }  // creation order in its world
    const std::vector<int>& Types() const { return _types; }
    std::uint32_t Size() const { return static_cast<std::uint32_t>(Entities.size()); }

    bool Has(int typeId) const { return Slot(typeId) != Absent; }
    // Column index of a stored type, TagSlot for a tag, Absent when not in the set.
    std::int16_t Slot(int typeId) const {
        return typeId < static_cast<int>(_slots.size()) ? _slots[static_cast<std::size_t>(typeId)] : Absent;
    }
    Column& ColumnAt(std::int16_t slot) { return _columns[static_cast<std::size_t>(slot)]; }
    Column* Columns() { return _columns.data(); }
    std::size_t ColumnCount() const { return _columns.size(); }

    // Row of entity ids; -1 marks a row removed during iteration.
    std::vector<std::int32_t> Entities;
    std::uint32_t DeadRows = 0;

    // Transitions to the archetype with one type more or less, found once then kept with the
    // column-to-column moves an entity makes along them.
    struct ColumnMove {
        std::int16_t From;
        std::int16_t To;
    };
    struct ColumnMap {
        std::vector<ColumnMove> Moves;      // columns `to` shares with this archetype
        std::vector<std::int16_t> Dropped;  // columns of this archetype that `to` lacks
    };
    struct Edge {
        int Type;
        Archetype* Target;
        ColumnMap Map;
    };
    std::vector<Edge> AddEdges;
    std::vector<Edge> RemoveEdges;
    ColumnMap MapTo(const Archetype& to) const;

private:
    int _index;
    std::vector<int> _types;
    std::vector<std::int16_t> _slots;
    std::vector<Column> _columns;
};

}  // namespace Platform::Ecs
