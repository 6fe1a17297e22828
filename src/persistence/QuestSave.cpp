/*
 * Turns the hub's quest state into a flat record and back. Saving walks the active quests and
 * gathers each brain's structure, remembered variables and given text into lists keyed by quest
 * id; loading searches those lists by the same id for each brain it rebuilds. ReadNumber and
 * WriteNumber carry variables of several types through one double, so a change to one needs the
 * matching change in the other. The binary layout is the order of the calls in Serialize, which
 * Deserialize repeats step by step.
 */
#include "persistence/QuestSave.hpp"

#include <stdexcept>

#include <fmt/format.h>

#include "app/ecs/ArchExtensions.hpp"
#include "foundation/identifier/DoubleIdExtensions.hpp"
#include "foundation/serialization/NetDataReader.hpp"
#include "foundation/serialization/NetDataWriter.hpp"
#include "fsm/Blackboard.hpp"
#include "fsm/FsmExtensions.hpp"
#include "fsm/FsmResources.hpp"
#include "fsm/Graph.hpp"
#include "platform/core/Log.hpp"

namespace Ecs::Game::Save {

namespace {
using Tolvar::Identifier::DoubleIdExtensions;

class QuestSaveException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Guards the narrowing casts of the counts: 256 active quests cast to one byte would be written as
// 0, and the reader would take the ids that follow for the next list. Exactly 255 still passes.
void CheckCount(std::size_t count, std::size_t maximum, const char* what) {
    if (count > maximum)
        throw QuestSaveException(fmt::format("A quest record cannot hold {} {} (at most {})", count, what, maximum));
}

// Every entry takes at least one byte: a count beyond what is left is corrupt, found before allocating.
std::size_t ReadCount(Tolvar::Serialization::NetDataReader& reader, std::size_t count, const char* what) {
    // The count has already been read when this runs, so the bytes left are those after it: 200
    // ids announced with 150 bytes left fail here, while 100 go on to the reads.
    if (count > static_cast<std::size_t>(reader.AvailableBytes()))
        throw QuestSaveException(
            fmt::format("The quest record lists {} {} in {} bytes", count, what, reader.AvailableBytes()));
    return count;
}

template <class Id>
Id ReadId(Tolvar::Serialization::NetDataReader& reader) {
    Id id{};
    DoubleIdExtensions::GetId(reader, id);
    return id;
}

// Finds the variable that the brain's graph holds under the name. A missing entry and an entry
// without a value both throw, so callers can use the reference without a check.
Fsm::ABlackboardVariableValue<>& ValueOf(Entity brain, const std::string& name) {
    auto& variables = Fsm::FsmResources::GetVariables(brain);
    auto it = variables.find(name);
    if (it == variables.end() || !it->second.Value)
        throw Tolvar::Database::KeyNotFoundException("Can't find variable with name '" + Platform::Printable(name) +
                                                     "'!");
    return *it->second.Value;
}
}  // namespace

void QuestSave::Data::Serialize(Tolvar::Serialization::NetDataWriter& writer) {
    CheckCount(Complete.size(), 0xFFFF, "rewarded quests");
    CheckCount(Active.size(), 0xFF, "active quests");
    CheckCount(Structures.size(), 0xFF, "quest structures");
    CheckCount(Variables.size(), 0xFF, "remembered variables");
    for (const Variable& variable : Variables)
        if (variable.Name.size() >= 256)
            throw QuestSaveException(fmt::format("The variable name '{}' is longer than 255 bytes", variable.Name));
    CheckCount(Given.size(), 0xFF, "quests with given rewards");
    for (const auto& [quest, given] : Given)
        if (given.size() >= 256)
            throw QuestSaveException(fmt::format("The given rewards '{}' are longer than 255 bytes", given));
    // Without given rewards the record keeps its first form byte for byte: the save's padding draws
    // from the shared random source, so a longer record would change the play after every save.
    const std::uint8_t version = Given.empty() ? 0 : Version;
    // The version goes first because it tells the reader whether the last list is there: with one
    // given entry the byte is 1, with none it is 0 and the record ends after the variables.
    writer.Put(version);
    writer.Put(static_cast<std::uint16_t>(Complete.size()));
    for (const QuestId& id : Complete) DoubleIdExtensions::PutId(writer, id);
    writer.Put(static_cast<std::uint8_t>(Active.size()));
    for (const QuestId& id : Active) DoubleIdExtensions::PutId(writer, id);
    writer.Put(static_cast<std::uint8_t>(Structures.size()));
    for (const auto& [quest, structure] : Structures) {
        DoubleIdExtensions::PutId(writer, quest);
        DoubleIdExtensions::PutId(writer, structure);
    }
    writer.Put(static_cast<std::uint8_t>(Variables.size()));
    for (const Variable& variable : Variables) {
        DoubleIdExtensions::PutId(writer, variable.Quest);
        writer.PutStringByte(variable.Name);
        writer.Put(variable.Value);
    }
    if (version == 0) return;
    writer.Put(static_cast<std::uint8_t>(Given.size()));
    for (const auto& [quest, given] : Given) {
        DoubleIdExtensions::PutId(writer, quest);
        writer.PutStringByte(given);
    }
}

void QuestSave::Data::Deserialize(Tolvar::Serialization::NetDataReader& reader) {
    const std::uint8_t version = reader.GetByte();
    if (version != Version && version != 0)
        throw QuestSaveException(fmt::format("Invalid version {0} but expected {1}", version, Version));
    // Everything is read into locals and moved into the fields at the end, so an exception halfway
    // cannot mix old and new lists. The format has no tags to find a list by, so the reads must
    // keep the order of the writes.
    std::vector<QuestId> complete(ReadCount(reader, reader.GetUShort(), "rewarded quests"));
    for (QuestId& id : complete) id = ReadId<QuestId>(reader);
    std::vector<QuestId> active(ReadCount(reader, reader.GetByte(), "active quests"));
    for (QuestId& id : active) id = ReadId<QuestId>(reader);
    std::vector<std::pair<QuestId, StructureId>> structures(ReadCount(reader, reader.GetByte(), "quest structures"));
    for (auto& [quest, structure] : structures) {
        quest = ReadId<QuestId>(reader);
        structure = ReadId<StructureId>(reader);
    }
    std::vector<Variable> variables(ReadCount(reader, reader.GetByte(), "remembered variables"));
    for (Variable& variable : variables) {
        variable.Quest = ReadId<QuestId>(reader);
        variable.Name = reader.GetStringByte();
        variable.Value = reader.GetDouble();
    }
    // Stays empty for a version 0 record, so the move below also clears whatever Given held
    // before.
    std::vector<std::pair<QuestId, std::string>> given;
    if (version >= 1) {
        given.resize(ReadCount(reader, reader.GetByte(), "quests with given rewards"));
        for (auto& [quest, keys] : given) {
            quest = ReadId<QuestId>(reader);
            keys = reader.GetStringByte();
        }
    }
    Complete = std::move(complete);
    Active = std::move(active);
    Structures = std::move(structures);
    Variables = std::move(variables);
    Given = std::move(given);
}

QuestSave::QuestSave(std::shared_ptr<QuestHub> hub) : _hub(std::move(hub)) {}

// Tries the numeric types one by one, taking a null from As as "another type". An int of 7 comes
// back as 7.0, and a text variable falls through to the throw.
double QuestSave::ReadNumber(Entity brain, const std::string& name) {
    Fsm::ABlackboardVariableValue<>& value = ValueOf(brain, name);
    if (auto* number = value.As<double>()) return number->Get(brain, name);
    if (auto* number = value.As<float>()) return number->Get(brain, name);
    if (auto* number = value.As<int>()) return number->Get(brain, name);
    if (value.As<bool>()) {
        double stored = 0.0;
        // A number stored on the blackboard under the bool's name is taken as it is, so 3.0 is
        // saved as 3.0 and not flattened to 1.0. Without one the bool's own value counts, as 1.0
        // for true and -1.0 for false.
        if (Fsm::BlackboardOf(brain).TryGetValue(name, stored)) return stored;
        return value.As<bool>()->Get(brain, name) ? 1.0 : -1.0;
    }
    throw Fsm::VariableTypeException("The remembered variable '" + name + "' is not a number");
}

void QuestSave::WriteNumber(Entity brain, const std::string& name, double value) {
    Fsm::ABlackboardVariableValue<>& variable = ValueOf(brain, name);
    // Doubles go through the variable's own Set. The other three types are written straight to the
    // blackboard as the double that was saved, so no conversion rounds it on the way.
    if (auto* number = variable.As<double>()) {
        number->Set(brain, name, value);
        return;
    }
    if (!variable.As<float>() && !variable.As<int>() && !variable.As<bool>())
        throw Fsm::VariableTypeException("The remembered variable '" + name + "' is not a number");
    // Ints, floats and bools all read the blackboard's number table.
    Fsm::BlackboardOf(brain).Set(name, value);
}

void QuestSave::Save(IData& data) {
    Data record;
    record.Complete = _hub->Complete;
    for (const auto& [quest, brain] : _hub->Active) {
        record.Active.push_back(quest);
        World& brains = ArchExtensions::GetWorld(brain);
        if (const StructureId* structure = brains.TryGet<StructureId>(brain))
            record.Structures.emplace_back(quest, *structure);
        // A variable that cannot be read as a number throws here, before data.Set, so no
        // half-filled quest record reaches the store.
        for (const Fsm::BlackboardReference& reference : Fsm::FsmResources::GetVariablesToRemember(brain))
            record.Variables.push_back({quest, reference.Variable, ReadNumber(brain, reference.Variable)});
        std::string given;
        if (Fsm::BlackboardOf(brain).TryGetValue(Fsm::IGivingAction::GivenVariable, given) && !given.empty())
            record.Given.emplace_back(quest, std::move(given));
    }
    data.Set(Key, record);
}

Platform::Task<> QuestSave::Load(IData& data) {
    Data record;
    if (!data.TryGet(Key, record)) co_return;
    _hub->Complete = record.Complete;
    // Runs over the record, a local kept in the coroutine's frame, so the list stays valid across
    // the awaits. The store is not used again after the first of them.
    for (const QuestId& quest : record.Active) {
        auto load = _hub->LoadFsm(quest);
        const Entity brain = co_await load;
        for (const auto& [owner, structure] : record.Structures)
            if (owner == quest) {
                // The first entry with the quest's id wins, so a brain gets at most one structure.
                ArchExtensions::GetWorld(brain).Add(brain, structure);
                break;
            }
        // Values are matched by name: a saved variable that the graph does not declare makes
        // WriteNumber throw, which ends the load before Run is called for any quest.
        for (const Variable& variable : record.Variables)
            if (variable.Quest == quest) WriteNumber(brain, variable.Name, variable.Value);
        for (const auto& [owner, given] : record.Given)
            if (owner == quest) Fsm::BlackboardOf(brain).Set(Fsm::IGivingAction::GivenVariable, given);
    }
    for (const QuestId& quest : record.Active) _hub->Run(quest);
}

}  // namespace Ecs::Game::Save
