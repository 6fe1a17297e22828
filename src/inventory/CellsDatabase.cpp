/*
 * Keeps shared cells in a hash map by id: Get fails on an unknown id, while TryGet returns false
 * and clears the result, so no earlier pointer is left in it.
 */
#include "inventory/CellsDatabase.hpp"

#include "inventory/InventoryErrors.hpp"

namespace Tolvar::Hoardwell {

// Room for 2500 cells up front, so filling up to that many causes no rehash.
CellsDatabase::CellsDatabase() { _cells.reserve(2500); }

std::shared_ptr<ICell> CellsDatabase::Get(CellId id) const {
    const auto found = _cells.find(id);
    if (found == _cells.end()) {
        ThrowKeyNotFound("CellsDatabase", id.ToString());
    }
    return found->second;
}

void CellsDatabase::Add(std::shared_ptr<ICell> cell) {
    const CellId id = cell->Id();
    _cells.insert_or_assign(id, std::move(cell));
}

bool CellsDatabase::TryGet(CellId id, std::shared_ptr<ICell>& result) const {
    const auto found = _cells.find(id);
    if (found == _cells.end()) {
        result.reset();
        return false;
    }
    result = found->second;
    return true;
}

}  // namespace Tolvar::Hoardwell
