// The registered analytics builder.
#pragma once

#include "foundation/Analytics/AAnalyticsController.hpp"

namespace Tolvar::Analytics {

class AnalyticsController final : public AAnalyticsController {
public:
    using AAnalyticsController::AAnalyticsController;
};

} // namespace Tolvar::Analytics
