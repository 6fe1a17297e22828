#pragma once
// The lines of the running quests the HUD shows: one process-wide list that quest graphs fill, change
// and clear, sorted by quest and line number. `Changed` goes up only for a change worth redrawing; the
// HUD lowers it when it begins a redraw. Kept in memory only: graphs rebuild their lines when a quest
// starts or is restored. Main thread only.

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "foundation/extensions/EnumNames.hpp"
#include "foundation/localization/LocalizationId.hpp"
#include "fsm/Graph.hpp"
#include "game/world/GameIds.hpp"

namespace Ecs::Game {

enum class EQuestInfoEntryType : std::int32_t { Header = 0, BoolCondition = 1, ValueCondition = 2, Complete = 3 };

struct QuestInfoEntry {
    QuestId Parent{};
    // The line's number within its quest; (Parent, Id) names an entry.
    std::uint16_t Id = 0;
    Tolvar::Identifier::LocalizationId Label{};
    EQuestInfoEntryType Type = EQuestInfoEntryType::Header;
    double Value = 0.0;
    double Demand = 0.0;
    bool Complete = false;

    // The game scope's lines, and whether they changed since the HUD last drew them.
    static bool& Changed();
    static std::vector<QuestInfoEntry>& Entries();

    // Replaces the entry of the same quest and line in place (no sort), raising Changed only when
    // Complete flips or Value moves by more than 0.1; otherwise appends, sorts and raises Changed.
    static void Update(const QuestInfoEntry& entry);
    // Every line of the quest.
    static void Remove(const QuestId& questId);
    // The one line of the quest with that number.
    static void Remove(const QuestId& questId, std::uint16_t id);
    // The first such line from the start; false with a default entry when there is none.
    static bool TryGet(const QuestId& parent, std::uint16_t id, QuestInfoEntry& entry);
    // By word A of the quest id (unsigned), then by line number; word B is not consulted.
    static int Compare(const QuestInfoEntry& a, const QuestInfoEntry& b);
};

// Adds a line for a quest (this brain's quest unless Parent names another).
class QuestInfoCreateAction : public Fsm::IFsmAction {
public:
    void Execute(Entity brain) override;
    void VisitFields(Fsm::FieldVisitor& fields) override;

    Fsm::BlackboardReference Parent;
    Fsm::BlackboardReference UniqueIndex;
    EQuestInfoEntryType Type = EQuestInfoEntryType::Header;
    Fsm::BlackboardReference Label;
    Fsm::BlackboardReference Value;
    Fsm::BlackboardReference Demand;
    Fsm::BlackboardReference Complete;
};

// Overwrites the fields whose references are set; a line never created fails with
// "Can't find QuestInfoEntry in lista with '<quest>' and '<line>'.".
class QuestInfoUpdateAction : public Fsm::IFsmAction {
public:
    void Execute(Entity brain) override;
    void VisitFields(Fsm::FieldVisitor& fields) override;

    Fsm::BlackboardReference Parent;
    Fsm::BlackboardReference UniqueIndex;
    Fsm::BlackboardReference Label;
    Fsm::BlackboardReference Value;
    Fsm::BlackboardReference Demand;
    Fsm::BlackboardReference Complete;
};

// Removes one line, or every line of the quest when UniqueIndex is unset.
class QuestInfoRemoveAction : public Fsm::IFsmAction {
public:
    void Execute(Entity brain) override;
    void VisitFields(Fsm::FieldVisitor& fields) override;

    Fsm::BlackboardReference Parent;
    Fsm::BlackboardReference UniqueIndex;
};

}  // namespace Ecs::Game

namespace Tolvar::Extensions {

template <>
struct EnumNames<Ecs::Game::EQuestInfoEntryType> {
    using E = Ecs::Game::EQuestInfoEntryType;
    static constexpr std::string_view TypeName = "EQuestInfoEntryType";
    static constexpr std::array<EnumName<E>, 4> Entries{{{"Header", E::Header},
                                                         {"BoolCondition", E::BoolCondition},
                                                         {"ValueCondition", E::ValueCondition},
                                                         {"Complete", E::Complete}}};
};

}  // namespace Tolvar::Extensions
