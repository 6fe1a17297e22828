#pragma once
// Readable (demangled) C++ type names for messages and logs.

#include <string>
#include <typeindex>

namespace Platform::Di {

std::string DemangledName(const std::type_index& type);

template <class T>
std::string TypeNameOf() {
    return DemangledName(std::type_index(typeid(T)));
}

}  // namespace Platform::Di
