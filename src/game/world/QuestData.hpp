#pragma once
// Quest records of the game database: a quest names its state-machine graph, its rewards and its
// progress conditions; a quest queue is the ordered chain of quests offered at one place. They sit
// beside the other records because the game database holds them; the quest hub keeps the run-time
// state.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/extensions/EnumNames.hpp"
#include "game/world/GameComponents.hpp"
#include "game/world/GameIds.hpp"

namespace Ecs::Game {

// Used for costs and rewards.
struct Price {
    ItemId Id{};
    double Quantity = 0.0;
    friend bool operator==(const Price&, const Price&) = default;
};

enum class EQuestType : std::int32_t { Hidden = 0, Regular = 1, Npc = 2, Daily = 3, Blueprint = 4 };

// Compared numerically by state-machine conditions; Failed is declared and never reported.
enum class EQuestState : std::int32_t { None = 0, InProgress = 1, Completed = 2, Failed = 3, Rewarded = 4 };

struct QuestCondition {
    // Listed in the quest prompt window.
    bool IsVisible = false;
    // The condition's name within its quest; the first equal one wins.
    std::string Id;
    // A statistics id in dotted text whose total measures progress; also the localization key of its line.
    std::string Key;
    double Demand = 0.0;
};

struct Quest {
    QuestId Id{};
    EQuestType Type = EQuestType::Hidden;
    bool IsActive = false;
    // The quest's state-machine graph.
    Prefab Fsm;
    std::vector<Price> Rewards;
    std::vector<QuestCondition> Conditions;
};

struct QuestQueue {
    QuestQueueId Id{};
    // In the order they are offered.
    std::vector<QuestId> Value;
};

}  // namespace Ecs::Game

namespace Tolvar::Extensions {

template <>
struct EnumNames<Ecs::Game::EQuestType> {
    using E = Ecs::Game::EQuestType;
    static constexpr std::string_view TypeName = "EQuestType";
    static constexpr std::array<EnumName<E>, 5> Entries{{{"Hidden", E::Hidden},
                                                         {"Regular", E::Regular},
                                                         {"Npc", E::Npc},
                                                         {"Daily", E::Daily},
                                                         {"Blueprint", E::Blueprint}}};
};

}  // namespace Tolvar::Extensions
