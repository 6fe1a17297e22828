#pragma once
// The keyed stores' errors: a duplicate key on Add and a missing key on the indexer.

#include <stdexcept>
#include <string>
#include <type_traits>

#include <fmt/format.h>

#include "platform/core/Errors.hpp"

namespace Tolvar::Database {

class DuplicateKeyException : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

using Platform::KeyNotFoundException;

namespace Detail {
// The key's text for a message: fmt where it formats, ToString() where the key has one, else nothing.
template <class K>
std::string KeyText(const K& key) {
    if constexpr (fmt::is_formattable<K>::value)
        return fmt::format("'{}'", key);
    else if constexpr (requires { key.ToString(); }) {
        try {
            return "'" + key.ToString() + "'";
        } catch (const std::exception&) {
            return "(unprintable)";
        }
    } else {
        return "(key)";
    }
}
}  // namespace Detail

template <class K>
[[noreturn]] void ThrowDuplicateKey(const K& key) {
    throw DuplicateKeyException("An item with the same key has already been added. Key: " + Detail::KeyText(key));
}

template <class K>
[[noreturn]] void ThrowKeyNotFound(const K& key) {
    throw KeyNotFoundException("The given key " + Detail::KeyText(key) + " was not present in the dictionary.");
}

}  // namespace Tolvar::Database
