// The registry of cells by id. Cells stay registered for the life of the registry; nothing removes them.
#pragma once

#include <memory>
#include <unordered_map>

#include "inventory/ICell.hpp"

namespace Tolvar::Hoardwell {

class ICellsDatabase {
public:
    virtual ~ICellsDatabase() = default;
    // An id that was never registered fails as a missing key.
    virtual std::shared_ptr<ICell> Get(CellId id) const = 0;
    // Stores the cell under its id, replacing a cell registered under the same id.
    virtual void Add(std::shared_ptr<ICell> cell) = 0;
    virtual bool TryGet(CellId id, std::shared_ptr<ICell>& result) const = 0;
};

class CellsDatabase : public ICellsDatabase {
public:
    CellsDatabase();

    std::shared_ptr<ICell> Get(CellId id) const override;
    void Add(std::shared_ptr<ICell> cell) override;
    bool TryGet(CellId id, std::shared_ptr<ICell>& result) const override;

private:
    std::unordered_map<CellId, std::shared_ptr<ICell>> _cells;
};

}  // namespace Tolvar::Hoardwell
