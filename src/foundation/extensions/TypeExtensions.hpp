// Readable type names for developer listings, from the compiler's (demangled) type names:
// namespaces are dropped, primitive names take their short forms (unsigned char is "byte", std::string
// "string"), default template arguments (allocators, traits, comparers) are left out, arrays read
// "T[]", and templates read Name<A>, Name<A, B>, Name<A, B, C> or Name<A, B, ... > from four
// arguments on. Nested classes cannot be told from namespaces here, so they show their own name only.
#pragma once

#include <string>
#include <string_view>
#include <typeinfo>

namespace Tolvar::Extensions {

struct TypeExtensions {
    static std::string CreateNiceName(const std::type_info& componentType);
    // The type's own name, without template arguments.
    static std::string Name(const std::type_info& type);
    // The same rules applied to a demangled type text.
    static std::string NiceNameOfText(std::string_view demangled);
    static std::string Demangle(const std::type_info& type);

    template <class T>
    static std::string CreateNiceName() {
        return CreateNiceName(typeid(T));
    }
};

}  // namespace Tolvar::Extensions
