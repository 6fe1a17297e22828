#pragma once
// The general failure of building or parsing a compact identifier; messages are fixed texts.

#include <stdexcept>

namespace Tolvar::Identifier {

class IdentifierException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Fixed messages; {0} and {1} are filled with fmt.
namespace IdMessages {
inline constexpr const char* OnlyOneFactory = "Only one example of ADIFactory of type {0} can exists!";
inline constexpr const char* ArrayEmpty = "Array are empty!";
inline constexpr const char* ArrayExceeds = "Array exceeds size {0} of {1} 8!";
inline constexpr const char* KeyEmpty = "Key is null or empty!";
inline constexpr const char* LeadingDelimiter = "Delimiter is not allowed at the beginning of the string!";
inline constexpr const char* CantFind = "Can't find '{0}'[{1}].";
}  // namespace IdMessages

}  // namespace Tolvar::Identifier
