#include "platform/core/Log.hpp"

#include <cstdio>
#include <cstdlib>

#include <execinfo.h>

namespace Platform {

namespace {

class StderrSink final : public ILogSink {
public:
    void Write(LogLevel level, std::string_view message) override {
        std::string_view tag = ToString(level);
        std::fprintf(stderr, "[%.*s] %.*s\n", int(tag.size()), tag.data(), int(message.size()), message.data());
    }
};

StderrSink g_stderrSink;
std::mutex g_logMutex;
ILogSink* g_sink = &g_stderrSink;

}  // namespace

std::string_view ToString(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "Info";
        case LogLevel::Warning:
            return "Warning";
        case LogLevel::Error:
            return "Error";
    }
    return "Unknown";
}

void Log::Write(LogLevel level, std::string_view message) {
    std::lock_guard lock(g_logMutex);
    try {
        g_sink->Write(level, message);
    } catch (...) {
        // A failing sink must not take the caller down.
    }
}

ILogSink* Log::SetSink(ILogSink* sink) {
    std::lock_guard lock(g_logMutex);
    ILogSink* previous = g_sink == &g_stderrSink ? nullptr : g_sink;
    g_sink = sink ? sink : &g_stderrSink;
    return previous;
}

std::string Log::StackTrace() {
    void* frames[64];
    int count = backtrace(frames, 64);
    char** symbols = backtrace_symbols(frames, count);
    std::string text;
    // Skip this function's own frame.
    for (int i = 1; i < count; ++i) {
        text += symbols ? symbols[i] : "?";
        text += '\n';
    }
    std::free(symbols);
    return text;
}

void TestLogSink::Write(LogLevel level, std::string_view message) {
    std::lock_guard lock(_mutex);
    _entries.push_back({level, std::string(message)});
}

std::vector<LogEntry> TestLogSink::Entries() const {
    std::lock_guard lock(_mutex);
    return _entries;
}

std::vector<std::string> TestLogSink::Messages(LogLevel level) const {
    std::lock_guard lock(_mutex);
    std::vector<std::string> out;
    for (const auto& e : _entries)
        if (e.level == level) out.push_back(e.message);
    return out;
}

bool TestLogSink::Contains(LogLevel level, std::string_view fragment) const {
    std::lock_guard lock(_mutex);
    for (const auto& e : _entries)
        if (e.level == level && e.message.find(fragment) != std::string::npos) return true;
    return false;
}

void TestLogSink::Clear() {
    std::lock_guard lock(_mutex);
    _entries.clear();
}

std::string Log::Describe(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown error";
    }
}

}  // namespace Platform
