#pragma once
// Command buffers: record entity changes now, apply them to a world later.
//
// - Create() gives a buffered entity with a negative id (-2, -3, ...) and world index -1.
// - Add/Set/Remove/Destroy record against buffered or existing entities, in recording order.
// - Playback(world) first creates every buffered entity with all components recorded for it (a later
//   record of a type replaces an earlier one), raising added once per component after all are in,
//   entity by entity in creation order; then applies the remaining records in recording order
//   (Add raises added, Set raises set, Remove raises removed, Destroy as World::Destroy). Records
//   naming an entity that is no longer alive are skipped. The buffer is then empty and reusable.
// - After playback, Resolve(buffered) gives the real entity until the next record is made.
// - If an event handler throws during playback the buffer is still emptied, then the error goes on.
// - Rollback(GetMark()) undoes what was recorded since the mark (a failed step's records).
// Costs: recorded values are moved into one arena of blocks that the buffer keeps across playbacks,
// so recording into a warm buffer (one that held as much before) allocates nothing; playback
// allocates its bookkeeping. Component types aligned beyond 64 bytes are refused.

#include <cstddef>
#include <cstdint>
#include <span>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "platform/ecs/ComponentType.hpp"
#include "platform/ecs/Entity.hpp"

namespace Platform::Ecs {

class World;

class CommandBuffer {
public:
    explicit CommandBuffer(std::size_t capacity = 64);
    ~CommandBuffer();
    CommandBuffer(const CommandBuffer&) = delete;
    CommandBuffer& operator=(const CommandBuffer&) = delete;

    Entity Create();
    // A buffered entity with default-valued components of the given types.
    Entity Create(std::span<const ComponentType> types);

    template <class T>
    void Add(Entity entity, T value = T()) {
        Record(Kind::Add, entity, ComponentInfoFor<T>(), &value);
    }
    template <class T>
    void Set(Entity entity, T value) {
        Record(Kind::Set, entity, ComponentInfoFor<T>(), &value);
    }
    template <class T>
    void Remove(Entity entity) {
        Record(Kind::Remove, entity, ComponentInfoFor<T>(), nullptr);
    }
    void Destroy(Entity entity);

    void Playback(World& world);
    Entity Resolve(Entity buffered) const;

    std::size_t Size() const { return _records.size(); }
    bool Empty() const { return _records.empty() && _created == 0; }
    void Clear();

    // A point in the recording to go back to: Rollback drops every record and buffered entity made
    // after it (their values are destroyed; arena space is reused after the next playback or Clear).
    struct Mark {
        std::size_t Records = 0;
        std::int32_t Created = 0;
    };
    Mark GetMark() const { return {_records.size(), _created}; }
    void Rollback(Mark mark) noexcept;

private:
    enum class Kind : std::uint8_t { Add, Set, Remove, Destroy };
    struct Entry {
        Kind What;
        Entity Target;
        int TypeId;
        const ComponentInfo* Info;  // of Add and Set records
        void* Data;                 // the recorded value in the arena (null for tags)
    };
    // Blocks that are never moved (values need not be trivially relocatable) and kept when cleared.
    class Arena {
    public:
        Arena() = default;
        Arena(const Arena&) = delete;
        Arena& operator=(const Arena&) = delete;
        ~Arena();
        void* Allocate(std::size_t size, std::size_t align);
        void Reset() { _block = _used = 0; }

    private:
        struct Block {
            std::byte* Data;
            std::size_t Size;
        };
        std::vector<Block> _blocks;
        std::size_t _block = 0;
        std::size_t _used = 0;
    };

    void Record(Kind kind, Entity entity, const ComponentInfo& info, void* value);
    void Touch();
    void DestroyValues() noexcept;

    Arena _arena;
    std::vector<Entry> _records;
    std::int32_t _created = 0;
    std::unordered_map<std::int32_t, Entity> _resolved;
};

}  // namespace Platform::Ecs
