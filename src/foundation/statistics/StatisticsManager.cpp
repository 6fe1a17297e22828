/*
 * Keeps running totals per id in a shared store and reports each increment to the event handler.
 * The store is updated first and the handler called last, so a listener that reads the counter
 * back finds the new value. Reads return copies.
 */
#include "foundation/statistics/StatisticsManager.hpp"

#include <limits>
#include <stdexcept>

#include "foundation/identifier/DoubleIdExtensions.hpp"

namespace Tolvar::Statistics {

StatisticsManager::StatisticsManager(std::shared_ptr<IInternalStatisticsEventHandler> events,
                                     std::shared_ptr<StatisticsDictionary> database)
    : _events(std::move(events)), _database(std::move(database)) {
    if (!_events || !_database) throw std::invalid_argument("StatisticsManager needs its event handler and store");
}

void StatisticsManager::Print() {
    std::size_t walked = 0;
    for ([[maybe_unused]] const auto& entry : *_database) ++walked;
    (void)walked;
}

void StatisticsManager::Increment(const StatisticsId& parameter, double value) {
    StatisticsEntry* entry = _database->Find(parameter);
    if (entry != nullptr) {
        entry->Total += value;
        // Saturates: a wrapped count would turn the average negative.
        if (entry->Count < std::numeric_limits<std::int32_t>::max()) entry->Count += 1;
        entry->Last = value;
    } else {
        entry = &_database->Set(parameter, StatisticsEntry(value));
    }
    // The handler gets a copy, so a listener that increments counters itself cannot alter or
    // invalidate the entry being reported.
    StatisticsEntry stored = *entry;
    _events->OnStatisticsChanged(parameter, stored);
}

bool StatisticsManager::Has(const StatisticsId& key) const { return _database->ContainsKey(key); }

StatisticsEntry StatisticsManager::Get(const StatisticsId& key) const {
    if (const auto* entry = _database->Find(key)) return *entry;
    // An unknown id yields this default without storing it; Has or TryGet tells it from a real
    // entry.
    return StatisticsEntry(0.0, 1, 0.0);
}

bool StatisticsManager::TryGet(const StatisticsId& key, StatisticsEntry& result) const {
    const auto* entry = _database->Find(key);
    // On a miss the caller's result is left untouched.
    if (entry == nullptr) return false;
    result = *entry;
    return true;
}

StatisticsDictionary StatisticsManager::GetGroup(const StatisticsId& key) const {
    // The group is a separate dictionary: changing it does not reach the store, and it is empty
    // when nothing matches.
    StatisticsDictionary group;
    for (const auto& [id, entry] : *_database) {
        if (Identifier::DoubleIdExtensions::Contains(id, key)) group.Set(id, entry);
    }
    return group;
}

}  // namespace Tolvar::Statistics
