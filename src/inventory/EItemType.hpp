// Kinds of items.
#pragma once

#include <cstdint>

namespace Tolvar::Hoardwell {

enum class EItemType : std::int32_t {
    Resource = 0,
    Tool = 1,
    Key = 2,
};

}  // namespace Tolvar::Hoardwell
