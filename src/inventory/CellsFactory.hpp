// Makes the cells of every inventory: each new cell gets the next CellId and is registered.
#pragma once

#include <memory>

#include "inventory/CellsDatabase.hpp"
#include "inventory/ItemsFactory.hpp"

namespace Tolvar::Hoardwell {

class ICellsFactory {
public:
    virtual ~ICellsFactory() = default;
    // A new empty, registered cell.
    virtual std::shared_ptr<ICell> Create() = 0;
};

class CellsFactory : public ICellsFactory {
public:
    // `items` destroys the instances that the made cells let go.
    CellsFactory(ICellsDatabase& database, IItemsFactory& items) : _database(database), _items(items) {}

    std::shared_ptr<ICell> Create() override;

private:
    ICellsDatabase& _database;
    IItemsFactory& _items;
};

}  // namespace Tolvar::Hoardwell
