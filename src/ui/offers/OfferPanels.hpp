#pragma once
// What the offer windows' panels share: their widgets by child name, button bindings, and the fade of
// the view's canvas group that their show and hide steps await. Main thread only.

#include <functional>
#include <span>
#include <string>

#include "platform/core/Task.hpp"
#include "platform/ui/Canvas.hpp"
#include "ui/framework/widgets/ArchWidgets.hpp"
#include "ui/framework/widgets/QuendleWorld.hpp"

namespace Ui {

class OfferPanels {
public:
    OfferPanels() = delete;

    static constexpr float FadeSeconds = 0.2f;

    // std::out_of_range naming the panel and the child when the view has none.
    static Ecs::Entity Child(const Ecs::Quendle::AArchPanel& panel, const std::string& name);
    // The child's behaviour of type T, or null.
    template <class T>
    static T* ChildBehaviour(const Ecs::Quendle::AArchPanel& panel, const std::string& name) {
        return Ecs::Quendle::QuendleResources::GetBehaviour<T>(Child(panel, name));
    }
    static void Bind(const Ecs::Quendle::AArchPanel& panel, const std::string& button, std::function<void()> onClick);
    static void Unbind(const Ecs::Quendle::AArchPanel& panel, const std::string& button);
    // The label widget's text, redrawn now.
    static void SetLabel(const Ecs::Quendle::AArchPanel& panel, const std::string& label, std::string text);
    static void SetLabel(const Ecs::Quendle::AArchPanel& panel, const std::string& label, std::span<const char> text);
    static void SetChildActive(const Ecs::Quendle::AArchPanel& panel, const std::string& name, bool active);
    // Sets the view's canvas-group alpha to `from` and tweens it to `to`; without a group nothing
    // happens, without a tween runner the alpha jumps.
    static Platform::Task<> Fade(const Ecs::Quendle::AArchPanel& panel, float from, float to,
                                 float seconds = FadeSeconds);
};

}  // namespace Ui
