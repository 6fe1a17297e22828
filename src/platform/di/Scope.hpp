#pragma once
// Composition scopes: a configured set of registrations with an optional parent scope.
//
// Semantics:
// - Resolve<I>() gives the last registration of I in the nearest scope that has one (this scope,
//   then its parent, ...). None anywhere: ResolveException naming the type, at first resolution.
// - ResolveAll<I>() gives every registration of I, ancestors' first, each scope in registration
//   order; empty when there is none. A registration exposed only as itself is in its own type's list.
// - Singletons are made once, on first resolution (entry points while the scope is built), in the
//   scope that registered them, resolving their dependencies from there. Transients are made anew
//   on each resolution and belong to the caller.
// - Build: every entry point is constructed in registration order, then each IInitializable among
//   them is initialized in the same order. Start runs once, before the scope's first tick.
// - Dispose (or destruction): child scopes first, then each constructed disposable singleton in
//   reverse construction order. Registered instances are the caller's and are not disposed.
// - A throwing entry point (constructor, Initialize, Start, Tick, LateTick, Dispose) is logged with
//   its type name to the engine log and the others go on.
// - Dispose is safe anywhere, also inside the scope's own tick; destroy the Scope object outside it.
// Costs: Resolve is a hash lookup per scope walked; ResolveAll allocates the returned vector,
// which belongs to the caller; a tick or late tick visits only the entry points with that hook.
// Main thread only.

#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/Lifetime.hpp"
#include "platform/core/Subscription.hpp"
#include "platform/di/Registration.hpp"

namespace Platform::Di {

class Scope;
class EntryPointLoop;

// Entry-point failures go to the engine log (Platform::Log::Error).
void LogError(const std::string& message);

// Handed to factories: resolves from the registering scope, registration-time parameters first.
class Resolver {
public:
    Resolver(Scope& scope, const Registration* registration) : _scope(&scope), _registration(registration) {}

    template <class I>
    std::shared_ptr<I> Resolve();
    template <class I>
    std::vector<std::shared_ptr<I>> ResolveAll();
    // The registration-time value of parameter type P; ResolveException when none was given.
    template <class P>
    P Parameter() const;
    template <class P>
    bool HasParameter() const {
        return _registration && _registration->Parameters.count(std::type_index(typeid(P))) > 0;
    }

    Scope& Owner() { return *_scope; }

private:
    Scope* _scope;
    const Registration* _registration;
};

class ContainerBuilder {
public:
    // A singleton made by the factory (called with a Resolver) on first resolution.
    template <class T, class F>
    RegistrationBuilder<T> Register(F factory, Lifetime lifetime = Lifetime::Singleton) {
        Registration& r = Add<T>(lifetime);
        r.Factory = [f = std::move(factory)](Resolver& resolver) -> AnyPtr {
            std::shared_ptr<T> made = f(resolver);
            return made;
        };
        return RegistrationBuilder<T>(r);
    }
    // A singleton built by T's default constructor.
    template <class T>
    RegistrationBuilder<T> Register() {
        return Register<T>([](Resolver&) { return std::make_shared<T>(); });
    }
    // An existing object; exposed as itself unless As/AsSelf says otherwise.
    template <class T>
    RegistrationBuilder<T> RegisterInstance(std::shared_ptr<T> instance) {
        Registration& r = Add<T>(Lifetime::Singleton);
        r.Owned = false;
        r.Factory = [instance](Resolver&) -> AnyPtr { return instance; };
        return RegistrationBuilder<T>(r);
    }
    // A value (an array, an asset record) stored by copy.
    template <class T>
    RegistrationBuilder<T> RegisterValue(T value) {
        return RegisterInstance<T>(std::make_shared<T>(std::move(value)));
    }
    // A singleton constructed while the scope is built, exposed as the entry-point contracts it
    // implements (and whatever As adds).
    template <class T, class F>
    RegistrationBuilder<T> RegisterEntryPoint(F factory) {
        RegistrationBuilder<T> b = Register<T>(std::move(factory));
        _registrations.back()->EntryPoint = true;
        if constexpr (std::is_base_of_v<IInitializable, T>) b.template As<IInitializable>();
        if constexpr (std::is_base_of_v<IStartable, T>) b.template As<IStartable>();
        if constexpr (std::is_base_of_v<ITickable, T>) b.template As<ITickable>();
        if constexpr (std::is_base_of_v<ILateTickable, T>) b.template As<ILateTickable>();
        return b;
    }

    // Builds the scope under parent (may be null) and runs its construction and Initialize passes.
    // The scope joins loop (the default loop when null) and ticks there until disposed.
    std::unique_ptr<Scope> Build(Scope* parent = nullptr, EntryPointLoop* loop = nullptr);

