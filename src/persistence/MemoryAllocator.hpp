#pragma once
// The first-fit allocator of the key-value store's arena: a list of runs that tiles the arena from 0,
// in pairs of an allocated run (even index) and the free run after it (odd index). A run is not an
// allocation: one allocated run holds many records back to back, each record's own Pointer is kept by
// the store.
//
// A failing Alloc or Release changes nothing (the free count and the runs stay as they were).
// Save/Restore keep one copy of the runs, for a caller that must undo a release when the allocation
// after it fails. Nothing allocates once the run list has grown to its working size.

#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace Tolvar::DataService {

struct Pointer {
    std::uint16_t Position = 0;
    std::uint16_t Length = 0;

    std::uint16_t EndPosition() const { return static_cast<std::uint16_t>(Position + Length); }
    // Touching ranges intersect.
    bool Intersects(const Pointer& other) const {
        return other.EndPosition() >= Position && EndPosition() >= other.Position;
    }
    friend bool operator==(const Pointer&, const Pointer&) = default;
    std::string ToString() const;
};

class MemoryAllocatorException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class MemoryAllocator {
public:
    static constexpr int ArenaSize = 0xFFFF;

    MemoryAllocator();

    // Thrown as "Can't alloc memory. Length {0} bytes. AvailableSpace: {1}." when no free run holds it.
    Pointer Alloc(std::size_t length);
    void Release(const Pointer& pointer);
    void Clear();

    std::uint16_t AvailableSpace() const { return _availableSpace; }
    std::span<const Pointer> Space() const { return _space; }

    void Save();
    void Restore();

private:
    void Compact();

    std::vector<Pointer> _space;
    std::uint16_t _availableSpace = ArenaSize;
    std::vector<Pointer> _saved;
    std::uint16_t _savedAvailable = ArenaSize;
};

}  // namespace Tolvar::DataService
