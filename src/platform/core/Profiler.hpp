// The engine's profiler: memory figures of the process and named per-frame counters with recorders.
//
// Memory comes from the C allocator's statistics (glibc `mallinfo2`): allocated = bytes in use,
// reserved = bytes taken from the system (heap arenas plus mapped blocks); there is no managed heap,
// so its figure is 0. Counters are keyed by category and name; a frame's samples of a counter are
// summed, and `EndFrame` (the loop calls it after every frame) hands each counter's sum to its
// recorders, which keep the last `capacity` frames and wrap. The engine measures "Main Thread"
// (category "Internal", nanoseconds the frame's phases took) and "Draw Calls Count" (category
// "Render", meshes handed to the backend). A recorder for a name no counter has is not valid and
// records nothing. Main thread only; sampling and EndFrame allocate nothing.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Platform::Profiling {

std::int64_t GetTotalAllocatedMemoryLong();
std::int64_t GetTotalReservedMemoryLong();
std::int64_t GetManagedUsedSizeLong();

inline constexpr std::string_view MainThreadCategory = "Internal";
inline constexpr std::string_view MainThreadStat = "Main Thread";
inline constexpr std::string_view DrawCallsCategory = "Render";
inline constexpr std::string_view DrawCallsStat = "Draw Calls Count";

struct RecorderState;

// One named counter. Made once (engine counters are made with the registry); lives for the process.
class ProfilerCounter {
public:
    ProfilerCounter(std::string category, std::string name) : _category(std::move(category)), _name(std::move(name)) {}
    const std::string& Category() const { return _category; }
    const std::string& Name() const { return _name; }
    // Adds to this frame's sum.
    void Sample(std::int64_t value) { _frameSum += value; }
    // The counter of that category and name, made when it does not exist yet.
    static ProfilerCounter& Get(std::string_view category, std::string_view name);
    // The counter, or nullptr when none of that category and name exists.
    static ProfilerCounter* Find(std::string_view category, std::string_view name);

private:
    friend void EndFrame();
    friend class ProfilerRecorder;
    std::string _category;
    std::string _name;
    std::int64_t _frameSum = 0;
    std::vector<RecorderState*> _recorders;
};

// Closes the frame: every counter's sum goes to its recorders and starts again at 0.
void EndFrame();

// The last frames of one counter. Move-only; stops recording when disposed or destroyed.
class ProfilerRecorder {
public:
    ProfilerRecorder();
    ~ProfilerRecorder();
    ProfilerRecorder(ProfilerRecorder&& other) noexcept;
    ProfilerRecorder& operator=(ProfilerRecorder&& other) noexcept;
    ProfilerRecorder(const ProfilerRecorder&) = delete;
    ProfilerRecorder& operator=(const ProfilerRecorder&) = delete;

    // Starts recording the counter with `capacity` frames (at least 1).
    static ProfilerRecorder StartNew(std::string_view category, std::string_view statName, int capacity);

    bool Valid() const { return _state != nullptr; }
    // The newest frame's value; 0 before the first.
    std::int64_t LastValue() const;
    // Frames held (up to the capacity).
    int Count() const;
    int Capacity() const;
    // Frame `index` of those held, 0 the oldest.
    std::int64_t GetSample(int index) const;
    void Dispose();

private:
    std::unique_ptr<RecorderState> _state;
    ProfilerCounter* _counter = nullptr;
};

}  // namespace Platform::Profiling
