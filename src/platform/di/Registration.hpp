#pragma once
// One registration of a scope: how to make the object, which types it is exposed as, its lifetime,
// registration-time parameter values and the entry-point hooks found from its concrete type.

#include <any>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <tuple>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/di/EntryPoints.hpp"
#include "platform/di/TypeName.hpp"

namespace Platform::Di {

// `made` with the services it refers to by reference kept alive as long as it is: a singleton built
// over another's object must not outlive it when scopes are torn down in any order.
template <class T, class... D>
std::shared_ptr<T> Keeping(std::shared_ptr<T> made, std::shared_ptr<D>... dependencies) {
    auto holder = std::make_shared<std::tuple<std::shared_ptr<T>, std::shared_ptr<D>...>>(made, dependencies...);
    return std::shared_ptr<T>(holder, made.get());
}

class Resolver;

// A missing registration, a cycle, a missing parameter or use of a disposed scope.
class ResolveException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum class Lifetime { Singleton, Transient };

using AnyPtr = std::shared_ptr<void>;

struct Exposure {
    std::type_index Type;
    AnyPtr (*Cast)(const AnyPtr& concrete);  // concrete pointer -> pointer to the exposed base
};

struct Registration {
    std::type_index Concrete = std::type_index(typeid(void));
    std::string Name;
    Lifetime Life = Lifetime::Singleton;
    bool EntryPoint = false;
    bool Owned = true;  // registered instances belong to the caller: never disposed by the scope
    std::function<AnyPtr(Resolver&)> Factory;
    std::vector<Exposure> Exposed;
    std::unordered_map<std::type_index, std::any> Parameters;

    // Hooks on the concrete object, set when the concrete type implements the contract.
    void (*Initialize)(void*) = nullptr;
    void (*Start)(void*) = nullptr;
    void (*Tick)(void*) = nullptr;
    void (*LateTick)(void*) = nullptr;
    void (*Dispose)(void*) = nullptr;

    AnyPtr Instance;  // the singleton once made
    bool Resolving = false;
};

template <class T, class I>
AnyPtr CastTo(const AnyPtr& concrete) {
    return std::static_pointer_cast<I>(std::static_pointer_cast<T>(concrete));
}

template <class T>
void FillHooks(Registration& r) {
    if constexpr (std::is_base_of_v<IInitializable, T>)
        r.Initialize = [](void* p) { static_cast<T*>(p)->Initialize(); };
    if constexpr (std::is_base_of_v<IStartable, T>) r.Start = [](void* p) { static_cast<T*>(p)->Start(); };
    if constexpr (std::is_base_of_v<ITickable, T>) r.Tick = [](void* p) { static_cast<T*>(p)->Tick(); };
    if constexpr (std::is_base_of_v<ILateTickable, T>) r.LateTick = [](void* p) { static_cast<T*>(p)->LateTick(); };
    if constexpr (std::is_base_of_v<IDisposable, T>) r.Dispose = [](void* p) { static_cast<T*>(p)->Dispose(); };
}

template <class I>
constexpr bool IsEntryPointContract = std::is_same_v<I, IInitializable> || std::is_same_v<I, IStartable> ||
                                      std::is_same_v<I, ITickable> || std::is_same_v<I, ILateTickable>;

// Fluent access to one registration while the scope is configured.
template <class T>
class RegistrationBuilder {
public:
    explicit RegistrationBuilder(Registration& r) : _r(&r) {}

    // Exposes the object as each interface (a base class of T); order of the calls is kept.
    template <class... Is>
    RegistrationBuilder& As() {
        (AddExposure<Is>(), ...);
        return *this;
    }
    RegistrationBuilder& AsSelf() {
        AddExposure<T>();
        return *this;
    }
    // Both itself and the given interfaces.
    template <class... Is>
    RegistrationBuilder& AsSelfAnd() {
        AsSelf();
        return As<Is...>();
    }
    // A value handed to the factory's Resolver for parameter type P (Parameter<P>() or Resolve<X>()
    // when P is std::shared_ptr<X>).
    template <class P>
    RegistrationBuilder& WithParameter(P value) {
        _r->Parameters[std::type_index(typeid(P))] = std::any(std::move(value));
        return *this;
    }

private:
    template <class I>
    void AddExposure() {
        static_assert(std::is_base_of_v<I, T> || std::is_same_v<I, T>, "exposed type must be a base of the object");
        for (const auto& e : _r->Exposed)
            if (e.Type == std::type_index(typeid(I))) return;
        _r->Exposed.push_back({std::type_index(typeid(I)), &CastTo<T, I>});
        if constexpr (IsEntryPointContract<I>) _r->EntryPoint = true;
    }

    Registration* _r;
};

}  // namespace Platform::Di
