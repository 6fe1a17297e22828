/*
 * Builds statistics ids by putting a suffix word after another id, and checks a word list against
 * the words the code relies on. Most of the check works by side effect: it lets the id factories
 * form the identifiers and takes a word that a factory had to append as missing. Problems gather
 * in one list of text lines, so a failing group does not hide the next. The factories must be in
 * place before either job runs, and nothing here takes the appended words out again.
 */
#include "game/world/CodeWords.hpp"

#include <fmt/format.h>

#include "foundation/statistics/StatisticsIdConstants.hpp"
#include "inventory/EGrade.hpp"
#include "inventory/ItemIdConstants.hpp"

namespace Ecs::Game {

namespace {

template <class Id, class From>
Id Append(const From& from, std::string_view word) {
    return Id::Factory::Require().Create(Convert<Id>(from), word);
}

// Runs `make` and reports every word it appended to the kind's list.
template <class Id, class Make>
void Watch(std::string_view what, Make&& make, std::vector<std::string>& problems) {
    auto& factory = Id::Factory::Require();
    // Entries from this index on were appended by `make`, which relies on the factory adding at
    // the end. With 40 words before and 42 after, entries 40 and 41 are reported.
    const std::size_t before = factory.List().size();
    try {
        make();
    } catch (const std::exception& error) {
        // Words appended before the throw are still reported below, and the caller goes on with
        // the next group.
        problems.push_back(fmt::format("word list: {}: {}", what, error.what()));
    }
    const auto& list = factory.List();
    for (std::size_t i = before; i < list.size(); ++i)
        problems.push_back(fmt::format("word list: {}: the word '{}' is missing", what, list[i]));
}

}  // namespace

StatisticsId QuestStatistics::Start(const QuestId& quest) {
    return Append<StatisticsId>(quest, StatisticsSuffixes::Start);
}
StatisticsId QuestStatistics::End(const QuestId& quest) { return Append<StatisticsId>(quest, StatisticsSuffixes::End); }
StatisticsId QuestStatistics::Upgrade(const StructureId& structure) {
    return Append<StatisticsId>(structure, StatisticsSuffixes::Upgrade);
}
StatisticsId QuestStatistics::Produced(const StructureId& structure) {
    return Append<StatisticsId>(structure, StatisticsSuffixes::Produced);
}

std::vector<std::string> CheckCodeWords(const std::vector<std::string>& words) {
    std::vector<std::string> problems;
    const auto listed = [&](std::string_view word) {
        for (const auto& w : words)
            if (w == word) return true;
        return false;
    };
    // The suffixes are looked up in the given words directly, without forming an id.
    for (std::string_view suffix : StatisticsSuffixes::All)
        if (!listed(suffix)) problems.push_back(fmt::format("word list: statistics suffix: '{}' is missing", suffix));
    Watch<StatisticsId>(
        "statistics constants", [] { Tolvar::Statistics::StatisticsIdConstants::Rebuild(); }, problems);
    Watch<ItemId>(
        "item constants",
        [] {
            Tolvar::Hoardwell::ItemIdConstants::Crystal();
            Tolvar::Hoardwell::ItemIdConstants::Diamond();
            Tolvar::Hoardwell::ItemIdConstants::BuffPotion();
        },
        problems);
    for (std::string_view event : SoundEventsRaisedByName)
        Watch<SoundEventId>(
            fmt::format("sound event '{}'", event), [&] { SoundEventId::Parse(event); }, problems);
    // Tool ids end in a level digit; rarity icons are "Tool" and a grade's digit.
    for (int grade = -1; grade <= 8; ++grade) {
        const auto digit =
            Tolvar::Hoardwell::EGradeExtensions::ToIntString(static_cast<Tolvar::Hoardwell::EGrade>(grade));
        Watch<IconId>(
            fmt::format("grade icon 'Tool.{}'", digit), [&] { IconId::Create("Tool", digit); }, problems);
    }
    return problems;
}

}  // namespace Ecs::Game
