// The failure of a cell operation, carrying one of the fixed messages of the cell manipulator.
#pragma once

#include <stdexcept>
#include <string>

namespace Tolvar::Hoardwell {

class InventoryException : public std::runtime_error {
public:
    explicit InventoryException(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace Tolvar::Hoardwell
