/*
 * Moves manufactures and agent structures between the world and a byte record. Save walks the
 * world, fills a Data and hands it over; Load fetches a Data, looks up the saved entry of each
 * structure and queues changes in a command buffer, played back after the walk. Bad values are met
 * differently by direction: saving throws when a number does not fit its stored width, while
 * loading skips an entry that does not fit the game data.
 */
#include "persistence/StructuresSave.hpp"

#include <stdexcept>

#include <fmt/format.h>

#include "app/ecs/EntityPooledList.hpp"
#include "foundation/identifier/DoubleIdExtensions.hpp"
#include "foundation/serialization/NetDataReader.hpp"
#include "foundation/serialization/NetDataWriter.hpp"
#include "game/world/GameComponents.hpp"
#include "game/world/GameExtensions.hpp"
#include "game/world/WorldComponents.hpp"
#include "platform/core/Errors.hpp"
#include "platform/core/Log.hpp"

namespace Ecs::Game::Save {

using Tolvar::Identifier::DoubleIdExtensions;
using Tolvar::Serialization::NetDataReader;
using Tolvar::Serialization::NetDataWriter;

namespace {
class StructuresSaveException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Narrows a list size to the single count byte of the format: 255 passes, 256 throws. A plain cast
// would turn 256 into 0, and the reader would then take the entries' bytes for the fields that
// follow.
std::uint8_t Count(std::size_t count, const char* what) {
    if (count > 0xFF) throw StructuresSaveException(fmt::format("{} {} cannot be saved (at most 255)", count, what));
    return static_cast<std::uint8_t>(count);
}

// 32767 passes and 32768 throws. A plain cast would wrap 32768 to -32768, which as a level would
// be refused at load.
std::int16_t Short(std::int32_t value, const char* what) {
    if (value < INT16_MIN || value > INT16_MAX)
        throw StructuresSaveException(fmt::format("A {} of {} cannot be saved (16 bits)", what, value));
    return static_cast<std::int16_t>(value);
}

// Deserialize casts a raw byte to the enum without a check, so a number with no state behind it
// can get this far. A new state numbered outside NotBuilt to Working would be refused here until
// the bounds are moved.
bool IsState(EStructureState state) {
    const auto value = static_cast<std::int32_t>(state);
    return value >= static_cast<std::int32_t>(EStructureState::NotBuilt) &&
           value <= static_cast<std::int32_t>(EStructureState::Working);
}

// The first saved entry of the structure (its id and its scene id); null when none.
template <class Save, class Id>
const Save* FindSaved(const std::vector<Save>& saved, const Id& id, SceneUid uid) {
    // Both ids must agree, so an entry is not applied to a different structure that now carries
    // the same scene id.
    for (const Save& entry : saved)
        if (entry.Id == id && entry.Uid == uid) return &entry;
    return nullptr;
}

// Whether a saved level and state fit the structure's record; an entry saved against other game data is
// logged and left out.
template <class Save>
bool FitsGameData(const Save& saved, const Structure& record) {
    // Levels index the record's list from 0: with three levels, 0 to 2 fit and 3 does not.
    // ReplacePrefab relies on this check when it looks up the level.
    if (IsState(saved.State) && saved.Level >= 0 && static_cast<std::size_t>(saved.Level) < record.Levels.size())
        return true;
    Platform::Log::Warning(
        fmt::format("The saved {} at level {} in state {} does not fit the game data; it keeps the scene's values",
                    saved.Id.ToString(), saved.Level, static_cast<int>(saved.State)));
    return false;
}

// The structure's view entity; null when it has none or it is gone.
Entity ViewOf(World& game, Entity structure) {
    // A reference can outlast its view, so liveness is tested before the entity is handed out.
    // Callers treat null differently: SaveAgents throws, while the loading methods leave out the
    // view's part.
    const ViewReference* reference = game.TryGet<ViewReference>(structure);
    if (!reference || !reference->View.IsAlive()) return Entity::Null;
    return reference->View.Entity;
}
}  // namespace

// Both list sizes are checked before the first byte is written. The order of the writes is the
// format itself: a change here needs the same change in Deserialize and a new Version, because
// older records are told apart only by that leading byte.
void StructuresSave::Data::Serialize(NetDataWriter& writer) {
    const std::uint8_t manufactures = Count(Manufactures.size(), "manufactures");
    const std::uint8_t structures = Count(Structures.size(), "agent structures");
    writer.Put(Version);
    writer.Put(Timestamp);
    writer.Put(manufactures);
    for (const ManufactureSave& m : Manufactures) {
        // Only the uid's value is stored; Deserialize sets its index to 0.
        writer.Put(m.Uid._value);
        DoubleIdExtensions::PutId(writer, m.Id);
        writer.Put(static_cast<std::uint8_t>(m.State));
        writer.Put(m.Level);
        writer.Put(m.ManufactureLevel);
        // A count of 0 stands for no productions. An empty list would produce the same byte, so
        // both read back as an absent list.
        if (!m.Durations) {
            writer.Put(std::uint8_t{0});
            continue;
        }
        writer.Put(Count(m.Durations->size(), "productions of one manufacture"));
        for (const auto& [recipe, start] : *m.Durations) {
            DoubleIdExtensions::PutId(writer, recipe);
            writer.Put(start);
        }
    }
    writer.Put(structures);
    for (const StructureSave& s : Structures) {
        writer.Put(s.Uid._value);
        DoubleIdExtensions::PutId(writer, s.Id);
        writer.Put(static_cast<std::uint8_t>(s.State));
        writer.Put(s.Level);
        writer.Put(s.Position.x);
        writer.Put(s.Position.y);
        writer.Put(s.Position.z);
        writer.PutStringByte(s.Coordinate.Point);
        writer.Put(s.Coordinate.IsVisible);
        writer.Put(s.Bang);
    }
}

// The fields are read into locals and moved into the members after the last read, so an exception
// on the way cannot leave a half-filled record.
void StructuresSave::Data::Deserialize(NetDataReader& reader) {
    const std::uint8_t version = reader.GetByte();
    if (version != Version && version != VersionWithoutBang)
        throw StructuresSaveException(fmt::format("Version mismatch: {0} != {1}", version, Version));
    const double timestamp = reader.GetDouble();
    // The count byte creates that many default entries, which the loop then fills in place.
    std::vector<ManufactureSave> manufactures(reader.GetByte());
    for (ManufactureSave& m : manufactures) {
        m.Uid = SceneUid{reader.GetShort(), 0};
        DoubleIdExtensions::GetId(reader, m.Id);
        m.State = static_cast<EStructureState>(reader.GetByte());
        m.Level = reader.GetShort();
        m.ManufactureLevel = reader.GetShort();
        const std::uint8_t productions = reader.GetByte();
        if (productions == 0) continue;
        m.Durations.emplace(productions);
        for (auto& [recipe, start] : *m.Durations) {
            DoubleIdExtensions::GetId(reader, recipe);
            start = reader.GetFloat();
        }
    }
    std::vector<StructureSave> structures(reader.GetByte());
    for (StructureSave& s : structures) {
        s.Uid = SceneUid{reader.GetShort(), 0};
        DoubleIdExtensions::GetId(reader, s.Id);
        s.State = static_cast<EStructureState>(reader.GetByte());
        s.Level = reader.GetShort();
        s.Position.x = reader.GetFloat();
        s.Position.y = reader.GetFloat();
        s.Position.z = reader.GetFloat();
        s.Coordinate.Point = reader.GetStringByte();
        s.Coordinate.IsVisible = reader.GetBool();
        // The version test must come first: a version 0 entry has no such byte, and reading one
        // would swallow the start of the next entry and shift the rest.
        s.Bang = version != VersionWithoutBang && reader.GetBool();
    }
    Timestamp = timestamp;
    Manufactures = std::move(manufactures);
    Structures = std::move(structures);
}

StructuresSave::StructuresSave(World& game, const IGameDatabase& database, std::shared_ptr<const Tolvar::ITime> time,
                               StructurePointReactive& structurePointReactive)
    : _game(game), _database(database), _time(std::move(time)), _structurePoints(structurePointReactive) {}

// One clock reading serves the whole record: the production starts are stored relative to the same
// number that goes into Timestamp, so adding it back restores them. An exception while collecting
// leaves before data.Set, so no partial record is handed over.
void StructuresSave::Save(IData& data) {
    const double now = _time->Timestamp();
    Data record;
    record.Timestamp = now;
    SaveManufactures(now, record);
    EntityPooledList& list = GameExtensions::GetEntitiesWith<EStructureType>(_game);
    {
        PooledListGuard guard(list);
        SaveAgents(list.List(), now, record);
    }
    data.Set(Key, record);
}

void StructuresSave::SaveManufactures(double timestamp, Data& save) {
    EntityPooledList& list = GameExtensions::GetEntitiesWith<ManufactureId>(_game);
    PooledListGuard guard(list);
    for (const Entity entity : list.List()) {
        ManufactureSave m;
        m.Uid = _game.Get<SceneUid>(entity);
        m.Id = _game.Get<ManufactureId>(entity);
        m.Level = Short(_game.Get<Level>(entity).Value, "level");
        m.ManufactureLevel = Short(_game.Get<ManufactureLevel>(entity).Value, "manufacture level");
        m.State = _game.Get<EStructureState>(entity);
        if (const RecipeTimestamps* recipes = _game.TryGet<RecipeTimestamps>(entity)) {
            const auto& starts = recipes->Dictionary();
            if (!starts.empty()) {
                m.Durations.emplace();
                // A production started at 910 and saved at 1000 is stored as -90. The subtraction
                // is done in double before narrowing: a float near 1,700,000,000 has steps of 128,
                // far too coarse for a start time, while small differences keep their precision.
                for (const auto& [recipe, start] : starts)
                    m.Durations->emplace_back(recipe, static_cast<float>(start - timestamp));
            }
        }
        save.Manufactures.push_back(std::move(m));
    }
}

void StructuresSave::SaveAgents(std::span<const Entity> entities, double, Data& save) {
    for (const Entity entity : entities) {
        if (_game.Get<EStructureType>(entity) != EStructureType::Agent) continue;
        StructureSave s;
        s.Uid = _game.Get<SceneUid>(entity);
        s.Id = _game.Get<StructureId>(entity);
        s.Level = Short(_game.Get<Level>(entity).Value, "level");
        s.State = _game.Get<EStructureState>(entity);
        const Entity view = ViewOf(_game, entity);
        // The position lives on the view, so an agent structure without one cannot be recorded,
        // and the exception ends the whole save of this record.
        if (view.IsNull())
            throw StructuresSaveException(fmt::format("The structure {} has no view to save", s.Id.ToString()));
        // A view without a coordinate is saved with the default one, which LoadAgent later adds to
        // the view like a real one.
        if (const StructureCoordinate* coordinate = _game.TryGet<StructureCoordinate>(view)) s.Coordinate = *coordinate;
        s.Position = _game.Get<Position>(view).Vector;
        s.Bang = _game.Has<Bang>(view);
        save.Structures.push_back(std::move(s));
    }
}

Platform::Task<> StructuresSave::Load(IData& data) {
    Data record;
    // Without a record nothing is touched, and the pending structure points are left to their
    // normal turn.
    if (!data.TryGet(Key, record)) return Platform::CompletedTask();
    // The points the scene made this frame become structures now, not at the next frame.
    _structurePoints.Execute(_game);
    // Changes are collected during the walk and applied after the list's guard has ended, so
    // setting or adding components cannot disturb the walk.
    Platform::Ecs::CommandBuffer buffer(64);
    EntityPooledList& list = GameExtensions::GetEntitiesWith<EStructureType>(_game);
    {
        PooledListGuard guard(list);
        for (const Entity entity : list.List()) {
            switch (_game.Get<EStructureType>(entity)) {
                case EStructureType::Landmark:
                    break;
                case EStructureType::Manufacture:
                    LoadManufacture(record, entity, buffer);
                    break;
                case EStructureType::Agent:
                    LoadAgent(record, entity, buffer);
                    break;
                // An unknown type throws before Playback, so none of the changes queued so far are
                // applied.
                default:
                    throw Platform::ArgumentOutOfRangeException(
                        "EStructureType", std::to_string(static_cast<int>(_game.Get<EStructureType>(entity))));
            }
        }
    }
    buffer.Playback(_game);
    return Platform::CompletedTask();
}

void StructuresSave::LoadManufacture(const Data& result, Entity structure,
                                     Platform::Ecs::CommandBuffer& commandBuffer) {
    const SceneUid uid = _game.Get<SceneUid>(structure);
    const ManufactureId id = _game.Get<ManufactureId>(structure);
    const ManufactureSave* match = FindSaved(result.Manufactures, id, uid);
    // Both tests come before the first change, so a refused entry leaves the structure entirely as
    // it was. The database looks structures up by StructureId, hence the conversion.
    if (!match || !FitsGameData(*match, _database.GetStructure(Convert<StructureId>(match->Id)))) return;
    commandBuffer.Set(structure, Level{match->Level});
    commandBuffer.Set(structure, ManufactureLevel{match->ManufactureLevel});
    commandBuffer.Set(structure, match->State);
    // At level 0 the view keeps the prefab it already has.
    if (match->Level != 0) ReplacePrefab(structure, *match, commandBuffer);
    // The start times are changed in place at once, not through the buffer. Clearing first means
    // that an entry without Durations ends with no production running. With Timestamp 1000 a
    // stored -90 becomes 910 again, so at a load at 1600 the production counts as 690 s old.
    auto& starts = _game.Get<RecipeTimestamps>(structure).Dictionary();
    starts.clear();
    if (match->Durations)
        for (const auto& [recipe, start] : *match->Durations)
            starts[recipe] = result.Timestamp + static_cast<double>(start);
}

void StructuresSave::ReplacePrefab(Entity structure, const ManufactureSave& save,
                                   Platform::Ecs::CommandBuffer& commandBuffer) {
    const Entity view = ViewOf(_game, structure);
    if (view.IsNull()) return;
    const Structure& record = _database.GetStructure(Convert<StructureId>(save.Id));
    // Takes the prefab of the saved level, not the structure's current one: the new Level is still
    // waiting in the buffer at this point.
    commandBuffer.Set(view, Prefab(record.Levels.at(static_cast<std::size_t>(save.Level)).Prefab));
}

void StructuresSave::LoadAgent(const Data& result, Entity structure, Platform::Ecs::CommandBuffer& commandBuffer) {
    const SceneUid uid = _game.Get<SceneUid>(structure);
    const StructureId id = _game.Get<StructureId>(structure);
    const StructureSave* match = FindSaved(result.Structures, id, uid);
    if (!match || !FitsGameData(*match, _database.GetStructure(id))) return;
    commandBuffer.Set(structure, Level{match->Level});
    commandBuffer.Set(structure, match->State);
    const Entity view = ViewOf(_game, structure);
    // Level and state belong to the structure and are already queued, so they are restored even
    // when there is no view to take the rest.
    if (view.IsNull()) return;
    // Adding a component the view already has overwrites it.
    commandBuffer.Add(view, match->Coordinate);
    commandBuffer.Add(view, Position(match->Position));
    // The marker was set by a quest that has ended (the tutorial's last one hands the elder its "!"):
    // no graph sets it again after a restart.
    if (match->Bang) commandBuffer.Add(view, Bang{});
}

}  // namespace Ecs::Game::Save
