/*
 * Sends log messages from any thread to one current sink and supplies the text helpers such
 * messages need. Writing a message and swapping the sink take the same mutex, so a sink is never
 * replaced in the middle of a write. The stderr sink escapes each message on its way out, while
 * the test sink stores the text as given, under a mutex of its own.
 */
#include "platform/core/Log.hpp"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include <execinfo.h>

namespace Platform {

namespace {

class StderrSink final : public ILogSink {
public:
    void Write(LogLevel level, std::string_view message) override {
        std::string_view tag = ToString(level);
        const std::string line = Printable(message);
        std::fprintf(stderr, "[%.*s] %.*s\n", int(tag.size()), tag.data(), int(line.size()), line.data());
    }
};

StderrSink g_stderrSink;
std::mutex g_logMutex;
// Never null: SetSink puts the stderr sink in place of nullptr, so Write calls it unchecked.
ILogSink* g_sink = &g_stderrSink;

}  // namespace

std::string Printable(std::string_view text) {
    static constexpr char Hex[] = "0123456789abcdef";
    std::string out;
    out.reserve(text.size());
    const auto escape = [&out](unsigned char byte) {
        out += "\\x";
        out += Hex[byte >> 4];
        out += Hex[byte & 0xF];
    };
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t size = text.size();
    for (std::size_t i = 0; i < size;) {
        const unsigned char lead = bytes[i];
        if (lead >= 0x20 && lead < 0x7F) {
            out += static_cast<char>(lead);
            ++i;
            continue;
        }
        // The length and lowest code point of a sequence from its first byte; 0 for bytes that start none.
        const std::size_t length = lead >= 0xC2 && lead <= 0xDF   ? 2
                                   : lead >= 0xE0 && lead <= 0xEF ? 3
                                   : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                                  : 0;
        // Keeps the payload bits of the first byte; each later byte adds six. For C3 A9: 0xC3 &
        // 0x1F = 3, then (3 << 6) | 0x29 = 0xE9.
        std::uint32_t code = length == 2 ? lead & 0x1Fu : length == 3 ? lead & 0x0Fu : lead & 0x07u;
        // A sequence cut off by the end of the text is invalid, which also keeps the loop below
        // within the text.
        bool valid = length > 0 && i + length <= size;
        for (std::size_t k = 1; valid && k < length; ++k) {
            valid = (bytes[i + k] & 0xC0) == 0x80;
            code = (code << 6) | (bytes[i + k] & 0x3Fu);
        }
        const std::uint32_t lowest = length == 2 ? 0x80 : length == 3 ? 0x800 : 0x10000;
        // Rejects overlong forms (E0 80 80 decodes to 0, below 0x800), surrogates, values past the
        // Unicode range and the C1 controls.
        valid = valid && code >= lowest && code <= 0x10FFFF && !(code >= 0xD800 && code <= 0xDFFF) &&
                !(code >= 0x80 && code <= 0x9F);
        if (!valid) {
            // Only the first byte is escaped and the scan resumes right after it, so C3 41 becomes
            // \xc3A and the valid letter survives.
            escape(lead);
            ++i;
            continue;
        }
        out.append(text.substr(i, length));
        i += length;
    }
    return out;
}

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
    // Held during the sink's own Write, so a sink must not log: the mutex is not recursive.
    std::lock_guard lock(g_logMutex);
    try {
        g_sink->Write(level, message);
    } catch (...) {
        // A failing sink must not take the caller down.
    }
}

ILogSink* Log::SetSink(ILogSink* sink) {
    std::lock_guard lock(g_logMutex);
    // The stderr sink is reported as nullptr, so handing the result back to SetSink restores it.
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
    // The strings live in the one block that backtrace_symbols allocated, so a single free
    // releases them all; freeing null does nothing.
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
        // Rethrowing gives access to the exception's type; `error` must hold an exception.
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown error";
    }
}

}  // namespace Platform
