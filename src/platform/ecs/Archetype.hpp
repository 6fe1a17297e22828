#pragma once
// Archetype storage: one table per set of component types, one column per stored type, one row
// per entity. Columns grow by doubling (moving their elements); rows are removed by moving the last
// row into the hole, except while the world iterates, when the row is only marked dead (entity -1)
// and compacted once the outermost iteration ends, so rows never move under an iteration.

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/ecs/ComponentType.hpp"

namespace Platform::Ecs {

class Column {
public:
    explicit Column(const ComponentInfo* info) : _info(info) {}
    Column(Column&& other) noexcept;
    Column& operator=(Column&&) = delete;
    Column(const Column&) = delete;
    ~Column();

    void* At(std::uint32_t row) { return _data + static_cast<std::size_t>(row) * _info->ByteSize; }
    template <class T>
    T* Data() {
        return reinterpret_cast<T*>(_data);
    }
    std::uint32_t Size() const { return _size; }
    const ComponentInfo& Info() const { return *_info; }

    void Reserve(std::uint32_t capacity);
    void PushMove(void* src);  // move-constructs a new last element from src
    void PushDefault();
    void SwapRemove(std::uint32_t row);  // destroys row, moves the last element into it
    void PopDestroy();

private:
    const ComponentInfo* _info;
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
    struct Edge {
        int Type;
        Archetype* Target;
        std::vector<ColumnMove> Moves;
    };
    std::vector<Edge> AddEdges;
    std::vector<Edge> RemoveEdges;
    // The moves from this archetype's columns into those `to` shares with it.
    std::vector<ColumnMove> MovesTo(const Archetype& to) const;

private:
    int _index;
    std::vector<int> _types;
    std::vector<std::int16_t> _slots;
    std::vector<Column> _columns;
};

}  // namespace Platform::Ecs
