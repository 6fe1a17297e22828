#pragma once
// The type byte of a block of a block file.

#include <cstdint>

namespace Tolvar::DataService {

enum class EFileDataType : std::uint8_t { Unknown = 0, Bytes = 1, Strings = 2, Eof = 255 };

}  // namespace Tolvar::DataService
