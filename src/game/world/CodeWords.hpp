#pragma once
// The words the game's code puts into saved or parsed identifiers of its own accord: the suffixes of
// statistics, the well-known statistics and item ids, the sound events raised by name, and the digits
// of tool and grade ids. Each must be in the game database's word list, or it would get a number that
// depends on the run and break saves, condition keys and icon ids.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "game/world/GameIds.hpp"

namespace Ecs::Game {

// Words appended to another id to name a statistic ("Resource.Wood.Block" + "Delivered").
struct StatisticsSuffixes {
    static constexpr std::string_view Delivered = "Delivered";
    static constexpr std::string_view Produced = "Produced";
    static constexpr std::string_view Used = "Used";
    static constexpr std::string_view Open = "Open";
    static constexpr std::string_view Recipe = "Recipe";
    static constexpr std::string_view Upgrade = "Upgrade";
    static constexpr std::string_view Killed = "Killed";
    static constexpr std::string_view Start = "Start";
    static constexpr std::string_view End = "End";
    static constexpr std::string_view Visit = "Visit";
    static constexpr std::array<std::string_view, 10> All = {Delivered, Produced, Used,  Open, Recipe,
                                                             Upgrade,   Killed,   Start, End,  Visit};
};

// The statistics the quest code forms: an id of another kind with one word appended (added to the
// statistics word list when missing). An id of 8 parts takes no further word: forming fails.
struct QuestStatistics {
    static StatisticsId Start(const QuestId& quest);
    static StatisticsId End(const QuestId& quest);
    static StatisticsId Upgrade(const StructureId& structure);
    static StatisticsId Produced(const StructureId& structure);
};

// The sound events the code raises by name.
inline constexpr std::array<std::string_view, 18> SoundEventsRaisedByName = {
    "Ui.Click",       "Ui.Click.Accept",   "Ui.Open",         "Ui.Open.Decline",  "Main.Master",    "Player.Steps",
    "Player.Upgrade", "Player.Item.House", "Player.Damage",   "Damage.Axe",       "Damage.Pickaxe", "Damage.Sword",
    "Damage.Bow",     "Ui.Death",          "Ui.Death.Accept", "Ui.Death.Decline", "Door.Open",      "Door.Decline"};

// Every problem of the code's words against the word list, one line each (empty when all are listed
// and every first word's number is below 256). Needs the identifier factories of that list, to which
// it may append the missing words.
std::vector<std::string> CheckCodeWords(const std::vector<std::string>& words);

}  // namespace Ecs::Game
