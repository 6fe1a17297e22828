// Sliders for tuning the follow camera while the game runs: field of view, camera distance, pitch, yaw
// and the height of the tracked point, each with a label showing the value. It finds the first live
// virtual camera and its framing at run time (trying again each frame until both exist) and changes
// nothing before that. Placed by an authored view; no code creates it. Main thread only.
#pragma once

#include <optional>
#include <string>

#include "platform/render/CameraRig.hpp"
#include "platform/scene/ComponentRegistry.hpp"
#include "platform/ui/Graphics.hpp"
#include "platform/ui/Widgets.hpp"

namespace Ui::HudWindow {

class TestFovBehaviour : public Platform::Behaviour {
public:
    std::string TypeName() const override { return "TestFovBehaviour"; }

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void RemapClonedReferences(const CloneMap& map) override;

    void OnFovSliderValueChanged(float fov);
    void OnDistanceValueChanged(float value);
    // The pitch; the yaw stays and the roll becomes 0.
    void OnAngleValueChanged(float value);
    // The yaw; the pitch stays and the roll becomes 0.
    void OnAngleYValueChanged(float value);
    // The tracked point straight above the target: x and z of the offset become 0.
    void OnHeightValueChanged(float value);
    void UpdateLabels();

    Platform::Render::VirtualCamera* Camera() const { return _camera.Get(); }
    bool HasFraming() const { return _transposer.has_value(); }

    Platform::Weak<Platform::Ui::Label> _fovLabel;
    Platform::Weak<Platform::Ui::Slider> _fovSlider;
    Platform::Weak<Platform::Ui::Label> _distanceLabel;
    Platform::Weak<Platform::Ui::Slider> _distanceSlider;
    Platform::Weak<Platform::Ui::Label> _angleLabel;
    Platform::Weak<Platform::Ui::Slider> _angleSlider;
    Platform::Weak<Platform::Ui::Label> _angleYLabel;
    Platform::Weak<Platform::Ui::Slider> _angleYSlider;
    Platform::Weak<Platform::Ui::Label> _heightLabel;
    Platform::Weak<Platform::Ui::Slider> _heightSlider;

private:
    // Pitch and yaw of the camera's local rotation, each in 0..360 degrees.
    Platform::Vector3 Angles() const;
    void Listen(const Platform::Weak<Platform::Ui::Slider>& slider, void (TestFovBehaviour::*handler)(float),
                int& token);
    void StopListening(const Platform::Weak<Platform::Ui::Slider>& slider, int& token);

    Platform::Weak<Platform::Render::VirtualCamera> _camera;
    std::optional<Platform::Render::FramingTransposer> _transposer;
    int _tokens[5] = {0, 0, 0, 0, 0};
};

}  // namespace Ui::HudWindow
