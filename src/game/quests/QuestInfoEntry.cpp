/*
 * Keeps the quest lines of the current game scope and lets graph actions create, change and remove
 * them. Each action resolves its quest and line number from the brain, then goes through the
 * static list functions, which find a line by that pair and decide whether Changed goes up. The
 * create and update actions both store through Update, which keeps the pair unique and the list
 * sorted. Code here only raises Changed and never lowers it.
 */
#include "game/quests/QuestInfoEntry.hpp"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "app/ecs/ArchExtensions.hpp"
#include "app/game/GameState.hpp"
#include "foundation/database/DatabaseErrors.hpp"
#include "fsm/FsmExtensions.hpp"
#include "fsm/GraphDocument.hpp"
#include "game/world/GameExtensions.hpp"

namespace Ecs::Game {

namespace {
// The single-precision 0.1, widened: progress steps of at most this never ask for a redraw.
constexpr double RedrawStep = static_cast<double>(0.1f);

bool SameLine(const QuestInfoEntry& entry, const QuestId& parent, std::uint16_t id) {
    return entry.Id == id && entry.Parent == parent;
}

// In the order of EQuestInfoEntryType's values, Header 0 to Complete 3.
constexpr std::initializer_list<const char*> TypeNames = {"Header", "BoolCondition", "ValueCondition", "Complete"};

// An unset reference means the brain's own quest, read from the QuestId component that QuestHub
// adds when it builds the brain; a brain without one needs parent set.
QuestId ParentOf(Entity brain, const Fsm::BlackboardReference& parent) {
    if (parent.HasValue()) return QuestId::Parse(Fsm::FsmExtensions::GetVariable<std::string>(brain, parent));
    return ArchExtensions::GetWorld(brain).Get<QuestId>(brain);
}

std::uint16_t LineOf(Entity brain, const Fsm::BlackboardReference& index) {
    // Only the low 16 bits name the line: 65537 is line 1.
    return static_cast<std::uint16_t>(static_cast<std::uint32_t>(Fsm::FsmExtensions::GetVariable<int>(brain, index)));
}

Tolvar::Identifier::LocalizationId LabelOf(Entity brain, const Fsm::BlackboardReference& label) {
    return Tolvar::Identifier::LocalizationId::Parse(Fsm::FsmExtensions::GetVariable<std::string>(brain, label));
}

void VisitParentAndIndex(Fsm::FieldVisitor& fields, Fsm::BlackboardReference& parent, Fsm::BlackboardReference& index) {
    fields.Reference<std::string>("parent", parent);
    fields.Reference<int>("uniqueIndex", index);
}
}  // namespace

namespace {
// Each scope starts with no lines and nothing to redraw: its graphs append their lines again, so a
// line they rebuild unchanged still reaches the HUD.
struct QuestLines {
    // Room for 16 lines before the vector first reallocates, not a limit.
    QuestLines() { Entries.reserve(16); }
    std::vector<QuestInfoEntry> Entries;
    bool Changed = false;
};
QuestLines& Lines() { return GameState::Of<QuestLines>(); }
}  // namespace

std::vector<QuestInfoEntry>& QuestInfoEntry::Entries() { return Lines().Entries; }
bool& QuestInfoEntry::Changed() { return Lines().Changed; }

void QuestInfoEntry::Update(const QuestInfoEntry& entry) {
    std::vector<QuestInfoEntry>& entries = Entries();
    for (std::size_t i = entries.size(); i-- > 0;) {
        if (!SameLine(entries[i], entry.Parent, entry.Id)) continue;
        const QuestInfoEntry old = entries[i];
        entries[i] = entry;
        if (old.Complete != entry.Complete || std::abs(old.Value - entry.Value) > RedrawStep) Changed() = true;
        return;
    }
    entries.push_back(entry);
    // Stable, so lines that Compare calls equal, those of two quests sharing word A and a line
    // number, keep the order they were added in.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const QuestInfoEntry& a, const QuestInfoEntry& b) { return Compare(a, b) < 0; });
    Changed() = true;
}

void QuestInfoEntry::Remove(const QuestId& questId) {
    std::vector<QuestInfoEntry>& entries = Entries();
    // Goes backwards so that erasing entry i shifts only entries already checked; a quest without
    // lines leaves Changed alone.
    for (std::size_t i = entries.size(); i-- > 0;) {
        if (entries[i].Parent != questId) continue;
        entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(i));
        Changed() = true;
    }
}

