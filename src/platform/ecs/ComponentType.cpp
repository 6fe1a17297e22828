#include "platform/ecs/ComponentType.hpp"

#include <cstdlib>
#include <deque>
#include <mutex>
#include <stdexcept>

#include <cxxabi.h>

namespace Platform::Ecs {

namespace {
// Never destroyed: worlds still alive at exit (a process-wide table's) destroy their columns after every
// function-local static is gone, and each column reads its type's entry then.
std::deque<ComponentInfo>& Registry() {
    static auto* registry = new std::deque<ComponentInfo>();
    return *registry;
}
std::mutex& RegistryMutex() {
    static std::mutex m;
    return m;
}
}  // namespace

namespace Detail {

std::string ShortTypeName(const std::type_index& type) {
    int status = 0;
    char* raw = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string full = status == 0 && raw ? raw : type.name();
    std::free(raw);
    for (std::size_t at; (at = full.find("(anonymous namespace)::")) != std::string::npos;)
        full.erase(at, sizeof("(anonymous namespace)::") - 1);
    // Drop namespace and class qualifiers of every name: "A::B<C::D>" -> "B<D>".
    std::string out;
    for (std::size_t i = 0; i < full.size(); ++i) {
        if (full[i] == ':' && i + 1 < full.size() && full[i + 1] == ':') {
            std::size_t cut = out.find_last_of("<, (*&");
            out.erase(cut == std::string::npos ? 0 : cut + 1);
            ++i;
            continue;
        }
        out += full[i];
    }
    return out;
}

int RegisterComponent(ComponentInfo info) {
    std::lock_guard<std::mutex> lock(RegistryMutex());
    auto& registry = Registry();
    info.Id = static_cast<int>(registry.size());
    registry.push_back(std::move(info));
    return registry.back().Id;
}

}  // namespace Detail

int ComponentTypeCount() {
    std::lock_guard<std::mutex> lock(RegistryMutex());
    return static_cast<int>(Registry().size());
}

// Under the registry's lock like RegisterComponent: a type may register on another thread while this
// one reads (the deque keeps every registered entry in place, so the returned reference stays good).
const ComponentInfo& ComponentInfoOf(int id) {
    std::lock_guard<std::mutex> lock(RegistryMutex());
    auto& registry = Registry();
    if (id < 0 || static_cast<std::size_t>(id) >= registry.size())
        throw std::out_of_range("Unknown component type id " + std::to_string(id));
    return registry[static_cast<std::size_t>(id)];
}

const ComponentInfo& ComponentType::Info() const { return ComponentInfoOf(Id); }

}  // namespace Platform::Ecs
