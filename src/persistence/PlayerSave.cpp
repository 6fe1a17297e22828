/*
 * Saves the player's health, alive flag and position, and puts them back on the existing player
 * entity. Save reads the components into a record, limiting health to what a float can hold. Load
 * sets the alive flag and health first, then moves the player only if the position passes InLevel.
 * Both need the player entity to exist, though Load asks for it only once a record is found.
 */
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
#include "platform/core/Log.hpp"
#include "platform/nav/NavMesh.hpp"
#include "platform/render/CameraRig.hpp"

namespace Ecs::Game::Save {

namespace {
class PlayerSaveException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Throws instead of returning a null entity, so callers can use the result for component access
// without a check.
Entity RequirePlayer(World& game) {
    const Entity player = GameExtensions::GetPlayer(game);
    if (player.IsNull()) throw PlayerSaveException("PlayerSave: there is no player entity");
    return player;
}
}  // namespace

// The bounds themselves count as inside. When a navigation mesh is present its box replaces the
// wide default range on all three axes.
bool PlayerSave::InLevel(Platform::Vector3 position) {
    if (!std::isfinite(position.x) || !std::isfinite(position.y) || !std::isfinite(position.z)) return false;
    // The walkable area's box when the level has one; without it only a sane range.
    Platform::Vector3 low{-FarAway, -FarAway, -FarAway};
    Platform::Vector3 high{FarAway, FarAway, FarAway};
    if (const Platform::Nav::NavMesh* mesh = Platform::Nav::NavMesh::Current()) {
        const Platform::Nav::NavSettings& level = mesh->Settings();
        low = {static_cast<float>(level.worldMin.x), static_cast<float>(level.worldMin.y),
               static_cast<float>(level.worldMin.z)};
        high = {static_cast<float>(level.worldMax.x), static_cast<float>(level.worldMax.y),
                static_cast<float>(level.worldMax.z)};
    }
    return position.x >= low.x && position.x <= high.x && position.y >= low.y && position.y <= high.y &&
           position.z >= low.z && position.z <= high.z;
}

void PlayerSave::Data::Serialize(Tolvar::Serialization::NetDataWriter& writer) {
    writer.Put(Version);
    // A constant byte that the reader skips; it has to stay, or every later field would be read
    // one byte off.
    writer.Put(std::uint8_t{0});
    writer.Put(Health);
    writer.Put(static_cast<std::uint8_t>(Alive ? 1 : 0));
    writer.Put(Position.x);
    writer.Put(Position.y);
    writer.Put(Position.z);
}

void PlayerSave::Data::Deserialize(Tolvar::Serialization::NetDataReader& reader) {
    const std::uint8_t version = reader.GetByte();
    if (version != Version && version != 0) throw PlayerSaveException(fmt::format("Unsupported version: {0}", version));
    reader.GetByte();
    // Version 0 kept health as an unsigned whole number, later records as a float. The float goes
    // through ToStored because stored bytes may hold a negative value or NaN.
    const float health = version == 0 ? static_cast<float>(reader.GetUInt()) : ToStored(reader.GetFloat());
    // Only 1 means alive; any other value reads as dead.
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

// Limits an amount to the range from 0 to the largest float.
float PlayerSave::ToStored(double amount) {
    // Written as a negation so that NaN, which fails every comparison, also gives 0.
    if (!(amount > 0.0)) return 0.0f;
    // Larger values, infinity included, stop here because they do not fit the cast below.
    if (amount >= static_cast<double>(std::numeric_limits<float>::max())) return std::numeric_limits<float>::max();
    return static_cast<float>(amount);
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
    // Taken before the position is overwritten, since the teleport below needs the old place as
    // well as the new one.
    const Platform::Vector3 previous = _game.Get<Position>(player).Vector;
    _game.Set(player, Alive{record.Alive});
    // The maximum is the sheet's, never the stored amount (that would cap a healed player at the health
    // it had when saved). Until the "Characteristics" record recomputes the sheet the maximum may still be
    // the first level's, so the amount is not clipped here: the recompute clips it.
    const double amount = static_cast<double>(record.Health);
    // With a sheet maximum of 100, a stored 40 gives 40 of 100, while a stored 150 gives 150 of
    // 150 until the recompute.
    const double maximum = std::max(_characteristics.Get(ECharacteristic::HealthMaximum).Amount, amount);
    _game.Set(player, Health{amount, maximum});
    if (!InLevel(record.Position)) {
        // A damaged position would stay for good (saved back every run): the start marker instead.
        Platform::Log::Warning(
            fmt::format("The saved player position ({}, {}, {}) is outside the level: the "
                        "player starts at the start marker",
                        record.Position.x, record.Position.y, record.Position.z));
        // Health and the alive flag are already restored here; only the move and the camera step
        // are skipped.
        co_return;
    }
    _game.Set(player, Position{record.Position});
    GameExtensions::TeleportPlayer(_game, player, record.Position, previous);
    Platform::Render::VirtualCamera* camera = GameResources::VirtualCamera().Get();
    // The camera is off while the player jumps to the saved place and comes back on in the next
    // frame.
    if (camera) camera->SetEnabled(false);
    auto frame = Platform::NextFrame();
    co_await frame;
    // Fetched again because the camera may have gone away during the wait, which would leave the
    // earlier pointer dangling.
    camera = GameResources::VirtualCamera().Get();
    if (camera) camera->SetEnabled(true);
}

}  // namespace Ecs::Game::Save