void QuestInfoEntry::Remove(const QuestId& questId, std::uint16_t id) {
    std::vector<QuestInfoEntry>& entries = Entries();
    for (std::size_t i = entries.size(); i-- > 0;) {
        if (!SameLine(entries[i], questId, id)) continue;
        entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(i));
        Changed() = true;
        return;
    }
}

bool QuestInfoEntry::TryGet(const QuestId& parent, std::uint16_t id, QuestInfoEntry& entry) {
    for (const QuestInfoEntry& e : Entries())
        if (SameLine(e, parent, id)) {
            entry = e;
            return true;
        }
    entry = QuestInfoEntry{};
    return false;
}

int QuestInfoEntry::Compare(const QuestInfoEntry& a, const QuestInfoEntry& b) {
    if (a.Parent.A != b.Parent.A) return a.Parent.A < b.Parent.A ? -1 : 1;
    if (a.Id != b.Id) return a.Id < b.Id ? -1 : 1;
    return 0;
}

// Running it again for the same line replaces that line, since it stores through Update. An unset
// label falls back to the quest's localized name, unset value and demand to 0, and unset complete
// to false.
void QuestInfoCreateAction::Execute(Entity brain) {
    QuestInfoEntry entry;
    entry.Parent = ParentOf(brain, Parent);
    entry.Id = LineOf(brain, UniqueIndex);
    entry.Type = Type;
    entry.Label = Label.HasValue() ? LabelOf(brain, Label) : GameExtensions::Localization(entry.Parent, "Name");
    entry.Value = Value.HasValue() ? Fsm::FsmExtensions::GetVariable<double>(brain, Value) : 0.0;
    entry.Demand = Demand.HasValue() ? Fsm::FsmExtensions::GetVariable<double>(brain, Demand) : 0.0;
    entry.Complete = Complete.HasValue() && Fsm::FsmExtensions::GetVariable<bool>(brain, Complete);
    QuestInfoEntry::Update(entry);
}
void QuestInfoCreateAction::VisitFields(Fsm::FieldVisitor& fields) {
    VisitParentAndIndex(fields, Parent, UniqueIndex);
    fields.Choice("type", TypeNames, Type);
    fields.Reference<std::string>("label", Label);
    fields.Reference<double>("value", Value);
    fields.Reference<double>("demand", Demand);
    fields.Reference<bool>("complete", Complete);
}

// Starts from a copy of the stored line, so a field with no reference keeps its value, and the
// type stays as created. The edit is made on a copy because Update has to compare it with the old
// line still in the list.
void QuestInfoUpdateAction::Execute(Entity brain) {
    const QuestId parent = ParentOf(brain, Parent);
    const std::uint16_t id = LineOf(brain, UniqueIndex);
    QuestInfoEntry entry;
    if (!QuestInfoEntry::TryGet(parent, id, entry))
        throw Tolvar::Database::KeyNotFoundException(
            fmt::format("Can't find QuestInfoEntry in lista with '{}' and '{}'.", parent.ToString(), id));
    if (Label.HasValue()) entry.Label = LabelOf(brain, Label);
    if (Value.HasValue()) entry.Value = Fsm::FsmExtensions::GetVariable<double>(brain, Value);
    if (Demand.HasValue()) entry.Demand = Fsm::FsmExtensions::GetVariable<double>(brain, Demand);
    if (Complete.HasValue()) entry.Complete = Fsm::FsmExtensions::GetVariable<bool>(brain, Complete);
    QuestInfoEntry::Update(entry);
}
void QuestInfoUpdateAction::VisitFields(Fsm::FieldVisitor& fields) {
    VisitParentAndIndex(fields, Parent, UniqueIndex);
    fields.Reference<std::string>("label", Label);
    fields.Reference<double>("value", Value);
    fields.Reference<double>("demand", Demand);
    fields.Reference<bool>("complete", Complete);
}

// Unlike an update, removing a line that is not there is no error.
void QuestInfoRemoveAction::Execute(Entity brain) {
    const QuestId parent = ParentOf(brain, Parent);
    if (UniqueIndex.HasValue())
        QuestInfoEntry::Remove(parent, LineOf(brain, UniqueIndex));
    else
        QuestInfoEntry::Remove(parent);
}
void QuestInfoRemoveAction::VisitFields(Fsm::FieldVisitor& fields) { VisitParentAndIndex(fields, Parent, UniqueIndex); }

}  // namespace Ecs::Game
