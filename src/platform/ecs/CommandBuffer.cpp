/*
 * Records entity changes with their component values and applies them to a world later in one
 * Playback. Entities created here get temporary negative ids, which Playback maps to real ones and
 * Resolve can translate until something new is recorded. Values live in arena blocks and belong to
 * their records, so a value must be destroyed before its record is dropped. Playback walks
 * _records in place, so nothing may record into the buffer while it runs.
 */
#include "platform/ecs/CommandBuffer.hpp"

#include <algorithm>
#include <new>

#include "platform/ecs/World.hpp"

namespace Platform::Ecs {

namespace {
// The alignment each block starts at; Record refuses components that need more.
constexpr std::size_t BlockAlign = 64;
constexpr std::size_t BlockSize = 16 * 1024;
}  // namespace

CommandBuffer::Arena::~Arena() {
    for (Block& b : _blocks) ::operator delete(b.Data, std::align_val_t(BlockAlign));
}

void* CommandBuffer::Arena::Allocate(std::size_t size, std::size_t align) {
    // Tries the current block, then later ones already owned. With 5 bytes used, a value of size 8
    // and alignment 8 goes to offset 8 and leaves 16 used.
    for (; _block < _blocks.size(); ++_block, _used = 0) {
        const std::size_t at = (_used + align - 1) / align * align;
        if (at + size <= _blocks[_block].Size) {
            _used = at + size;
            return _blocks[_block].Data + at;
        }
    }
    // A value larger than BlockSize gets a block of exactly its own size.
    const std::size_t blockSize = std::max(BlockSize, size);
    _blocks.push_back({static_cast<std::byte*>(::operator new(blockSize, std::align_val_t(BlockAlign))), blockSize});
    _block = _blocks.size() - 1;
    _used = size;
    return _blocks.back().Data;
}

CommandBuffer::CommandBuffer(std::size_t capacity) { _records.reserve(capacity); }
CommandBuffer::~CommandBuffer() { DestroyValues(); }

void CommandBuffer::Touch() {
    if (!_resolved.empty()) _resolved.clear();
}

Entity CommandBuffer::Create() {
    Touch();
    ++_created;
    // Ids run -2, -3 and so on; Playback turns them back into an index as -2 - Id, so -3 is index
    // 1.
    return Entity{-1 - _created, -1};
}

Entity CommandBuffer::Create(std::span<const ComponentType> types) {
    // Checked before Create, so a throw here leaves the buffer as it was.
    for (ComponentType t : types)
        if (t.ByteSize() > 0 && !t.Info().DefaultConstruct)
            throw WorldException("Component " + t.Name() + " has no default value");
    Entity e = Create();
    for (ComponentType t : types) Record(Kind::Add, e, t.Info(), nullptr);
    return e;
}

void CommandBuffer::Destroy(Entity entity) {
    Touch();
    // After two creations the valid ids are -2 and -3; -4 gives 3 > 2 and throws.
    if (entity.IsBuffered() && -1 - entity.Id > _created)
        throw WorldException("Entity " + entity.ToString() + " was not created by this command buffer");
    _records.push_back({Kind::Destroy, entity, -1, nullptr, nullptr});
}

void CommandBuffer::Record(Kind kind, Entity entity, const ComponentInfo& info, void* value) {
    Touch();
    if (entity.IsBuffered() && -1 - entity.Id > _created)
        throw WorldException("Entity " + entity.ToString() + " was not created by this command buffer");
    Entry entry{kind, entity, info.Id, nullptr, nullptr};
    if (kind == Kind::Add || kind == Kind::Set) {
        if (info.Align > BlockAlign)
            throw WorldException("Component " + info.Name + " is aligned too strictly for a command buffer");
        entry.Info = &info;
        if (info.ByteSize > 0) {
            // Allocate divides by the alignment, so a zero is raised to 1.
            void* storage = _arena.Allocate(info.ByteSize, std::max<std::size_t>(info.Align, 1));
            if (value)
                info.MoveConstruct(storage, value);
            else
                info.DefaultConstruct(storage);
            entry.Data = storage;
        }
    }
    _records.push_back(entry);
}

void CommandBuffer::DestroyValues() noexcept {
    for (Entry& e : _records)
        if (e.Data) e.Info->Destroy(e.Data);
    _records.clear();
    _arena.Reset();
}

void CommandBuffer::Rollback(Mark mark) noexcept {
    if (mark.Records > _records.size() || mark.Created > _created) return;
    for (std::size_t i = mark.Records; i < _records.size(); ++i)
        if (_records[i].Data) _records[i].Info->Destroy(_records[i].Data);
    _records.resize(mark.Records);
    // Ids past the mark are handed out again, so entities created after it must no longer be used.
    // Their arena space is not given back here.
    _created = mark.Created;
}

void CommandBuffer::Clear() {
    DestroyValues();
    _created = 0;
}

Entity CommandBuffer::Resolve(Entity buffered) const {
    if (!buffered.IsBuffered()) return buffered;
    auto it = _resolved.find(buffered.Id);
    return it == _resolved.end() ? Entity::Null : it->second;
}

void CommandBuffer::Playback(World& world) {
    struct Pending {
        std::vector<int> order;    // first-record order of its types
        std::vector<Entry*> last;  // by position in order: the record whose value wins
    };
    // Sized by creations, so an entity without any component is still made.
    std::vector<Pending> pending(static_cast<std::size_t>(_created));
    // Folds Add and Set so that each new entity is created once with its last values. Add 7, Add
    // 3, Set 7 gives order 7, 3, with the third record supplying the value of 7.
    for (Entry& e : _records) {
        if (!e.Target.IsBuffered() || (e.What != Kind::Add && e.What != Kind::Set)) continue;
        Pending& p = pending[static_cast<std::size_t>(-2 - e.Target.Id)];
        auto it = std::find(p.order.begin(), p.order.end(), e.TypeId);
        if (it == p.order.end()) {
            p.order.push_back(e.TypeId);
            p.last.push_back(&e);
        } else {
            p.last[static_cast<std::size_t>(it - p.order.begin())] = &e;
        }
    }
    std::unordered_map<std::int32_t, Entity> resolved;
    try {
        for (std::size_t i = 0; i < pending.size(); ++i) {
            Pending& p = pending[i];
            std::vector<std::size_t> idx(p.order.size());
            for (std::size_t k = 0; k < idx.size(); ++k) idx[k] = k;
            // Sorts positions rather than ids, so types and values stay paired: order 7, 3 gives
            // idx 1, 0.
            std::sort(idx.begin(), idx.end(), [&](std::size_t a, std::size_t b) { return p.order[a] < p.order[b]; });
            std::vector<int> sorted;
            std::vector<void*> values;
            for (std::size_t k : idx) {
                sorted.push_back(p.order[k]);
                values.push_back(p.last[k]->Data);
            }
            const std::int32_t bufferedId = -2 - static_cast<std::int32_t>(i);
            resolved[bufferedId] = world.CreateFromValues(std::move(sorted), values, p.order);
        }
        for (Entry& e : _records) {
            Entity target = e.Target;
            if (target.IsBuffered()) {
                if (e.What == Kind::Add || e.What == Kind::Set) continue;  // went in at creation
                target = resolved[target.Id];
            }
            // Also covers targets destroyed by an earlier record of this playback; their later
            // records are skipped without an error.
            if (!world.IsAlive(target)) continue;
            switch (e.What) {
                case Kind::Add:
                    world.AddErased(target, e.TypeId, e.Data);
                    break;
                case Kind::Set:
                    world.SetErased(target, e.TypeId, e.Data);
                    break;
                case Kind::Remove:
                    world.RemoveErased(target, std::span<const int>(&e.TypeId, 1));
                    break;
                case Kind::Destroy:
                    world.Destroy(target);
                    break;
            }
        }
    } catch (...) {
        // Changes already applied are not undone, so the ids resolved so far are kept for Resolve.
        // The remaining records are discarded and playback cannot be resumed.
        Clear();
        _resolved = std::move(resolved);
        throw;
    }
    // Runs Destroy on every recorded value, including those handed to the world, so the world
    // calls may move from a value but must not destroy it.
    Clear();
    _resolved = std::move(resolved);
}

}  // namespace Platform::Ecs
