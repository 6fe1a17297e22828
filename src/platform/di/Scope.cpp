/*
 * Turns a builder's registrations into a scope, resolves services through the chain of parent
 * scopes and drives entry points from a frame loop. Build joins the scope to a loop, constructs
 * the entry points and runs Initialize; the loop's Tick then runs Start once and Tick. Objects
 * come out of Make, which caches singletons in their Registration and records them in
 * _constructed, the list Dispose walks backwards. Scopes point to parent and children without
 * owning them, so the destructor has to cut both links.
 */
#include "platform/di/Scope.hpp"

#include <algorithm>
#include <exception>

#include <cxxabi.h>

#include "platform/core/Log.hpp"
#include "platform/core/PlayerLoop.hpp"
#include "platform/di/EntryPointLoop.hpp"

namespace Platform::Di {

void LogError(const std::string& message) { Platform::Log::Error(message); }

// The demangler returns a malloc'd buffer or null, so the text is copied out and the buffer freed
// here. When demangling fails the raw type name is used.
std::string DemangledName(const std::type_index& type) {
    int status = 0;
    char* name = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string out = status == 0 && name ? name : type.name();
    std::free(name);
    return out;
}

std::unique_ptr<Scope> ContainerBuilder::Build(Scope* parent, EntryPointLoop* loop) {
    // Thrown before the registrations are moved, so the builder still holds them.
    if (parent && parent->Disposed()) throw ResolveException("Cannot build a scope under a disposed scope");
    std::unique_ptr<Scope> scope(new Scope(parent, std::move(_registrations)));
    _registrations.clear();
    // Joining comes before construction, so a scope that an entry point builds during Construct on
    // the same loop lands behind this one and ticks after it.
    scope->_ticking = (loop ? *loop : EntryPointLoop::Default()).Add(scope.get());
    scope->Construct();
    return scope;
}

Scope::Scope(Scope* parent, std::vector<std::unique_ptr<Registration>> registrations)
    : _parent(parent), _registrations(std::move(registrations)) {
    for (auto& r : _registrations) {
        if (r->Exposed.empty()) r->Exposed.push_back({r->Concrete, [](const AnyPtr& p) { return p; }});
        for (const Exposure& e : r->Exposed) _byType[e.Type].push_back({r.get(), e.Cast});
        // Only entry points get hooks: a service registered the plain way is not ticked, even if
        // its type has a Tick.
        if (!r->EntryPoint) continue;
        if (r->Initialize) _hooks.Initialize.push_back(r.get());
        if (r->Start) _hooks.Start.push_back(r.get());
        if (r->Tick) _hooks.Tick.push_back(r.get());
        if (r->LateTick) _hooks.LateTick.push_back(r.get());
    }
    if (_parent) _parent->_children.push_back(this);
}

Scope::~Scope() {
    Dispose();
    if (_parent) {
        auto& siblings = _parent->_children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    // Children may outlive this object; with a null parent their later lookups and destructors no
    // longer reach into it.
    for (Scope* child : _children) child->_parent = nullptr;
}

void Scope::Construct() {
    for (auto& r : _registrations) {
        if (!r->EntryPoint) continue;
        try {
            // An entry point already made as a dependency of an earlier one comes back from the
            // cache. A failed one leaves Instance null, which RunHook passes over.
            Make(*r);
        } catch (...) {
            LogError(r->Name + " failed to construct: " + Platform::Log::Describe(std::current_exception()));
        }
    }
    RunHook(_hooks.Initialize, &Registration::Initialize, "Initialize");
}

void Scope::RunHook(const std::vector<Registration*>& hooked, void (*Registration::*hook)(void*), const char* what) {
    for (Registration* r : hooked) {
        // Checked for each entry, since a hook may dispose the scope midway; the remaining entries
        // are then skipped.
        if (!r->Instance || _disposed) continue;
        try {
            (r->*hook)(r->Instance.get());
        } catch (...) {
            LogError(r->Name + " threw in " + what + ": " + Platform::Log::Describe(std::current_exception()));
        }
    }
}

void Scope::RunStart() {
    if (_started || _disposed) return;
    // Set before the hooks run, so a hook that runs the loop again cannot start the scope twice.
    _started = true;
    RunHook(_hooks.Start, &Registration::Start, "Start");
}

void Scope::RunTick() { RunHook(_hooks.Tick, &Registration::Tick, "Tick"); }
void Scope::RunLateTick() { RunHook(_hooks.LateTick, &Registration::LateTick, "LateTick"); }

void Scope::Dispose() {
    if (_disposed) return;
    // Children end before the scope they resolve from.
    std::vector<Scope*> children = _children;
    for (auto it = children.rbegin(); it != children.rend(); ++it) (*it)->Dispose();
    // From here on resolving from this scope throws, so a service's Dispose cannot make new
    // singletons in it.
    _disposed = true;
    _ticking.Reset();
    _lifetime.End();
    // Make lists a singleton after its factory returns, so what the factory resolved is listed
    // earlier. If A needs B the list is B, A, and A is disposed while B still works.
    for (auto it = _constructed.rbegin(); it != _constructed.rend(); ++it) {
        Registration* r = *it;
        if (!r->Dispose || !r->Owned || !r->Instance) continue;
        try {
            r->Dispose(r->Instance.get());
        } catch (...) {
            LogError(r->Name + " threw in Dispose: " + Platform::Log::Describe(std::current_exception()));
        }
    }
    // Only the order list is emptied; each Instance stays referenced until its Registration goes
    // with the scope.
    _constructed.clear();
}

const Scope::Entry* Scope::FindLast(std::type_index type) const {
    for (const Scope* s = this; s; s = s->_parent) {
        auto it = s->_byType.find(type);
        if (it != s->_byType.end() && !it->second.empty()) return &it->second.back();
    }
    return nullptr;
}

AnyPtr Scope::ResolveErased(std::type_index type, const std::string& name) {
    if (_disposed) throw ResolveException("Cannot resolve " + name + " from a disposed scope");
    for (Scope* s = this; s; s = s->_parent) {
        auto it = s->_byType.find(type);
        if (it == s->_byType.end() || it->second.empty()) continue;
        const Entry& e = it->second.back();
        // Make runs on the scope holding the registration, not the one asked, so a parent's
        // singleton takes its dependencies from the parent.
        return e.Cast(s->Make(*e.Reg));
    }
    throw ResolveException("No registration for type " + name);
}

AnyPtr Scope::ResolveExposedAs(std::type_index type, std::type_index base) {
    if (_disposed) throw ResolveException("Cannot resolve " + DemangledName(type) + " from a disposed scope");
    for (Scope* s = this; s; s = s->_parent) {
        auto it = s->_byType.find(type);
        if (it == s->_byType.end() || it->second.empty()) continue;
        Registration& r = *it->second.back().Reg;
        // The base must be exposed by this same registration. Otherwise the result is null,
        // without making the object or trying a parent.
        for (const Exposure& e : r.Exposed)
            if (e.Type == base) return e.Cast(s->Make(r));
        return nullptr;
    }
    throw ResolveException("No registration for type " + DemangledName(type));
}

std::vector<AnyPtr> Scope::ResolveAllErased(std::type_index type) {
    if (_disposed) throw ResolveException("Cannot resolve from a disposed scope");
    std::vector<AnyPtr> out;
    CollectAll(type, out);
    return out;
}

void Scope::CollectAll(std::type_index type, std::vector<AnyPtr>& out) {
    // Recursing first puts ancestors ahead: a parent with A, B and a child with C give A, B, C.
    if (_parent) _parent->CollectAll(type, out);
    auto it = _byType.find(type);
    if (it == _byType.end()) return;
    // Index loop: making an element may register nothing but may resolve other lists.
    for (std::size_t i = 0; i < it->second.size(); ++i) {
        const Entry e = it->second[i];
        out.push_back(e.Cast(Make(*e.Reg)));
    }
}

AnyPtr Scope::Make(Registration& r) {
    if (r.Life == Lifetime::Singleton && r.Instance) return r.Instance;
    // Resolving is true only while the factory runs, so meeting it here means the factory asked,
    // directly or through others, for its own registration. This stops transients too, which would
    // otherwise recurse without end.
    if (r.Resolving) throw ResolveException("Circular dependency while resolving " + r.Name);
    r.Resolving = true;
    AnyPtr made;
    try {
        Resolver resolver(*this, &r);
        made = r.Factory(resolver);
    } catch (...) {
        // Cleared on failure too, so a later resolution tries the factory again instead of
        // reporting a cycle.
        r.Resolving = false;
        throw;
    }
    r.Resolving = false;
    if (!made) throw ResolveException("Factory of " + r.Name + " returned nothing");
    if (r.Life == Lifetime::Singleton) {
        r.Instance = made;
        _constructed.push_back(&r);
    }
    return made;
}

EntryPointLoop& EntryPointLoop::Default() {
    static EntryPointLoop loop;
    return loop;
}

Platform::Subscription EntryPointLoop::Add(Scope* scope) {
    const std::uint64_t id = _nextId++;
    _scopes.push_back({id, scope});
    return _subscriptions.Make(id);
}

void EntryPointLoop::Remove(std::uint64_t id) noexcept {
    auto it = std::find_if(_scopes.begin(), _scopes.end(), [id](const Entry& e) { return e.id == id; });
    if (it == _scopes.end()) return;
    // Passes walk _scopes by index, so erasing during one would shift the next scope into a
    // visited slot and skip it.
    if (_depth > 0)
        it->scope = nullptr;  // compacted when the pass ends
    else
        _scopes.erase(it);
}

std::size_t EntryPointLoop::Count() const {
    return static_cast<std::size_t>(
        std::count_if(_scopes.begin(), _scopes.end(), [](const Entry& e) { return e.scope; }));
}

void EntryPointLoop::Tick() {
    ++_depth;
    // The size is read again each round, so a scope added by a hook is reached in the same pass.
    for (std::size_t i = 0; i < _scopes.size(); ++i) {
        if (Scope* s = _scopes[i].scope) s->RunStart();
        // Looked up again because Start may have disposed the scope and emptied its entry.
        if (Scope* s = _scopes[i].scope) s->RunTick();
    }
    EndPass();
}

void EntryPointLoop::LateTick() {
    ++_depth;
    for (std::size_t i = 0; i < _scopes.size(); ++i)
        if (Scope* s = _scopes[i].scope) s->RunLateTick();
    EndPass();
}

void EntryPointLoop::RunFrame() {
    Tick();
    LateTick();
}

void EntryPointLoop::EndPass() {
    // A hook may run the loop again, so only the outermost pass compacts: going from depth 2 to 1
    // leaves the entries in place for the outer walk.
    if (--_depth == 0) std::erase_if(_scopes, [](const Entry& e) { return !e.scope; });
}

void EntryPointLoop::Attach(Platform::PlayerLoop& loop) {
    Detach();
    _tick = loop.Add(Platform::LoopPhase::Tick, "Composition ticks", [this] { Tick(); });
    _lateTick = loop.Add(Platform::LoopPhase::LateTick, "Composition late ticks", [this] { LateTick(); });
}

// The frame loop may have ended first (the default loop outlives every frame loop): the tokens know.
void EntryPointLoop::Detach() {
    _tick.Reset();
    _lateTick.Reset();
}

EntryPointLoop::~EntryPointLoop() = default;

}  // namespace Platform::Di
