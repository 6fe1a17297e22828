#include "persistence/SpentResourceSave.hpp"

#include <algorithm>
#include <stdexcept>

#include <fmt/format.h>

#include "foundation/serialization/NetDataReader.hpp"
#include "foundation/serialization/NetDataWriter.hpp"
#include "game/player/ResourceStages.hpp"
#include "game/world/ArchBehaviour.hpp"
#include "game/world/BlockAnimations.hpp"
#include "game/world/GameExtensions.hpp"
#include "game/world/GameResources.hpp"
#include "game/world/WorldComponents.hpp"
#include "platform/scene/GameObject.hpp"

namespace Ecs::Game::Save {

namespace {
class SpentResourceSaveException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Placed in the scene: a spawner's children carry a child number and their spawner.
bool IsPlacedSpent(World& game, Entity entity) {
    const SceneUid* uid = game.TryGet<SceneUid>(entity);
    return uid && uid->_index == 0 && game.Has<StaticResource>(entity) && game.Has<Dead>(entity) &&
           !game.Has<EntityReference>(entity);
}
}  // namespace

void SpentResourceSave::Data::Serialize(Tolvar::Serialization::NetDataWriter& writer) {
    if (Resources.size() > 0xFFFF)
        throw SpentResourceSaveException(
            fmt::format("A record of {} spent resources cannot be saved", Resources.size()));
    writer.Put(Version);
    writer.Put(static_cast<std::uint16_t>(Resources.size()));
    for (const std::int16_t id : Resources) writer.Put(id);
    // Filled to 15 bytes past a multiple of 16: with its key and length the entry is whole 16-byte
    // units, so the save's padding, which a seeded run draws from the shared random source, keeps its
    // length and play after a save goes on as before.
    for (std::size_t length = 3 + 2 * Resources.size(); length % 16 != 15; ++length)
        writer.Put(static_cast<std::uint8_t>(0));
}

void SpentResourceSave::Data::Deserialize(Tolvar::Serialization::NetDataReader& reader) {
    const std::uint8_t version = reader.GetByte();
    if (version != Version)
        throw SpentResourceSaveException(fmt::format("Invalid version {0} but expected {1}", version, Version));
    const std::uint16_t count = reader.GetUShort();
    if (count * 2 > reader.AvailableBytes())
        throw SpentResourceSaveException(
            fmt::format("{} spent resources do not fit the {} bytes left", count, reader.AvailableBytes()));
    std::vector<std::int16_t> resources;
    resources.reserve(count);
    for (std::uint16_t i = 0; i < count; ++i) resources.push_back(reader.GetShort());
    Resources = std::move(resources);
}

SpentResourceSave::SpentResourceSave(GameContext& game) : _game(game.World) {}

void SpentResourceSave::Save(IData& data) {
    Data record;
    EntityPooledList& dead = GameExtensions::GetEntitiesWith<Dead>(_game);
    {
        PooledListGuard guard(dead);
        for (Entity entity : dead.List())
            if (IsPlacedSpent(_game, entity)) record.Resources.push_back(_game.Get<SceneUid>(entity)._value);
    }
    // Nothing spent writes nothing: the save keeps the length (and a seeded run its padding) of before.
    if (record.Resources.empty()) return;
    std::sort(record.Resources.begin(), record.Resources.end());
    data.Set(Key, record);
}

Platform::Task<> SpentResourceSave::Load(IData& savedData) {
    Data record;
    if (!savedData.TryGet(Key, record)) co_return;
    EntityPooledList& list = GameExtensions::GetEntitiesWith<StaticResource>(_game);
    {
        PooledListGuard guard(list);
        for (Entity entity : list.List()) {
            const SceneUid* uid = _game.TryGet<SceneUid>(entity);
            if (!uid || uid->_index != 0 || _game.Has<EntityReference>(entity) || _game.Has<Dead>(entity)) continue;
            if (std::binary_search(record.Resources.begin(), record.Resources.end(), uid->_value)) Spend(_game, entity);
        }
    }
}

void SpentResourceSave::Spend(World& game, Entity entity) {
    int stages = 1;
    if (const BlockAnimationHandle* handle = game.TryGet<BlockAnimationHandle>(entity)) {
        const BlockAnimationSlot& slot = GameResources::BlockAnimations().Get(*handle);
        if (auto* behaviour = dynamic_cast<BlockAnimationBehaviour*>(slot.Value.Get())) {
            // Every stage plays at once, without particles: the resource shows its spent look.
            for (BlockAnimation& stage : behaviour->Animations) stage.Plan(nullptr);
            behaviour->IsPlayed = !behaviour->Animations.empty();
            stages = std::max(1, static_cast<int>(behaviour->Animations.size()));
            if (auto* tree = behaviour->GetGameObject().GetComponent<TreeBehaviour>())
                for (int i = 0; i < stages; ++i) tree->Play(nullptr);
        }
    }
    game.Get<StaticResource>(entity).CurrentBlock = stages - 1;
    if (Health* health = game.TryGet<Health>(entity)) health->Amount = 0.0;
    if (game.Has<Alive>(entity)) game.Set(entity, Alive{false});
    // Dead from the start of time: nothing waits on it, and a placed resource is never removed.
    game.Add(entity, Dead{0.0, 0.0f, 0, 0});
}

}  // namespace Ecs::Game::Save
