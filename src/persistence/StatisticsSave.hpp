#pragma once
// The "Statistics" record: the live statistics store is itself the record (its own saved form). Loading
// a record replaces the live store's counters with the saved ones; no record leaves them as they are.

#include <memory>

#include "foundation/statistics/StatisticsDictionary.hpp"
#include "persistence/SaveContracts.hpp"

namespace Ecs::Game::Save {

class StatisticsSave final : public ISaveHandler, public ILoadHandler {
public:
    static constexpr const char* Key = "Statistics";

    explicit StatisticsSave(std::shared_ptr<Tolvar::Statistics::StatisticsDictionary> statistics);

    void Save(IData& data) override;
    Platform::Task<> Load(IData& data) override;

private:
    std::shared_ptr<Tolvar::Statistics::StatisticsDictionary> _statistics;
};

}  // namespace Ecs::Game::Save
