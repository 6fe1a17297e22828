/*
 * Turns each kind of inventory failure into its own exception type with a uniform message, so
 * callers can tell failures apart by type.
 */
#include "inventory/InventoryErrors.hpp"

#include <stdexcept>
#include <string>

#include <fmt/format.h>

#include "foundation/database/DatabaseErrors.hpp"

namespace Tolvar::Hoardwell {

void ThrowArgumentOutOfRange(std::string_view parameter, std::int64_t value) {
    throw std::out_of_range(
        fmt::format("Specified argument was out of the range of valid values. (Parameter '{}') "
                    "Actual value was {}.",
                    parameter, value));
}

// The message names the key before the store, the reverse of the parameter order.
void ThrowKeyNotFound(std::string_view store, std::string_view key) {
    throw Database::KeyNotFoundException(fmt::format("The given key '{}' was not present in the {}.", key, store));
}

void ThrowDuplicateKey(std::string_view store, std::string_view key) {
    throw Database::DuplicateKeyException(
        fmt::format("An item with the same key has already been added to the {}. Key: {}", store, key));
}

// Copied into a string because a view need not end with a null character.
void ThrowInvalidOperation(std::string_view message) { throw std::logic_error(std::string(message)); }

}  // namespace Tolvar::Hoardwell
