// The button view every cheat control is made of: caption, counter, icon, background and border pieces.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Color.hpp"
#include "platform/scene/ComponentRegistry.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Graphics.hpp"

namespace Tolvar::Cheats {

// Holds its parts by weak handles and owns none of them. A handle may be empty, for a part the
// template lacks or one that was destroyed, and the setters then do nothing.
class CheatButtonBehaviour : public Platform::Behaviour {
public:
    std::string TypeName() const override { return "CheatButtonBehaviour"; }

    void SetLabel(std::string_view text);
    void SetFontSize(float size);
    void SetIcon(const std::string& sprite);
    void SetCounter(std::string_view text);
    // Hides the icon and clears its sprite.
    void RemoveIcon();
    void SetBorderColor(Platform::Color color);
    void SetBackgroundColor(Platform::Color color);

    // Like the three getters below, returns null when the part is absent, so test the result.
    Platform::Ui::Label* GetLabel() const { return _label.Get(); }
    Platform::Ui::Label* GetCounterLabel() const { return _counterLabel.Get(); }
    Platform::Ui::Image* GetIcon() const { return _icon.Get(); }
    Platform::Ui::Image* GetBackground() const { return _background.Get(); }
    const std::vector<Platform::Weak<Platform::Ui::Image>>& GetOutline() const { return _outline; }
    // Returns a reference, so unlike the other parts the button has to be present; it goes through
    // Require and not Get.
    Platform::Ui::Button& GetButton() const { return Button.Require(); }

    void RemapClonedReferences(const CloneMap& map) override;

    Platform::Weak<Platform::Ui::Label> _label;
    Platform::Weak<Platform::Ui::Label> _counterLabel;
    Platform::Weak<Platform::Ui::Image> _icon;
    Platform::Weak<Platform::Ui::Image> _background;
    std::vector<Platform::Weak<Platform::Ui::Image>> _outline;
    // Needs its line in RemapClonedReferences, as does each other handle here.
    Platform::Weak<Platform::Ui::Button> Button;
};

}  // namespace Tolvar::Cheats
