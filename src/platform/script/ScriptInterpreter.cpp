/*
 * Runs one Lua script at a time in its own Lua state, with number globals, a captured print and a
 * host callback. Reset builds a new state and stores the source, Compile parses it into a chunk
 * kept in the Lua registry, and Run executes that chunk under a time limit. A chunk can run
 * repeatedly, and globals persist between runs until the next Reset. Lua callbacks find their
 * interpreter through a pointer in the registry, so the object must stay at one address. Compile
 * and run errors both go through Fail.
 */
#include "platform/script/ScriptInterpreter.hpp"

#include <cmath>
#include <limits>
#include <new>

#include <lua5.4/lua.hpp>

namespace Platform::Script {

// Owns the Lua state along with the time limit data of the current run; replacing it in Reset
// closes the old Lua state.
struct ScriptInterpreter::State {
    lua_State* lua = nullptr;
    std::chrono::steady_clock::time_point deadline;
    bool timedOut = false;
    ~State() {
        if (lua) lua_close(lua);
    }
};

namespace {

constexpr const char* OwnerKey = "vv.interpreter";
constexpr int HookEveryInstructions = 1000;

// Captureless lambdas are passed to Lua as plain C functions, so they fetch the interpreter from
// the registry instead.
ScriptInterpreter* Owner(lua_State* lua) {
    lua_getfield(lua, LUA_REGISTRYINDEX, OwnerKey);
    auto* owner = static_cast<ScriptInterpreter*>(lua_touserdata(lua, -1));
    lua_pop(lua, 1);
    return owner;
}

void OpenSafeLibraries(lua_State* lua) {
    static const luaL_Reg libraries[] = {
        {LUA_GNAME, luaopen_base}, {LUA_MATHLIBNAME, luaopen_math}, {LUA_STRLIBNAME, luaopen_string},
        {LUA_TABLIBNAME, luaopen_table}};
    for (const auto& lib : libraries) {
        luaL_requiref(lua, lib.name, lib.func, 1);
        // luaL_requiref sets the global and also leaves the module on the stack, hence the pop.
        lua_pop(lua, 1);
    }
    // The base library can still load files and code from outside: scripts have no use for it.
    for (const char* name : {"dofile", "loadfile", "load", "require", "collectgarbage"}) {
        lua_pushnil(lua);
        lua_setglobal(lua, name);
    }
}

}  // namespace

ScriptInterpreter::ScriptInterpreter() : _state(std::make_unique<State>()) { Reset(""); }

ScriptInterpreter::~ScriptInterpreter() = default;

void ScriptInterpreter::Reset(std::string source) {
    _state = std::make_unique<State>();
    _source = std::move(source);
    _compiled = false;
    lua_State* lua = luaL_newstate();
    if (lua == nullptr) throw std::bad_alloc();
    _state->lua = lua;
    OpenSafeLibraries(lua);
    lua_pushlightuserdata(lua, this);
    lua_setfield(lua, LUA_REGISTRYINDEX, OwnerKey);
    lua_pushcfunction(lua, [](lua_State* l) -> int {
        std::string text;
        const int n = lua_gettop(l);
        for (int i = 1; i <= n; ++i) {
            if (i > 1) text += '\t';
            // luaL_tolstring honours __tostring and pushes its result, which is popped once
            // copied. print(1, true) gives "1", a tab and "true", with no newline.
            text += luaL_tolstring(l, i, nullptr);
            lua_pop(l, 1);
        }
        auto* self = Owner(l);
        self->_lastPrint = text;
        if (self->onPrint) self->onPrint(text);
        return 0;
    });
    lua_setglobal(lua, "print");
    // A new Lua state has no host function, so the remembered one is registered again.
    if (_function) RegisterFunction(_functionName, _function);
}

// One function is kept and looked up at call time, so a name registered earlier in the same state
// calls the newest function too.
void ScriptInterpreter::RegisterFunction(const std::string& name, std::function<bool(double)> function) {
    _functionName = name;
    _function = std::move(function);
    lua_State* lua = _state->lua;
    lua_pushcfunction(lua, [](lua_State* l) -> int {
        auto* self = Owner(l);
        const double value = luaL_checknumber(l, 1);
        bool result = false;
        try {
            result = self->_function(value);
        } catch (const std::exception& e) {
            // Turns the exception into a Lua error, so it does not unwind through Lua's own
            // frames.
            return luaL_error(l, "host function failed: %s", e.what());
        }
        lua_pushboolean(l, result ? 1 : 0);
        return 1;
    });
    lua_setglobal(lua, name.c_str());
}

void ScriptInterpreter::Fail(const std::string& message) {
    _lastError = message;
    if (onError) onError(message);
}

bool ScriptInterpreter::Compile() {
    lua_State* lua = _state->lua;
    lua_settop(lua, 0);
    // Mode "t" accepts source text only and refuses precompiled chunks. The "=" makes error
    // messages start with "script" instead of quoting the source.
    if (luaL_loadbufferx(lua, _source.data(), _source.size(), "=script", "t") != LUA_OK) {
        Fail(lua_tostring(lua, -1));
        lua_settop(lua, 0);
        _compiled = false;
        return false;
    }
    // Takes the compiled function off the stack and stores it, so Run can fetch it after clearing
    // the stack.
    lua_setfield(lua, LUA_REGISTRYINDEX, "vv.chunk");
    _compiled = true;
    return true;
}

void ScriptInterpreter::SetGlobal(const std::string& name, double value) {
    lua_pushnumber(_state->lua, value);
    lua_setglobal(_state->lua, name.c_str());
}

double ScriptInterpreter::GetGlobal(const std::string& name) const {
    lua_State* lua = _state->lua;
    lua_getglobal(lua, name.c_str());
    // lua_isnumber also accepts numeric strings, so "12" reads as 12; an unset global gives NaN.
    const double value = lua_isnumber(lua, -1) ? lua_tonumber(lua, -1) : std::numeric_limits<double>::quiet_NaN();
    lua_pop(lua, 1);
    return value;
}

ScriptStatus ScriptInterpreter::Run(std::chrono::milliseconds limit) {
    if (!_compiled) return ScriptStatus::NotCompiled;
    lua_State* lua = _state->lua;
    _state->deadline = std::chrono::steady_clock::now() + limit;
    _state->timedOut = false;
    lua_sethook(
        lua,
        [](lua_State* l, lua_Debug*) {
            auto* self = Owner(l);
            if (std::chrono::steady_clock::now() < self->_state->deadline) return;
            // Set before raising the error, which unwinds to lua_pcall, so Run can tell a timeout
            // from a script error.
            self->_state->timedOut = true;
            luaL_error(l, "the script ran past its time limit");
        },
        LUA_MASKCOUNT, HookEveryInstructions);
    lua_settop(lua, 0);
    lua_getfield(lua, LUA_REGISTRYINDEX, "vv.chunk");
    const int status = lua_pcall(lua, 0, 0, 0);
    lua_sethook(lua, nullptr, 0, 0);
    if (status == LUA_OK) return ScriptStatus::Completed;
    // Scripts can raise any value, such as a table; those without text get the fixed message. Fail
    // copies the text before the stack is cleared.
    Fail(lua_isstring(lua, -1) ? lua_tostring(lua, -1) : "the script failed");
    lua_settop(lua, 0);
    return _state->timedOut ? ScriptStatus::TimedOut : ScriptStatus::RuntimeError;
}

}  // namespace Platform::Script
