// The quest lines' per-frame refresh: every running quest's graph writes its lines again each frame
// (found from the end of the list, replaced in place, the redraw flag tested). 8 quests of 3 lines,
// against a plain loop over an array of structs doing the same search and copy.
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "app/game/GameState.hpp"
#include "foundation/identifier/IIdDatabase.hpp"
#include "game/quests/QuestInfoEntry.hpp"
#include "game/world/GameIds.hpp"

using namespace Ecs::Game;

namespace {

class Words final : public Tolvar::Identifier::IIdDatabase {
public:
    const std::vector<std::string>& IdParts() const override { return _words; }

private:
    std::vector<std::string> _words{"None", "Quest", "0", "1", "2", "3", "4", "5", "6", "7"};
};

constexpr int Quests = 8;
constexpr int Lines = 3;

void QuestLinesRefresh(benchmark::State& state) {
    // The quest lines are the game state's: this run's own, ended with it.
    GameStateScope gameState;
    Words words;
    GameIdFactories factories(words);
    std::vector<QuestId> ids;
    for (int q = 0; q < Quests; ++q) ids.push_back(QuestId::Create("Quest", std::to_string(q)));
    for (const QuestId& id : ids)
        for (int line = 0; line < Lines; ++line) {
            QuestInfoEntry entry;
            entry.Parent = id;
            entry.Id = static_cast<std::uint16_t>(line);
            QuestInfoEntry::Update(entry);
        }
    double value = 0.0;
    for (auto _ : state) {
        value += 0.01;
        for (const QuestId& id : ids)
            for (int line = 0; line < Lines; ++line) {
                QuestInfoEntry entry;
                QuestInfoEntry::TryGet(id, static_cast<std::uint16_t>(line), entry);
                entry.Value = value;
                QuestInfoEntry::Update(entry);
            }
        benchmark::DoNotOptimize(QuestInfoEntry::Changed());
    }
}
BENCHMARK(QuestLinesRefresh);

struct PlainLine {
    std::uint64_t A = 0, B = 0;
    std::uint16_t Id = 0;
    double Value = 0.0;
    bool Complete = false;
};

void PlainLinesRefresh(benchmark::State& state) {
    std::vector<PlainLine> lines;
    for (int q = 0; q < Quests; ++q)
        for (int line = 0; line < Lines; ++line)
            lines.push_back({static_cast<std::uint64_t>(q + 1), 0, static_cast<std::uint16_t>(line), 0.0, false});
    bool changed = false;
    double value = 0.0;
    for (auto _ : state) {
        value += 0.01;
        for (int q = 0; q < Quests; ++q)
            for (int line = 0; line < Lines; ++line) {
                PlainLine wanted{static_cast<std::uint64_t>(q + 1), 0, static_cast<std::uint16_t>(line), 0.0, false};
                for (const PlainLine& l : lines)
                    if (l.A == wanted.A && l.B == wanted.B && l.Id == wanted.Id) {
                        wanted = l;
                        break;
                    }
                wanted.Value = value;
                for (std::size_t i = lines.size(); i-- > 0;)
                    if (lines[i].A == wanted.A && lines[i].B == wanted.B && lines[i].Id == wanted.Id) {
                        changed = changed || std::abs(lines[i].Value - wanted.Value) > 0.1;
                        lines[i] = wanted;
                        break;
                    }
            }
        benchmark::DoNotOptimize(changed);
    }
}
BENCHMARK(PlainLinesRefresh);

}  // namespace
