// The registered analytics builder.
#pragma once

#include "foundation/analytics/AAnalyticsController.hpp"

namespace Tolvar::Analytics {

class AnalyticsController final : public AAnalyticsController {
public:
    using AAnalyticsController::AAnalyticsController;
};

}  // namespace Tolvar::Analytics
