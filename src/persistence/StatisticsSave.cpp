/*
 * Saves the shared dictionary directly but loads through a temporary one, then refills the same
 * object entry by entry, so other holders of the pointer see the loaded counters.
 */
#include "persistence/StatisticsSave.hpp"

namespace Ecs::Game::Save {

StatisticsSave::StatisticsSave(std::shared_ptr<Tolvar::Statistics::StatisticsDictionary> statistics)
    : _statistics(std::move(statistics)) {}

void StatisticsSave::Save(IData& data) { data.Set(Key, *_statistics); }

Platform::Task<> StatisticsSave::Load(IData& data) {
    Tolvar::Statistics::StatisticsDictionary saved;
    if (data.TryGet(Key, saved)) {
        _statistics->Clear();
        for (const auto& [id, entry] : saved) _statistics->Set(id, entry);
    }
    return Platform::CompletedTask();
}

}  // namespace Ecs::Game::Save
