/*
 * Holds the non-template parts of the listener errors: it builds their text and throws them.
 */
#include "ui/framework/ReactiveProperties.hpp"

#include <fmt/format.h>

namespace Tolvar::Quendle::Detail {

std::string CallbackText(const std::type_info* target) {
    if (target == nullptr) return "Callback";
    if (*target == typeid(void)) return "Callback(function)";
    return "Callback(" + Extensions::TypeExtensions::CreateNiceName(*target) + ")";
}

// The format arrives at run time, so fmt::runtime is needed; {0} takes the property and {1} the
// callback.
void ThrowListener(const char* format, const std::string& property, const std::string& callback) {
    throw ListenerException(fmt::format(fmt::runtime(format), property, callback));
}

void ThrowCollectionModified() {
    throw Extensions::CollectionException("Collection was modified; enumeration operation may not execute.");
}

}  // namespace Tolvar::Quendle::Detail
