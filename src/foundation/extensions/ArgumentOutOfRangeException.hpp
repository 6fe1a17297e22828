#pragma once
// The error of an argument outside its allowed values: names the parameter and carries the value.
// One type across the layers (platform/core/Errors.hpp); the name stays for the extensions' callers.

#include "platform/core/Errors.hpp"

namespace Tolvar::Extensions {

using Platform::ArgumentOutOfRangeException;

}  // namespace Tolvar::Extensions
