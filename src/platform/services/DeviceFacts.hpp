// Device facts: a settings record with fixed defaults, overridable (tests set their own).
//
// The system language comes from $LC_ALL, $LC_MESSAGES or $LANG (first one set, "C"/"POSIX" skipped)
// when the record is first read, else Unknown. Main-thread state; Current returns a reference that
// stays valid until the next Set or Reset.
#pragma once

#include <string>

#include "platform/services/Language.hpp"

namespace Platform::Services {

struct DeviceFacts {
    Platform::Language SystemLanguage = Platform::Language::Unknown;
    bool NetworkReachable = true;
    std::string ApplicationVersion = "0.1.0";
    std::string DeviceModel = "Desktop";
    std::string OperatingSystem = "Linux";
    int ProcessorCount = 4;
    int ProcessorFrequency = 2000;
    std::string ProcessorType = "x86-64";
    int SystemMemorySize = 4096;
    std::string GraphicsDeviceName = "Headless";
    std::string GraphicsDeviceVendor = "None";
    int GraphicsDeviceId = 0;
    int GraphicsShaderLevel = 45;
    int GraphicsMemorySize = 1024;
    int MaxTextureSize = 8192;
};

class Device {
public:
    static const DeviceFacts& Current();
    static void Set(DeviceFacts facts);
    static void Reset();

    // The locale environment read as a language (Unknown when unset or unknown).
    static Platform::Language SystemLanguageFromEnvironment();
};

}  // namespace Platform::Services
