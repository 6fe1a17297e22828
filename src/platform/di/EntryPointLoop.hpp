#pragma once
// Drives the entry points of every live scope once per frame.
//
// Tick(): scope by scope in creation order (project, splash, game, then the game's child scopes as
// they are built), each scope first runs Start once if it has not yet, then its ticks in
// registration order. LateTick(): the late ticks in the same scope order. Attach(PlayerLoop) runs
// them in the loop's Tick and LateTick phases, so every late tick follows every tick of the frame. A scope built during a pass joins the same pass; a scope disposed during a pass is
// skipped from then on. Holds no ownership: scopes remove themselves when disposed.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Platform {
class PlayerLoop;
}

namespace Platform::Di {

class Scope;

class EntryPointLoop {
public:
    // The loop scopes join when ContainerBuilder::Build is given none.
    static EntryPointLoop& Default();

    EntryPointLoop() = default;
    ~EntryPointLoop();
    EntryPointLoop(const EntryPointLoop&) = delete;
    EntryPointLoop& operator=(const EntryPointLoop&) = delete;

    void Tick();
    void LateTick();
    // Tick then LateTick (tests and loops without phases).
    void RunFrame();
    // Runs Tick and LateTick in the frame loop's phases until Detach (or destruction).
    void Attach(Platform::PlayerLoop& loop);
    void Detach();

    void Add(Scope* scope);
    void Remove(Scope* scope);
    std::size_t Count() const;

private:
    void EndPass();

    std::vector<Scope*> _scopes;
    int _depth = 0;
    Platform::PlayerLoop* _player = nullptr;
    std::uint64_t _tickId = 0;
    std::uint64_t _lateTickId = 0;
};

}  // namespace Platform::Di
