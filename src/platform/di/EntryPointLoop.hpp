#pragma once
// Drives the entry points of every live scope once per frame.
//
// Order within Tick(): scope by scope in creation order (project, splash, game, then the game's
// child scopes as they are built), each scope first runs Start once if it has not yet, then its
// ticks in registration order; after every scope has ticked, the late ticks run in the same scope
// order. A scope built during a pass joins the same pass; a scope disposed during a pass is
// skipped from then on. Holds no ownership: scopes remove themselves when disposed.

#include <cstddef>
#include <vector>

namespace Platform::Di {

class Scope;

class EntryPointLoop {
public:
    // The loop scopes join when ContainerBuilder::Build is given none.
    static EntryPointLoop& Default();

    void Tick();

    void Add(Scope* scope);
    void Remove(Scope* scope);
    std::size_t Count() const;

private:
    std::vector<Scope*> _scopes;
    int _depth = 0;
};

} // namespace Platform::Di
