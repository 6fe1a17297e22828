/*
 * Stores component values in untyped columns through the operations in ComponentInfo, and works
 * out which column holds which type. Trivial types are copied as bytes; others are
 * move-constructed and destroyed one by one. An archetype's columns must grow and shrink together,
 * as a row index means the same entity in each.
 */
#include "platform/ecs/Archetype.hpp"

#include <algorithm>
#include <cstring>
#include <new>

namespace Platform::Ecs {

Column::Column(Column&& other) noexcept
    : _info(other._info),
      _stride(other._stride),
      _trivial(other._trivial),
      _data(other._data),
      _size(other._size),
      _capacity(other._capacity) {
    other._data = nullptr;
    other._size = other._capacity = 0;
}

Column::~Column() {
    if (!_info->Trivial)
        for (std::uint32_t i = 0; i < _size; ++i) _info->Destroy(At(i));
    if (_data) ::operator delete(_data, std::align_val_t(_info->Align));
}

void Column::Reserve(std::uint32_t capacity) {
    if (capacity <= _capacity) return;
    auto* data = static_cast<std::byte*>(
        ::operator new(static_cast<std::size_t>(capacity) * _info->ByteSize, std::align_val_t(_info->Align)));
    // The size test keeps memcpy from being handed the null buffer of a column that has never
    // grown.
    if (_info->Trivial && _size > 0) {
        std::memcpy(data, _data, static_cast<std::size_t>(_size) * _info->ByteSize);
    } else {
        for (std::uint32_t i = 0; i < _size; ++i) {
            void* src = At(i);
            _info->MoveConstruct(data + static_cast<std::size_t>(i) * _info->ByteSize, src);
            _info->Destroy(src);
        }
    }
    if (_data) ::operator delete(_data, std::align_val_t(_info->Align));
    _data = data;
    _capacity = capacity;
}

void Column::PushMoveSlow(void* src) {
    if (_size == _capacity) Reserve(std::max<std::uint32_t>(8, _capacity * 2));
    if (_info->Trivial)
        std::memcpy(At(_size), src, _info->ByteSize);
    else
        _info->MoveConstruct(At(_size), src);
    ++_size;
}

void Column::TakeRowSlow(Column& source, std::uint32_t row) {
    // The value is moved out before the source closes the gap; the other order would overwrite it.
    PushMove(source.At(row));
    source.SwapRemove(row);
}

void Column::PushDefault() {
    if (_size == _capacity) Reserve(std::max<std::uint32_t>(8, _capacity * 2));
    _info->DefaultConstruct(At(_size));
    ++_size;
}

void Column::SwapRemoveSlow(std::uint32_t row) {
    const std::uint32_t last = _size - 1;
    // With 4 rows and row 1 removed, element 3 is assigned over 1, then destroyed at 3. The column
    // must not be empty, or last would wrap.
    if (row != last) _info->MoveAssign(At(row), At(last));
    _info->Destroy(At(last));
    --_size;
}

void Column::PopDestroy() {
    if (!_info->Trivial) _info->Destroy(At(_size - 1));
    --_size;
}

Archetype::Archetype(int index, std::vector<int> sortedTypes) : _index(index), _types(std::move(sortedTypes)) {
    // Relies on ascending ids: types 3, 5 and 9 give 10 slots. If 5 is a tag, slots 3, 5 and 9
    // become 0, -1 and 1, and the rest stay -2.
    const int maxId = _types.empty() ? -1 : _types.back();
    _slots.assign(static_cast<std::size_t>(maxId + 1), Absent);
    for (int t : _types) {
        const ComponentInfo& info = ComponentInfoOf(t);
        if (info.ByteSize == 0) {
            _slots[static_cast<std::size_t>(t)] = TagSlot;
        } else {
            _slots[static_cast<std::size_t>(t)] = static_cast<std::int16_t>(_columns.size());
            _columns.emplace_back(&info);
        }
    }
}

Archetype::ColumnMap Archetype::MapTo(const Archetype& to) const {
    ColumnMap map;
    for (int t : _types) {
        const std::int16_t from = Slot(t);
        // Tags have no column to move or drop.
        if (from < 0) continue;
        const std::int16_t into = to.Slot(t);
        if (into >= 0)
            map.Moves.push_back({from, into});
        else
            map.Dropped.push_back(from);
    }
    return map;
}

}  // namespace Platform::Ecs
