// Device facts as parameters of the pending analytics event.
#pragma once

#include <array>
#include <string>

#include "foundation/analytics/IAnalytics.hpp"

namespace Tolvar::Analytics {

struct SystemInfoAnalyticsExtension {
    static constexpr std::array<int, 6> MemoryCategories{512, 1024, 1536, 2048, 3072, 4096};

    static IAnalytics& AddSystemInfoAnalytics(IAnalytics& analytics);
    // The memory bucket of `megabytes`: "512", "1024", ... "3072" or "4096+".
    static std::string FlattenMemorySize(int megabytes);
};

}  // namespace Tolvar::Analytics
