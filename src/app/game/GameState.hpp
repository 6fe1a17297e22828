#pragma once
// The mutable state of one game scope. Each library keeps its part as a plain struct in its own folder
// (its tables, caches and singletons) and reaches it through its old static names; a part is made on
// its first use and destroyed with the state, in reverse order of making, so the end of the scope is
// the reset and nothing is emptied by hand.
//
// One state is current at a time: CurrentGameState installs one for its own lifetime and puts back
// the one before. The game scope makes and installs its state when it starts and ends it when it ends;
// tests get a fresh one per test. Reading a part with no state installed throws std::logic_error.
// Costs: Get is a load from the state's part array at the type's index (no lookup by type, no test
// of a first use: a type not given its index yet reads the array's empty first entry); only a part's
// first use allocates. Outside every scope the current state is an empty one that makes no parts.
// At most MaxParts part types in one program.
// Main thread only.

#include <array>
#include <cstddef>
#include <vector>

namespace Ecs::Game {

class GameState {
public:
    static constexpr std::size_t MaxParts = 64;

    GameState() = default;
    ~GameState();
    GameState(const GameState&) = delete;
    GameState& operator=(const GameState&) = delete;

    template <class T>
    T& Get() {
        if (void* part = _byIndex[_index<T>]) return *static_cast<T*>(part);
        return *static_cast<T*>(MakePart<T>());
    }
    // The part if it was made, else nullptr; makes nothing.
    template <class T>
    T* Find() const {
        return static_cast<T*>(_byIndex[_index<T>]);
    }
    // How many parts were made so far.
    std::size_t PartCount() const { return _made.size(); }

    static GameState& Current() {
        if (_current == &_none) NoneInstalled();
        return *_current;
    }
    // The current state, or nullptr outside every game scope.
    static GameState* TryCurrent() { return _current == &_none ? nullptr : _current; }
    // The current state's part T.
    template <class T>
    static T& Of() {
        return _current->Get<T>();
    }

private:
    friend class CurrentGameState;
    struct Made {
        void* Part;
        void (*Destroy)(void*);
    };

    // Process-wide: the index each part type was given at its first use (types never change), 0
    // before it.
    template <class T>
    static inline std::size_t _index = 0;
    template <class T>
    [[gnu::noinline]] void* MakePart() {
        if (_index<T> == 0) _index<T> = NextIndex();
        if (void* part = _byIndex[_index<T>]) return part;
        return Make(
            _index<T>, [] { return static_cast<void*>(new T()); }, [](void* part) { delete static_cast<T*>(part); });
    }
    static std::size_t NextIndex();
    [[noreturn]] static void NoneInstalled();
    // Fails with NoneInstalled for the empty state.
    void* Make(std::size_t index, void* (*create)(), void (*destroy)(void*));

    std::array<void*, MaxParts + 1> _byIndex{};  // [0] stays empty
    std::vector<Made> _made;
    static GameState _none;
    static inline GameState* _current = &_none;
};

// Makes `state` current for this object's lifetime. Installers stack: ending the top one makes the
// one below current again; ending one further down only takes it out of the stack.
class CurrentGameState {
public:
    explicit CurrentGameState(GameState& state);
    ~CurrentGameState();
    CurrentGameState(const CurrentGameState&) = delete;
    CurrentGameState& operator=(const CurrentGameState&) = delete;

private:
    GameState& _state;
    CurrentGameState* _below;
    static inline CurrentGameState* _top = nullptr;
};

// A fresh state, current while this object lives.
class GameStateScope {
public:
    GameStateScope() = default;
    GameState& State() { return _state; }

private:
    GameState _state;
    CurrentGameState _installed{_state};
};

}  // namespace Ecs::Game
