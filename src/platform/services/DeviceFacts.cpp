/*
 * Keeps one process-wide record of device facts, filled with defaults on the first read unless Set
 * came earlier; after Reset the next read builds it anew from the environment.
 */
#include "platform/services/DeviceFacts.hpp"

#include <cstdlib>
#include <optional>
#include <string_view>
#include <thread>

namespace Platform::Services {
namespace {

std::optional<DeviceFacts>& Stored() {
    static std::optional<DeviceFacts> facts;
    return facts;
}

DeviceFacts Defaults() {
    DeviceFacts facts;
    facts.SystemLanguage = Device::SystemLanguageFromEnvironment();
    // Zero means the core count is unknown, and the default of 4 stays.
    if (unsigned cores = std::thread::hardware_concurrency(); cores > 0) facts.ProcessorCount = static_cast<int>(cores);
    return facts;
}

}  // namespace

const DeviceFacts& Device::Current() {
    if (!Stored()) Stored() = Defaults();
    return *Stored();
}

void Device::Set(DeviceFacts facts) { Stored() = std::move(facts); }
void Device::Reset() { Stored().reset(); }

Platform::Language Device::SystemLanguageFromEnvironment() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (value == nullptr || *value == '\0') continue;
        std::string_view locale = value;
        // With LC_ALL "C.UTF-8" and LANG "de_DE.UTF-8", LANG is used. The first usable value
        // decides, even if its language turns out unknown.
        if (locale == "C" || locale == "POSIX" || locale.starts_with("C.")) continue;
        return LanguageFromLocale(locale);
    }
    return Platform::Language::Unknown;
}

}  // namespace Platform::Services
