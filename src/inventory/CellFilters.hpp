// Vetoes a caller can place on moves between cells and on selecting a cell. Filters are not owned.
#pragma once

#include <vector>

#include "inventory/ICell.hpp"

namespace Tolvar::Hoardwell {

class ICellFilterPut {
public:
    virtual ~ICellFilterPut() = default;
    virtual bool IsBlocked(const ICell& departure, const ICell& destination) const = 0;
};

class ICellFilterSelect {
public:
    virtual ~ICellFilterSelect() = default;
    virtual bool IsBlocked(const ICell& cell) const = 0;
};

class CellFiltersPut {
public:
    explicit CellFiltersPut(std::vector<ICellFilterPut*> filters) : _filters(std::move(filters)) {}

    // True at the first filter, in list order, that blocks the move.
    bool IsBlocked(const ICell& departure, const ICell& destination) const;

private:
    std::vector<ICellFilterPut*> _filters;
};

class CellFiltersSelect {
public:
    void Register(ICellFilterSelect& filter);
    // Removes the first occurrence of the filter.
    void Unregister(ICellFilterSelect& filter);
    // True at the first filter, in registration order, that blocks the cell.
    bool IsBlocked(const ICell& cell) const;

private:
    std::vector<ICellFilterSelect*> _filters;
};

}  // namespace Tolvar::Hoardwell