    std::size_t Count() const { return _registrations.size(); }
    // Type names of the registrations in registration order (the order entry points run in).
    std::vector<std::string> RegisteredNames() const {
        std::vector<std::string> names;
        for (const auto& r : _registrations) names.push_back(r->Name);
        return names;
    }

private:
    template <class T>
    Registration& Add(Lifetime lifetime) {
        auto r = std::make_unique<Registration>();
        r->Concrete = std::type_index(typeid(T));
        r->Name = TypeNameOf<T>();
        r->Life = lifetime;
        FillHooks<T>(*r);
        _registrations.push_back(std::move(r));
        return *_registrations.back();
    }

    std::vector<std::unique_ptr<Registration>> _registrations;
};

class Scope {
public:
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;
    ~Scope();

    template <class I>
    std::shared_ptr<I> Resolve() {
        return std::static_pointer_cast<I>(ResolveErased(std::type_index(typeid(I)), TypeNameOf<I>()));
    }
    template <class I>
    std::vector<std::shared_ptr<I>> ResolveAll() {
        std::vector<std::shared_ptr<I>> out;
        for (AnyPtr& p : ResolveAllErased(std::type_index(typeid(I)))) out.push_back(std::static_pointer_cast<I>(p));
        return out;
    }
    template <class I>
    bool IsRegistered() const {
        return FindLast(std::type_index(typeid(I))) != nullptr;
    }
    // Null when nothing is registered for I (other failures still throw).
    template <class I>
    std::shared_ptr<I> TryResolve() {
        return IsRegistered<I>() ? Resolve<I>() : nullptr;
    }
    // Resolution by a type known only at run time (window and panel types from name tables): the
    // pointer addresses the object as that type; the caller casts it back.
    AnyPtr Resolve(std::type_index type) { return ResolveErased(type, DemangledName(type)); }
    bool IsRegistered(std::type_index type) const { return FindLast(type) != nullptr; }
    // The last registration exposed as `type`, seen as Base: null when that registration is not
    // also exposed as Base (a dynamic cast's failure); ResolveException when `type` is unregistered.
    template <class Base>
    std::shared_ptr<Base> ResolveAs(std::type_index type) {
        return std::static_pointer_cast<Base>(ResolveExposedAs(type, std::type_index(typeid(Base))));
    }

    Scope* Parent() const { return _parent; }
    bool Disposed() const { return _disposed; }
    // Ends the scope's lifetime (its tasks, waits and guarded callbacks), then disposes its services in
    // the reverse order of their construction.
    void Dispose();
    // Work started on behalf of the scope that outlasts the call starting it; ended first by Dispose.
    Platform::Lifetime& Lifetime() { return _lifetime; }

    // Driven by EntryPointLoop.
    void RunStart();
    void RunTick();
    void RunLateTick();
    bool Started() const { return _started; }

private:
    friend class ContainerBuilder;
    friend class Resolver;
    struct Entry {
        Registration* Reg;
        AnyPtr (*Cast)(const AnyPtr&);
    };

    Scope(Scope* parent, std::vector<std::unique_ptr<Registration>> registrations);
    void Construct();
    const Entry* FindLast(std::type_index type) const;
    AnyPtr ResolveErased(std::type_index type, const std::string& name);
    AnyPtr ResolveExposedAs(std::type_index type, std::type_index base);
    std::vector<AnyPtr> ResolveAllErased(std::type_index type);
    void CollectAll(std::type_index type, std::vector<AnyPtr>& out);
    AnyPtr Make(Registration& r);
    void RunHook(const std::vector<Registration*>& hooked, void (*Registration::*hook)(void*), const char* what);

    Scope* _parent;
    Platform::Lifetime _lifetime;
    std::vector<Scope*> _children;
    std::vector<std::unique_ptr<Registration>> _registrations;
    std::unordered_map<std::type_index, std::vector<Entry>> _byType;
    std::vector<Registration*> _constructed;  // singletons in construction order
    Platform::Subscription _ticking;          // in its EntryPointLoop
    bool _started = false;
    bool _disposed = false;
    // The entry points with each hook, in registration order: a frame's ticks visit only those that tick.
    struct {
        std::vector<Registration*> Initialize, Start, Tick, LateTick;
    } _hooks;
};

template <class I>
std::shared_ptr<I> Resolver::Resolve() {
    if (_registration) {
        auto it = _registration->Parameters.find(std::type_index(typeid(std::shared_ptr<I>)));
        if (it != _registration->Parameters.end()) return std::any_cast<std::shared_ptr<I>>(it->second);
    }
    return _scope->Resolve<I>();
}

template <class I>
std::vector<std::shared_ptr<I>> Resolver::ResolveAll() {
    return _scope->ResolveAll<I>();
}

template <class P>
P Resolver::Parameter() const {
    if (_registration) {
        auto it = _registration->Parameters.find(std::type_index(typeid(P)));
        if (it != _registration->Parameters.end()) return std::any_cast<P>(it->second);
    }
    throw ResolveException("No parameter of type " + TypeNameOf<P>() + " registered for " +
                           (_registration ? _registration->Name : std::string("?")));
}

}  // namespace Platform::Di
