#include "platform/ecs/CommandBuffer.hpp"

#include <algorithm>
#include <new>

#include "platform/ecs/World.hpp"

namespace Platform::Ecs {

// One recorded component value, owned by the buffer until playback moves it into the world.
struct CommandBuffer::Value {
    const ComponentInfo* Info;
    std::byte* Storage;
    explicit Value(const ComponentInfo& info) : Info(&info) {
        Storage = static_cast<std::byte*>(::operator new(std::max<std::size_t>(info.ByteSize, 1),
                                                         std::align_val_t(std::max<std::size_t>(info.Align, 1))));
    }
    ~Value() {
        if (Info->ByteSize > 0) Info->Destroy(Storage);
        ::operator delete(Storage, std::align_val_t(std::max<std::size_t>(Info->Align, 1)));
    }
};

CommandBuffer::CommandBuffer(std::size_t capacity) { _records.reserve(capacity); }
CommandBuffer::~CommandBuffer() = default;

void CommandBuffer::Touch() {
    if (!_resolved.empty()) _resolved.clear();
}

Entity CommandBuffer::Create() {
    Touch();
    ++_created;
    return Entity{-1 - _created, -1};
}

Entity CommandBuffer::Create(std::span<const ComponentType> types) {
    for (ComponentType t : types)
        if (t.ByteSize() > 0 && !t.Info().DefaultConstruct)
            throw WorldException("Component " + t.Name() + " has no default value");
    Entity e = Create();
    for (ComponentType t : types) Record(Kind::Add, e, t.Id, nullptr);
    return e;
}

void CommandBuffer::Destroy(Entity entity) { Record(Kind::Destroy, entity, -1, nullptr); }

void CommandBuffer::Record(Kind kind, Entity entity, int typeId, void* value) {
    Touch();
    if (entity.IsBuffered() && -1 - entity.Id > _created)
        throw WorldException("Entity " + entity.ToString() + " was not created by this command buffer");
    Entry entry{kind, entity, typeId, nullptr};
    if (kind == Kind::Add || kind == Kind::Set) {
        const ComponentInfo& info = ComponentInfoOf(typeId);
        entry.Data = std::make_unique<Value>(info);
        if (info.ByteSize > 0) {
            if (value)
                info.MoveConstruct(entry.Data->Storage, value);
            else
                info.DefaultConstruct(entry.Data->Storage);
        }
    }
    _records.push_back(std::move(entry));
}

void CommandBuffer::Clear() {
    _records.clear();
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
    std::vector<Pending> pending(static_cast<std::size_t>(_created));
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
            std::sort(idx.begin(), idx.end(), [&](std::size_t a, std::size_t b) { return p.order[a] < p.order[b]; });
            std::vector<int> sorted;
            std::vector<void*> values;
            for (std::size_t k : idx) {
                sorted.push_back(p.order[k]);
                values.push_back(p.last[k]->Data->Storage);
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
            if (!world.IsAlive(target)) continue;
            switch (e.What) {
                case Kind::Add:
                    world.AddErased(target, e.TypeId, e.Data->Storage);
                    break;
                case Kind::Set:
                    world.SetErased(target, e.TypeId, e.Data->Storage);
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
        Clear();
        _resolved = std::move(resolved);
        throw;
    }
    Clear();
    _resolved = std::move(resolved);
}

}  // namespace Platform::Ecs
