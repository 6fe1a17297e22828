/*
 * Keeps a process-wide registry of named counters and the ring buffers that record them, and reads
 * memory figures from the allocator. Samples add up in a counter until EndFrame writes the sum
 * into the ring of each registered recorder and resets it. A recorder owns its ring while the
 * counter holds a plain pointer to it, so Dispose must unregister the ring before freeing it.
 */
#include "platform/core/Profiler.hpp"

#include <algorithm>
#include <deque>
#include <stdexcept>
#include <utility>

#include <malloc.h>

namespace Platform::Profiling {

// `next` is the slot written next; `count` grows to the ring's size and stays there. The ring has
// at least one slot, which the modulo steps rely on.
struct RecorderState {
    std::vector<std::int64_t> ring;
    int count = 0;
    int next = 0;
};

namespace {
// Deque: counters keep their address as more are made.
std::deque<ProfilerCounter>& Counters() {
    // The engine's counters are made on first access, so a recorder can find them before any frame
    // has sampled them.
    static std::deque<ProfilerCounter> counters = [] {
        std::deque<ProfilerCounter> made;
        made.emplace_back(std::string(MainThreadCategory), std::string(MainThreadStat));
        made.emplace_back(std::string(DrawCallsCategory), std::string(DrawCallsStat));
        return made;
    }();
    return counters;
}
}  // namespace

std::int64_t GetTotalAllocatedMemoryLong() {
    const struct mallinfo2 info = mallinfo2();
    // uordblks covers the arenas only; blocks mapped on their own are in hblkhd, so the two are
    // added.
    return static_cast<std::int64_t>(info.uordblks + info.hblkhd);
}

std::int64_t GetTotalReservedMemoryLong() {
    const struct mallinfo2 info = mallinfo2();
    return static_cast<std::int64_t>(info.arena + info.hblkhd);
}

std::int64_t GetManagedUsedSizeLong() { return 0; }

ProfilerCounter* ProfilerCounter::Find(std::string_view category, std::string_view name) {
    for (ProfilerCounter& counter : Counters())
        if (counter._category == category && counter._name == name) return &counter;
    return nullptr;
}

ProfilerCounter& ProfilerCounter::Get(std::string_view category, std::string_view name) {
    if (ProfilerCounter* found = Find(category, name)) return *found;
    return Counters().emplace_back(std::string(category), std::string(name));
}

// A counter that got no samples still records a 0, so ring slots stay one per frame.
void EndFrame() {
    for (ProfilerCounter& counter : Counters()) {
        for (RecorderState* state : counter._recorders) {
            state->ring[static_cast<std::size_t>(state->next)] = counter._frameSum;
            state->next = (state->next + 1) % static_cast<int>(state->ring.size());
            state->count = std::min(state->count + 1, static_cast<int>(state->ring.size()));
        }
        counter._frameSum = 0;
    }
}

ProfilerRecorder ProfilerRecorder::StartNew(std::string_view category, std::string_view statName, int capacity) {
    ProfilerRecorder recorder;
    ProfilerCounter* counter = ProfilerCounter::Find(category, statName);
    // Looks up without creating: a recorder started before its counter exists stays invalid even
    // if the counter is made later.
    if (counter == nullptr) return recorder;
    recorder._state = std::make_unique<RecorderState>();
    recorder._state->ring.assign(static_cast<std::size_t>(std::max(capacity, 1)), 0);
    recorder._counter = counter;
    // Points at the heap state, not the recorder, so moving the recorder leaves this registration
    // valid.
    counter->_recorders.push_back(recorder._state.get());
    return recorder;
}

// Defined here, as are the destructor and moves, because unique_ptr needs the complete
// RecorderState.
ProfilerRecorder::ProfilerRecorder() = default;

ProfilerRecorder::~ProfilerRecorder() { Dispose(); }

ProfilerRecorder::ProfilerRecorder(ProfilerRecorder&& other) noexcept
    : _state(std::move(other._state)), _counter(std::exchange(other._counter, nullptr)) {}

ProfilerRecorder& ProfilerRecorder::operator=(ProfilerRecorder&& other) noexcept {
    if (this != &other) {
        Dispose();
        _state = std::move(other._state);
        _counter = std::exchange(other._counter, nullptr);
    }
    return *this;
}

void ProfilerRecorder::Dispose() {
    // Unregister first, or EndFrame would write into freed memory. A second call finds nulls and
    // does nothing.
    if (_counter != nullptr && _state) std::erase(_counter->_recorders, _state.get());
    _counter = nullptr;
    _state.reset();
}

std::int64_t ProfilerRecorder::LastValue() const {
    if (!_state || _state->count == 0) return 0;
    const int size = static_cast<int>(_state->ring.size());
    return _state->ring[static_cast<std::size_t>((_state->next + size - 1) % size)];
}

int ProfilerRecorder::Count() const { return _state ? _state->count : 0; }

int ProfilerRecorder::Capacity() const { return _state ? static_cast<int>(_state->ring.size()) : 0; }

std::int64_t ProfilerRecorder::GetSample(int index) const {
    if (!_state || index < 0 || index >= _state->count) throw std::out_of_range("profiler sample index");
    const int size = static_cast<int>(_state->ring.size());
    // With 3 slots after 5 frames, next is 2 and count 3, so oldest is slot 2; index 2 wraps to
    // slot 1, the newest.
    const int oldest = (_state->next - _state->count + size) % size;
    return _state->ring[static_cast<std::size_t>((oldest + index) % size)];
}

}  // namespace Platform::Profiling
