// Debug variants of analytics, registered by no scope: a builder that also records what it sends and
// tells subscribers, the static debug hub, and a logger that prints the hub's elements.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "foundation/analytics/AAnalyticsController.hpp"
#include "foundation/extensions/EnumNames.hpp"
#include "platform/di/EntryPoints.hpp"

namespace Tolvar::Analytics {

// The values have gaps, so they cannot serve as indexes; the EnumNames table below pairs each name
// with its enumerator instead.
enum class EConsoleType : std::int32_t { Empty = 0, Analytics = 2, Statistics = 4, Log = 8, Warning = 16, Error = 32 };

// A snapshot with its own copy of the parameters, so it stays valid after the builder is cleared.
// The name holds the event and its children joined by dots.
struct SentEvent {
    // Seconds from the builder's Now(), not a calendar time.
    double Timestamp = 0.0;
    std::string Name;
    AnalyticsMap Parameters;
    std::string Stacktrace;
};

struct DebugConsoleElement {
    std::string Name;
    std::vector<std::string> Parameters;
    std::string StackTrace;
    EConsoleType ConsoleType = EConsoleType::Empty;
    bool Multiline = false;
};

using DebugSendEvent = std::function<void(const DebugConsoleElement&)>;
using DebugBypassSendEvent = std::function<void(const SentEvent&)>;

// One subscriber per slot; a new subscription replaces the old one. Main thread only.
class DebugConsole {
public:
    // Passing an empty function has the same effect as Unsubscribe.
    static void Subscribe(DebugSendEvent debugCallback);
    static void Unsubscribe();
    static void SubscribeByPass(DebugBypassSendEvent callback);
    static void UnsubscribeByPass();
    static void ByPass(const SentEvent& sentEvent);

    // Delivers nothing: the debug subscriber is not told of analytics records this way.
    static void Analytics(const std::string& name, bool multiline, const std::vector<std::string>& parameters);
    static void Statistics(const std::string& name, bool multiline, const std::vector<std::string>& parameters);
    static void Log(const std::string& name, bool multiline, const std::vector<std::string>& parameters);
    static void Log(const std::string& name, const std::vector<std::string>& parameters) {
        Log(name, false, parameters);
    }
    static void Warning(const std::string& name, bool multiline, const std::vector<std::string>& parameters);
    static void Error(const std::string& name, bool multiline, const std::vector<std::string>& parameters);

private:
    // The senders above differ only in the type they pass here.
    static void Send(const std::string& name, bool multiline, const std::vector<std::string>& parameters,
                     EConsoleType type);
};

class DebugAnalyticsController final : public AAnalyticsController, public Platform::Di::IDisposable {
public:
    using Callback = std::function<void(const std::string& name, const std::string& parameters)>;
    using AAnalyticsController::AAnalyticsController;

    // Returns no token: read LastToken right after this call, before another Subscribe raises it.
    void Subscribe(Callback callback);
    // Removes the subscriptions made with Subscribe under the same token.
    void Unsubscribe(std::size_t token);
    // Gives 0 before the first subscription; after two, _nextToken is 3 and the last token is 2.
    std::size_t LastToken() const { return _nextToken - 1; }
    void Flush() override;
    // Drops the callbacks only; Sent and an open event remain, and token numbering goes on.
    void Dispose() override { _callbacks.clear(); }

    // Gains one entry per Flush of an open event; nothing in this class removes entries.
    std::vector<SentEvent> Sent;

private:
    // Kept in subscription order, which is the order Flush calls them in.
    std::vector<std::pair<std::size_t, Callback>> _callbacks;
    std::size_t _nextToken = 1;
};

class DebugAnalyticsLogger final : public Platform::Di::IInitializable, public Platform::Di::IDisposable {
public:
    void Initialize() override;
    void Dispose() override;
    // Static, so its address can be stored in the hub without tying it to a logger instance.
    static void Log(const DebugConsoleElement& element);
};

}  // namespace Tolvar::Analytics

template <>
struct Tolvar::Extensions::EnumNames<Tolvar::Analytics::EConsoleType> {
    using E = Tolvar::Analytics::EConsoleType;
    static constexpr std::string_view TypeName = "EConsoleType";
    // The size must match the enumerators: a new one needs an entry here and a larger count, since
    // surplus initializers do not compile and missing ones leave an empty name.
    static constexpr std::array<EnumName<E>, 6> Entries{{{"Empty", E::Empty},
                                                         {"Analytics", E::Analytics},
                                                         {"Statistics", E::Statistics},
                                                         {"Log", E::Log},
                                                         {"Warning", E::Warning},
                                                         {"Error", E::Error}}};
};
