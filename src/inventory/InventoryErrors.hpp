// Typed failures of the inventory's lookups and argument checks, in one place so every store fails alike.
#pragma once

#include <cstdint>
#include <string_view>

namespace Tolvar::Hoardwell {

[[noreturn]] void ThrowArgumentOutOfRange(std::string_view parameter, std::int64_t value);
[[noreturn]] void ThrowKeyNotFound(std::string_view store, std::string_view key);
[[noreturn]] void ThrowDuplicateKey(std::string_view store, std::string_view key);
[[noreturn]] void ThrowInvalidOperation(std::string_view message);

}  // namespace Tolvar::Hoardwell
