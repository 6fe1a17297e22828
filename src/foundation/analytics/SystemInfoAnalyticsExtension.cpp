/*
 * Copies the current device's hardware and system facts into the event the caller has pending,
 * reducing system memory to a coarse bucket first. It neither creates nor flushes the event, so
 * both stay with the caller.
 */
#include "foundation/analytics/SystemInfoAnalyticsExtension.hpp"

#include "platform/services/DeviceFacts.hpp"

namespace Tolvar::Analytics {

std::string SystemInfoAnalyticsExtension::FlattenMemorySize(int megabytes) {
    const auto& c = MemoryCategories;
    if (megabytes <= c.front()) return std::to_string(c.front());
    if (megabytes >= c.back()) return std::to_string(c.back()) + "+";
    for (std::size_t i = 0; i + 1 < c.size(); ++i) {
        // Picks the nearest category by midpoint, a tie going to the lower one: 1200 is above 768
        // but not above 1280, so it gives "1024".
        if (megabytes <= (c[i] + c[i + 1]) / 2) return std::to_string(c[i]);
    }
    // Reached above the last midpoint, 3584: 3600 gives "4096+" although it is below 4096.
    return std::to_string(c.back()) + "+";
}

IAnalytics& SystemInfoAnalyticsExtension::AddSystemInfoAnalytics(IAnalytics& analytics) {
    const auto& device = Platform::Services::Device::Current();
    analytics.SetParameter("deviceModel", device.DeviceModel)
        .SetParameter("operatingSystem", device.OperatingSystem)
        .SetParameter("processorCount", device.ProcessorCount)
        .SetParameter("processorFrequency", device.ProcessorFrequency)
        .SetParameter("processorType", device.ProcessorType)
        .SetParameter("memory", FlattenMemorySize(device.SystemMemorySize))
        .SetParameter("graphicsName", device.GraphicsDeviceName)
        .SetParameter("graphicsVendor", device.GraphicsDeviceVendor)
        .SetParameter("graphicsDeviceId", device.GraphicsDeviceId)
        .SetParameter("shaderLevel", device.GraphicsShaderLevel)
        .SetParameter("graphicsMemory", device.GraphicsMemorySize)
        .SetParameter("maxTextureSize", device.MaxTextureSize);
    return analytics;
}

}  // namespace Tolvar::Analytics
