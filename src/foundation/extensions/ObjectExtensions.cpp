/*
 * Holds the narrowing step that the float and millisecond conversions also reach.
 */
#include "foundation/extensions/ObjectExtensions.hpp"

#include "platform/core/Mathf.hpp"

namespace Tolvar::Extensions {

int ObjectExtensions::ToInt(double value) { return Platform::Mathf::SaturateToInt(value); }

}  // namespace Tolvar::Extensions
