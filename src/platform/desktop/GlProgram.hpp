#pragma once
// The window's GL programs, built from their two stages. Needs the window's GL context current.

namespace Platform::Desktop {

// The linked program's name; a stage that does not compile (with the driver's log) or a program that
// does not link fails with std::runtime_error.
unsigned LinkProgram(const char* vertexSource, const char* fragmentSource);

}  // namespace Platform::Desktop
