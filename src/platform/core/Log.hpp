// The engine log: info, warning and error messages to one sink.
//
// Thread-safe: the sink is called under a lock, so worker threads may log. The default sink writes
// "[Info] text" lines to stderr, each message one line in printable text (see Printable). Tests install a `TestLogSink` with `ScopedLogSink` to read what was logged.
// Messages are formatted by the caller (fmt); the log itself never throws.
#pragma once

#include <exception>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

enum class LogLevel { Info, Warning, Error };

std::string_view ToString(LogLevel level);

// The text with every byte that a terminal would act on or cannot show written as \xNN (lower-case
// hex): control bytes (NUL, line breaks and tabs included), DEL, the C1 controls and bytes that are not
// UTF-8. Valid UTF-8 text, backslashes included, stays as it is. Messages that quote outside data (a
// file's words, a record's text) pass it through before they become an error, so the message stays
// one readable line and nothing after a NUL is lost.
std::string Printable(std::string_view text);

class ILogSink {
public:
    virtual ~ILogSink() = default;
    virtual void Write(LogLevel level, std::string_view message) = 0;
};

class Log {
public:
    static void Info(std::string_view message) { Write(LogLevel::Info, message); }
    static void Warning(std::string_view message) { Write(LogLevel::Warning, message); }
    static void Error(std::string_view message) { Write(LogLevel::Error, message); }
    static void Write(LogLevel level, std::string_view message);

    // Installs a sink (not owned; nullptr restores the stderr sink) and returns the previous one.
    static ILogSink* SetSink(ILogSink* sink);

    // Current call stack as text, one frame a line (best effort; symbol names need -rdynamic).
    static std::string StackTrace();

    // The message of a caught error, for a log line ("unknown error" when it is no std::exception).
    static std::string Describe(std::exception_ptr error);
};

struct LogEntry {
    LogLevel level;
    std::string message;
};

// Keeps every message; safe to read from the main thread while workers log.
class TestLogSink final : public ILogSink {
public:
    void Write(LogLevel level, std::string_view message) override;
    std::vector<LogEntry> Entries() const;
    // Messages of one level, in order.
    std::vector<std::string> Messages(LogLevel level) const;
    bool Contains(LogLevel level, std::string_view fragment) const;
    void Clear();

private:
    mutable std::mutex _mutex;
    std::vector<LogEntry> _entries;
};

// Installs a sink for the lifetime of the object, then restores the previous one.
class ScopedLogSink {
public:
    explicit ScopedLogSink(ILogSink& sink) : _previous(Log::SetSink(&sink)) {}
    ~ScopedLogSink() { Log::SetSink(_previous); }
    ScopedLogSink(const ScopedLogSink&) = delete;
    ScopedLogSink& operator=(const ScopedLogSink&) = delete;

private:
    ILogSink* _previous;
};

}  // namespace Platform
