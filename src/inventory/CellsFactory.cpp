/*
 * Creates a cell with a fresh id and registers it before returning it, so the registry shares its
 * ownership.
 */
#include "inventory/CellsFactory.hpp"

#include "inventory/CellModel.hpp"

namespace Tolvar::Hoardwell {

std::shared_ptr<ICell> CellsFactory::Create() {
    auto cell = std::make_shared<CellModel>(CellId::Create(), &_items);
    _database.Add(cell);
    return cell;
}

}  // namespace Tolvar::Hoardwell
