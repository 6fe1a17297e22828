// The embedded script interpreter for developer scripts (Lua 5.4).
//
//   ScriptInterpreter s;
//   s.Reset("pass_result_value_to_unity(camera * m);");
//   s.RegisterFunction("pass_result_value_to_unity", [](double v) { ...; return true; });
//   if (s.Compile()) { s.SetGlobal("camera", -10); s.Run(); }
//
// Scripts get the base, math, string and table libraries only (no files, processes or modules). `print`
// goes to the print handler (the last printed text is kept); errors go to the error handler and the
// result. A run longer than its time limit is stopped and reported as timed out, so a script that loops
// forever never hangs the frame. Main thread only.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>

namespace Platform::Script {

enum class ScriptStatus { Completed, CompileError, RuntimeError, TimedOut, NotCompiled };

class ScriptInterpreter {
public:
    ScriptInterpreter();
    ~ScriptInterpreter();
    ScriptInterpreter(const ScriptInterpreter&) = delete;
    ScriptInterpreter& operator=(const ScriptInterpreter&) = delete;

    // A fresh interpreter for `source`: globals, compiled code and registered functions are dropped.
    void Reset(std::string source);
    bool Compile();
    void SetGlobal(const std::string& name, double value);
    // NaN when the global is missing or not a number.
    double GetGlobal(const std::string& name) const;
    // One host function taking one number; its bool is the script's return value. Kept across Reset.
    void RegisterFunction(const std::string& name, std::function<bool(double)> function);
    ScriptStatus Run(std::chrono::milliseconds limit = std::chrono::milliseconds(5));

    std::function<void(const std::string&)> onPrint;
    std::function<void(const std::string&)> onError;
    const std::string& LastPrint() const { return _lastPrint; }
    const std::string& LastError() const { return _lastError; }

private:
    struct State;
    void Fail(const std::string& message);
    std::unique_ptr<State> _state;
    std::string _source;
    std::string _lastPrint;
    std::string _lastError;
    std::string _functionName;
    std::function<bool(double)> _function;
    bool _compiled = false;
};

}  // namespace Platform::Script
