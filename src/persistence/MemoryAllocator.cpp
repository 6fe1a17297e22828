/*
 * Hands out and takes back ranges of a 65535-byte arena by shifting lengths between neighbouring
 * runs; the bytes themselves are not touched here. Alloc grows an allocated run into the free run
 * after it, and Release gives a range back by shrinking, splitting or emptying the run that holds
 * it. Both call Compact when a run may have become empty, so that only the first allocated run and
 * the last free run can have length 0. The available count is kept equal to the sum of the free
 * runs.
 */
#include "persistence/MemoryAllocator.hpp"

#include <fmt/format.h>

namespace Tolvar::DataService {

std::string Pointer::ToString() const { return fmt::format("[P{0} L{1}]", Position, Length); }

// Clear has to run here: with an empty run list Alloc would find no free run at all.
MemoryAllocator::MemoryAllocator() {
    _space.reserve(64);
    _saved.reserve(64);
    Clear();
}

// The empty allocated run at 0 keeps allocated runs on even indexes. The copy made by Save is left
// alone.
void MemoryAllocator::Clear() {
    _space.clear();
    _space.push_back({0, 0});
    _space.push_back({0, static_cast<std::uint16_t>(ArenaSize)});
    _availableSpace = ArenaSize;
}

// There is one copy, so a second Save replaces the first.
void MemoryAllocator::Save() {
    _saved.assign(_space.begin(), _space.end());
    _savedAvailable = _availableSpace;
}

// Needs an earlier Save; without one the run list would become empty.
void MemoryAllocator::Restore() {
    _space.assign(_saved.begin(), _saved.end());
    _availableSpace = _savedAvailable;
}

Pointer MemoryAllocator::Alloc(std::size_t length) {
    // Checked before anything changes, so a failure leaves the count and the runs as they were.
    if (length <= ArenaSize) {
        // The check above keeps this cast exact: 65536 would turn into 0.
        const auto n = static_cast<std::uint16_t>(length);
        for (std::size_t i = 0; i + 1 < _space.size(); i += 2) {
            Pointer& allocated = _space[i];
            Pointer& free = _space[i + 1];
            if (free.Length < n) continue;
            // Copied before the free run shrinks and before Compact can erase it. In a cleared
            // arena a request for 10 returns position 0, length 10, and leaves the free run at 10
            // with 65525.
            const Pointer result{free.Position, n};
            allocated.Length = static_cast<std::uint16_t>(allocated.Length + n);
            free = {static_cast<std::uint16_t>(free.Position + n), static_cast<std::uint16_t>(free.Length - n)};
            _availableSpace = static_cast<std::uint16_t>(_availableSpace - n);
            if (free.Length == 0) Compact();
            return result;
        }
    }
    // Signed and wide because the reported figure is what would remain: 5 free and 8 asked for
    // gives -3.
    const long long after = static_cast<long long>(_availableSpace) - static_cast<long long>(length);
    throw MemoryAllocatorException(
        fmt::format("Can't alloc memory. Length {0} bytes. AvailableSpace: {1}.", length, after));
}

void MemoryAllocator::Release(const Pointer& p) {
    std::size_t i = 0;
    for (; i < _space.size(); i += 2)
        if (_space[i].Intersects(p)) break;
    if (i >= _space.size()) throw MemoryAllocatorException(fmt::format("Can't release: {0}.", p.ToString()));
    const Pointer a = _space[i];
    if (p.Position == a.EndPosition() && p.Length >= 2)
        throw MemoryAllocatorException(
            fmt::format("Can't release {0}, because there no allocated memory.", p.ToString()));
    if (p.Position == a.EndPosition() && p.Length == 1) throw MemoryAllocatorException("WTF");
    // A range that is not wholly inside the run was never handed out by Alloc.
    if (p.Position < a.Position || p.EndPosition() > a.EndPosition() || p.EndPosition() < p.Position)
        throw MemoryAllocatorException(fmt::format("Can't release: {0}.", p.ToString()));
    if (p.Length == 0) return;
    const auto length = p.Length;
    if (p == a) {
        // The emptied run stays for a moment so that the free run after it can grow backwards;
        // Compact then joins the free runs on both sides, unless this is the first run.
        _space[i] = {a.Position, 0};
        Pointer& free = _space[i + 1];
        free = {static_cast<std::uint16_t>(free.Position - length), static_cast<std::uint16_t>(free.Length + length)};
        _availableSpace = static_cast<std::uint16_t>(_availableSpace + length);
        Compact();
        return;
    }
    if (p.Position == a.Position) {
        if (i > 0) {
            _space[i - 1].Length = static_cast<std::uint16_t>(_space[i - 1].Length + length);
            _space[i] = {static_cast<std::uint16_t>(a.Position + length),
                         static_cast<std::uint16_t>(a.Length - length)};
        } else {
            // The first run has no free run before it, so an empty allocated run and a new free
            // run go in front, which moves the old run to index 2.
            _space.insert(_space.begin(), {Pointer{0, 0}, Pointer{0, length}});
            _space[2] = {static_cast<std::uint16_t>(a.Position + length),
                         static_cast<std::uint16_t>(a.Length - length)};
        }
    } else if (p.EndPosition() == a.EndPosition()) {
        Pointer& free = _space[i + 1];
        free = {static_cast<std::uint16_t>(free.Position - length), static_cast<std::uint16_t>(free.Length + length)};
        _space[i].Length = static_cast<std::uint16_t>(a.Length - length);
    } else {
        // A range in the middle splits the run: releasing 10 to 20 from a run of 0 to 30 leaves 0
        // to 10 allocated, 10 to 20 free and 20 to 30 allocated.
        _space[i] = {a.Position, static_cast<std::uint16_t>(p.Position - a.Position)};
        const Pointer rest{p.EndPosition(), static_cast<std::uint16_t>(a.EndPosition() - p.EndPosition())};
        _space.insert(_space.begin() + static_cast<std::ptrdiff_t>(i) + 1, {p, rest});
    }
    _availableSpace = static_cast<std::uint16_t>(_availableSpace + length);
}

// Drops each empty inner run by merging its two neighbours, which are of the same kind and touch
// each other. Removing two entries at a time keeps the even and odd order. Index 0 is not
// searched, and an empty last run stays because nothing follows it.
void MemoryAllocator::Compact() {
    while (_space.size() >= 4) {
        std::size_t found = 0;
        for (std::size_t i = 1; i < _space.size(); ++i)
            if (_space[i].Length == 0) {
                found = i;
                break;
            }
        if (found == 0 || found == _space.size() - 1) return;
        _space[found - 1].Length = static_cast<std::uint16_t>(_space[found - 1].Length + _space[found + 1].Length);
        _space.erase(_space.begin() + static_cast<std::ptrdiff_t>(found),
                     _space.begin() + static_cast<std::ptrdiff_t>(found) + 2);
    }
}

}  // namespace Tolvar::DataService
