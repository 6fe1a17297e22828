/*
 * Writes amounts into labels and reads the frame loop's clock for the overlays.
 */
#include "ui/hud/OverlayCommon.hpp"

#include "foundation/text/StringFast.hpp"
#include "platform/core/PlayerLoop.hpp"

namespace Ui::HudWindow {

void ShowAmount(Platform::Ui::Label& label, double value) {
    Tolvar::Text::StringFast& text = Tolvar::Text::StringFast::Shared();
    text.Clear().Price(value);
    int length = 0;
    // The characters belong to the shared builder, so they go to the label at once, before other
    // text can overwrite them.
    const std::span<char> chars = text.ToCharArrayAndClear(length);
    label.SetCharArray(chars.data(), length);
}

float RealtimeNow() {
    const Platform::PlayerLoop* loop = Platform::PlayerLoop::Current();
    return loop ? static_cast<float>(loop->Time().RealtimeSinceStartup) : 0.0f;
}

float FrameDelta() {
    const Platform::PlayerLoop* loop = Platform::PlayerLoop::Current();
    return loop ? loop->Time().DeltaTime : 0.0f;
}

}  // namespace Ui::HudWindow
