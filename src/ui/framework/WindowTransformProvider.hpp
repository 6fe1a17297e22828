// One root object per window name, filling its canvas; the window factory puts each window's views
// under it. A root is made on the first request for its name and kept for the provider's life (the
// canvas of later requests is not looked at again); a root destroyed from outside is made anew.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>

#include "ui/framework/WindowFactory.hpp"

namespace Tolvar::Quendle {

class WindowTransformProvider final : public IWindowTransformProvider {
public:
    explicit WindowTransformProvider(std::shared_ptr<ICanvasProvider> canvasProvider);
    Platform::Transform& Get(const std::string& window, ECanvas canvas) override;

private:
    std::unordered_map<std::string, Platform::Weak<Platform::Transform>> _transforms;
    std::shared_ptr<ICanvasProvider> _canvasProvider;
};

}  // namespace Tolvar::Quendle
