#pragma once
// What the overlays over the world share: the fixed sets of flying labels (one authored template
// widget and copies of it beside it, each a widget entity of its own: "DamageLabel", "DamageLabel.1",
// ..., made once when the panel is built), amounts written without building strings, and the clock of
// the running frame loop.

#include <array>
#include <cstddef>
#include <memory>
#include <stdexcept>
#include <string>

#include "app/camera/CameraConversion.hpp"
#include "platform/scene/Clone.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/ui/Graphics.hpp"
#include "ui/framework/widgets/ArchWidgets.hpp"

namespace Ui::HudWindow {

// The amount in the short price form (1.5k, 2M) through the shared text builder.
void ShowAmount(Platform::Ui::Label& label, double value);
// Real time since start-up of the running frame loop (0 without one).
float RealtimeNow();
// The frame's scaled delta of the running frame loop (0 without one).
float FrameDelta();

// drawers[0] is the template's T, drawers[i] that of the copy registered at templatePath + "i"; the
// template is deactivated first, so the copies start inactive too. std::logic_error when the template
// widget or its T is missing.
template <class T, std::size_t N>
void BuildLabelRotation(Ecs::World& world, const Ecs::Quendle::Path& templatePath,
                        std::array<Platform::Weak<T>, N>& drawers) {
    using namespace Ecs::Quendle;
    const Ecs::Entity entity = QuendleExtensions::FindSingleEntityWithPath(world, templatePath);
    if (entity == Ecs::Entity::Null) throw std::logic_error("No label widget at '" + templatePath.ToString() + "'");
    Platform::GameObject& object = QuendleResources::GetWidget(entity).GetGameObject();
    T* first = object.GetComponent<T>();
    if (first == nullptr) throw std::logic_error("The widget '" + templatePath.ToString() + "' has no label view");
    drawers[0] = Platform::Weak<T>::From(first);
    object.SetActive(false);
    Platform::Transform* parent = object.GetTransform().GetParent();
    for (std::size_t i = 1; i < N; ++i) {
        Platform::GameObject& copy = Platform::Instantiate(object, parent);
        copy.GetTransform().SetLocalPosition({});
        copy.GetTransform().SetLocalRotation(Platform::Quaternion::Identity());
        auto* widget = copy.GetComponent<ArchWidget>();
        if (widget != nullptr)
            QuendleArchetypes::CreateWidgetAt(world, *widget, Path::Create(templatePath, std::to_string(i)));
        drawers[i] = Platform::Weak<T>::From(copy.GetComponent<T>());
    }
}

// A panel whose model hears of every camera move while the panel is subscribed.
template <class Model>
class CameraFollowingPanel : public Ecs::Quendle::AArchPanel {
public:
    CameraFollowingPanel(std::string name, std::shared_ptr<Tolvar::Quendle::IViewLoader> loader,
                         std::shared_ptr<Model> model,
                         std::shared_ptr<Tolvar::Cameras::IRuntimeCameraUpdateHandler> cameraHandler)
        : AArchPanel(std::move(name), std::move(loader)),
          _model(std::move(model)),
          _cameraHandler(std::move(cameraHandler)) {}

    void Subscribe(Tolvar::Quendle::WindowBus&, Ecs::Quendle::UiContext&) override {
        _cameraHandler->Subscribe(_model.get());
    }
    void Unsubscribe(Tolvar::Quendle::WindowBus&, Ecs::Quendle::UiContext&) override {
        _cameraHandler->Unsubscribe(_model.get());
    }

protected:
    std::shared_ptr<Model> _model;

private:
    std::shared_ptr<Tolvar::Cameras::IRuntimeCameraUpdateHandler> _cameraHandler;
};

}  // namespace Ui::HudWindow
