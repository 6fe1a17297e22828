/*
 * Decides whether a move or a selection is blocked by asking the listed filters in order; an empty
 * list blocks nothing. The lists hold plain pointers, so a filter must outlive its place in them.
 */
#include "inventory/CellFilters.hpp"

#include <algorithm>

namespace Tolvar::Hoardwell {

bool CellFiltersPut::IsBlocked(const ICell& departure, const ICell& destination) const {
    return std::any_of(_filters.begin(), _filters.end(),
                       [&](const ICellFilterPut* filter) { return filter->IsBlocked(departure, destination); });
}

// A filter registered twice is stored twice and needs two Unregister calls.
void CellFiltersSelect::Register(ICellFilterSelect& filter) { _filters.push_back(&filter); }

void CellFiltersSelect::Unregister(ICellFilterSelect& filter) {
    const auto found = std::find(_filters.begin(), _filters.end(), &filter);
    if (found != _filters.end()) {
        _filters.erase(found);
    }
}

bool CellFiltersSelect::IsBlocked(const ICell& cell) const {
    return std::any_of(_filters.begin(), _filters.end(),
                       [&](const ICellFilterSelect* filter) { return filter->IsBlocked(cell); });
}

}  // namespace Tolvar::Hoardwell
