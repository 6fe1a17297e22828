#pragma once
// The "Quests" record: the rewarded quests, the active ones, the structure each active quest is tied
// to and the values of the variables each active quest's graph remembers. A load rebuilds every
// active quest's brain (trigger "Load"), gives back its structure and values, and only then runs
// them all, so no quest's first step sees another half restored. A new game leaves the hub empty:
// the quest givers start their quests once the scene is initialized.

#include <cstdint>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "foundation/serialization/IBinarySerializableObject.hpp"
#include "game/quests/QuestHub.hpp"
#include "game/world/GameIds.hpp"
#include "persistence/SaveContracts.hpp"

namespace Ecs::Game::Save {

class QuestSave final : public ISaveHandler, public ILoadHandler, public IFreshHandler {
public:
    static constexpr const char* Key = "Quests";
    static constexpr std::uint8_t Version = 1;  // 0 is read too: it has no given rewards

    struct Variable {
        QuestId Quest{};
        std::string Name;
        double Value = 0.0;
        friend bool operator==(const Variable&, const Variable&) = default;
    };

    class Data final : public Tolvar::Serialization::IBinarySerializableObject {
    public:
        std::vector<QuestId> Complete;
        std::vector<QuestId> Active;
        std::vector<std::pair<QuestId, StructureId>> Structures;
        std::vector<Variable> Variables;
        // Per active quest, the rewards its graph has given (the keys of its brain's given text), so a
        // restart before the claim does not give them again.
        std::vector<std::pair<QuestId, std::string>> Given;

        // At most 65535 rewarded and 255 of each other list, names and given texts under 256 bytes: more fails the write
        // before anything is written.
        void Serialize(Tolvar::Serialization::NetDataWriter& writer) override;
        // A failing read (version, cut short) leaves the record as it was.
        void Deserialize(Tolvar::Serialization::NetDataReader& reader) override;
    };

    explicit QuestSave(std::shared_ptr<QuestHub> hub);

    void Save(IData& data) override;
    Platform::Task<> Load(IData& data) override;
    void Start() override {}

    // A remembered variable as a number, whatever type its graph declares (the blackboard's number
    // table holds ints, floats and bools alike); text and vector variables fail.
    static double ReadNumber(Entity brain, const std::string& name);
    static void WriteNumber(Entity brain, const std::string& name, double value);

private:
    std::shared_ptr<QuestHub> _hub;
};

}  // namespace Ecs::Game::Save
