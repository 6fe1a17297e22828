#include "persistence/PlayerSave.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

#include <fmt/format.h>

#include "foundation/serialization/NetDataReader.hpp"
#include "foundation/serialization/NetDataWriter.hpp"
#include "game/world/GameExtensions.hpp"
#include "game/world/GameResources.hpp"
#include "game/world/WorldComponents.hpp"
#include "platform/core/Awaitables.hpp"
#include "platform/render/CameraRig.hpp"

namespace Ecs::Game::Save {

namespace {
class PlayerSaveException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

Entity RequirePlayer(World& game) {
    const Entity player = GameExtensions::GetPlayer(game);
    if (player.IsNull()) throw PlayerSaveException("PlayerSave: there is no player entity");
    return player;
}
}  // namespace

void PlayerSave::Data::Serialize(Tolvar::Serialization::NetDataWriter& writer) {
    writer.Put(Version);
    writer.Put(std::uint8_t{0});
    writer.Put(Health);
    writer.Put(static_cast<std::uint8_t>(Alive ? 1 : 0));
    writer.Put(Position.x);
    writer.Put(Position.y);
    writer.Put(Position.z);
}

void PlayerSave::Data::Deserialize(Tolvar::Serialization::NetDataReader& reader) {
    const std::uint8_t version = reader.GetByte();
    if (version != Version) throw PlayerSaveException(fmt::format("Unsupported version: {0}", version));
    reader.GetByte();
    const std::uint32_t health = reader.GetUInt();
    const bool alive = reader.GetByte() == 1;
    Platform::Vector3 position;
    position.x = reader.GetFloat();
    position.y = reader.GetFloat();
    position.z = reader.GetFloat();
    Level = 0;
    Health = health;
    Alive = alive;
    Position = position;
}

PlayerSave::PlayerSave(World& game, PlayerCharacteristics& characteristics)
    : _game(game), _characteristics(characteristics) {}

std::uint32_t PlayerSave::ToStored(double amount) {
    if (!(amount > 0.0)) return 0;
    const double whole = std::trunc(amount);
    if (whole >= static_cast<double>(std::numeric_limits<std::uint32_t>::max()))
        return std::numeric_limits<std::uint32_t>::max();
    return static_cast<std::uint32_t>(whole);
}

void PlayerSave::Save(IData& data) {
    const Entity player = RequirePlayer(_game);
    Data record;
    record.Health = ToStored(_game.Get<Health>(player).Amount);
    record.Alive = _game.Get<Alive>(player).IsYes;
    record.Position = _game.Get<Position>(player).Vector;
    data.Set(Key, record);
}

Platform::Task<> PlayerSave::Load(IData& data) {
    Data record;
    if (!data.TryGet(Key, record)) co_return;
    const Entity player = RequirePlayer(_game);
    const Platform::Vector3 previous = _game.Get<Position>(player).Vector;
    _game.Set(player, Position{record.Position});
    _game.Set(player, Alive{record.Alive});
    // The maximum is the sheet's, never the stored amount (that would cap a healed player at the health
    // it had when saved). Until the "Characteristics" record recomputes the sheet the maximum may still be
    // the first level's, so the amount is not clipped here: the recompute clips it.
    const double amount = static_cast<double>(record.Health);
    const double maximum = std::max(_characteristics.Get(ECharacteristic::HealthMaximum).Amount, amount);
    _game.Set(player, Health{amount, maximum});
    GameExtensions::TeleportPlayer(_game, player, record.Position, previous);
    Platform::Render::VirtualCamera* camera = GameResources::VirtualCamera.Get();
    if (camera) camera->SetEnabled(false);
    auto frame = Platform::NextFrame();
    co_await frame;
    camera = GameResources::VirtualCamera.Get();
    if (camera) camera->SetEnabled(true);
}

}  // namespace Ecs::Game::Save
