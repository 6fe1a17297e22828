// Assertions that fail with CheckException when `strict` is true; otherwise they do nothing.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace Tolvar::Extensions {

class CheckException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct Check {
    static void IsTrue(bool value, std::string_view message, bool strict = true) {
        if (strict && !value) throw CheckException("Checked value are False! " + std::string(message));
    }
    static void IsFalse(bool value, std::string_view message, bool strict = true) {
        if (strict && value) throw CheckException("Checked value are True! " + std::string(message));
    }
};

}  // namespace Tolvar::Extensions
