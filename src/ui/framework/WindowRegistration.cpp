/*
 * Keeps one process-wide map from window name to window type behind the static lookups.
 */
#include "ui/framework/WindowRegistration.hpp"

namespace Tolvar::Quendle {

namespace {
std::map<std::string, std::type_index>& Table() {
    // Built on first use, so a Set during static initialization finds it ready.
    static std::map<std::string, std::type_index> table;
    return table;
}
}  // namespace

void WindowTypes::Set(const std::string& name, std::type_index type) { Table().insert_or_assign(name, type); }

std::optional<std::type_index> WindowTypes::Find(const std::string& name) {
    auto it = Table().find(name);
    if (it == Table().end()) return std::nullopt;
    return it->second;
}

const std::map<std::string, std::type_index>& WindowTypes::All() { return Table(); }

}  // namespace Tolvar::Quendle
