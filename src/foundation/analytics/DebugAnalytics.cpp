/*
 * Makes analytics traffic visible while debugging. DebugAnalyticsController::Flush records an
 * event and tells the bypass slot and its own subscribers before the base class sends and clears
 * it. DebugConsole keeps one process-wide subscriber for console elements and one for sent events,
 * and drops a message whose slot is empty. DebugAnalyticsLogger takes the element slot in
 * Initialize, prints what arrives and empties the slot in Dispose.
 */
#include "foundation/analytics/DebugAnalytics.hpp"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "platform/core/Log.hpp"

namespace Tolvar::Analytics {
namespace {

struct Slots {
    DebugSendEvent DebugEvent;
    DebugBypassSendEvent ByPassEvent;
};

Slots& Hub() {
    // Built on first use, so subscribing from another file's static initializer works.
    static Slots slots;
    return slots;
}

std::string ParameterText(const nlohmann::ordered_json& value) {
    return value.is_string() ? value.get<std::string>() : value.dump();
}

}  // namespace

void DebugConsole::Subscribe(DebugSendEvent debugCallback) { Hub().DebugEvent = std::move(debugCallback); }
void DebugConsole::Unsubscribe() { Hub().DebugEvent = nullptr; }
void DebugConsole::SubscribeByPass(DebugBypassSendEvent callback) { Hub().ByPassEvent = std::move(callback); }
void DebugConsole::UnsubscribeByPass() { Hub().ByPassEvent = nullptr; }

void DebugConsole::ByPass(const SentEvent& sentEvent) {
    if (Hub().ByPassEvent) Hub().ByPassEvent(sentEvent);
}

// Analytics records reach the console through ByPass; an element here would only cost a stack trace.
void DebugConsole::Analytics(const std::string&, bool, const std::vector<std::string>&) {}

void DebugConsole::Send(const std::string& name, bool multiline, const std::vector<std::string>& parameters,
                        EConsoleType type) {
    // Checked first so that no stack trace is taken when nobody listens.
    if (!Hub().DebugEvent) return;
    Hub().DebugEvent(DebugConsoleElement{name, parameters, Platform::Log::StackTrace(), type, multiline});
}

void DebugConsole::Statistics(const std::string& name, bool multiline, const std::vector<std::string>& parameters) {
    Send(name, multiline, parameters, EConsoleType::Statistics);
}
void DebugConsole::Log(const std::string& name, bool multiline, const std::vector<std::string>& parameters) {
    Send(name, multiline, parameters, EConsoleType::Log);
}
void DebugConsole::Warning(const std::string& name, bool multiline, const std::vector<std::string>& parameters) {
    Send(name, multiline, parameters, EConsoleType::Warning);
}
void DebugConsole::Error(const std::string& name, bool multiline, const std::vector<std::string>& parameters) {
    Send(name, multiline, parameters, EConsoleType::Error);
}

void DebugAnalyticsController::Subscribe(Callback callback) {
    _callbacks.emplace_back(_nextToken++, std::move(callback));
}

void DebugAnalyticsController::Unsubscribe(std::size_t token) {
    std::erase_if(_callbacks, [token](const auto& entry) { return entry.first == token; });
}

void DebugAnalyticsController::Flush() {
    // Repeats the base class's check, because a nameless event must not be recorded or announced
    // before the base call throws.
    if (EventName.empty()) throw AnalyticsException("Create event before flush it.");
    std::string name = EventName;
    // An event shop with children buy and gem is recorded as shop.buy.gem, while the provider
    // still gets nested maps.
    for (const auto& child : EventChild) name += "." + child;
    SentEvent sent{Now(), name, Parameters, Platform::Log::StackTrace()};
    Sent.push_back(sent);
    DebugConsole::ByPass(sent);
    std::string text;
    for (const auto& [parameter, value] : Parameters.items()) text += parameter + " -> " + ParameterText(value);
    // Iterating over a copy lets a callback subscribe or unsubscribe; such changes count from the
    // next Flush.
    auto callbacks = _callbacks;
    for (const auto& [token, callback] : callbacks) {
        if (callback) callback(name, text);
    }
    // Must come last: it clears EventName, EventChild and Parameters, which the steps above read.
    AAnalyticsController::Flush();
}

void DebugAnalyticsLogger::Initialize() {
    Platform::Log::Warning("DebugAnalyticsLogger: Initialize");
    DebugConsole::Subscribe(&DebugAnalyticsLogger::Log);
}

void DebugAnalyticsLogger::Dispose() {
    Platform::Log::Warning("DebugAnalyticsLogger: Dispose");
    // Empties the slot whoever holds it, even a subscriber that has replaced this logger.
    DebugConsole::Unsubscribe();
}

void DebugAnalyticsLogger::Log(const DebugConsoleElement& element) {
    std::string text = fmt::format("[{0}] <b>{1}</b>", Extensions::EnumToString(element.ConsoleType), element.Name);
    // A single parameter follows the name after a colon; several go on lines of their own, and
    // none leaves just the heading.
    if (element.Parameters.size() == 1) {
        text = fmt::format("{0}:{1}", text, element.Parameters.front());
    } else {
        for (const auto& parameter : element.Parameters) text += fmt::format("\n{0}", parameter);
    }
    Platform::Log::Info(text);
}

}  // namespace Tolvar::Analytics
