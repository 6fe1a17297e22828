/*
 * Connects five sliders to the live camera and shows the camera's current values in labels.
 * Enabling attaches the slider handlers and disabling detaches them, with one token per slider
 * recording the link. Update looks up the camera and its framing; until both are found the
 * handlers return without effect. After that, sliders write to the camera and the labels are read
 * back from it every frame.
 */
#include "debug/hud/TestFovBehaviour.hpp"

#include <cmath>

#include <fmt/format.h>

#include "platform/scene/Clone.hpp"
#include "platform/scene/Transform.hpp"

namespace Ui::HudWindow {

using Platform::Render::VirtualCamera;

namespace {

// fmod keeps the sign of its input, so negative angles need one more turn: -30 becomes 330, and
// 725 becomes 5.
float Wrap360(float degrees) {
    float wrapped = std::fmod(degrees, 360.0f);
    if (wrapped < 0.0f) wrapped += 360.0f;
    return wrapped;
}

void Write(const Platform::Weak<Platform::Ui::Label>& label, const std::string& text) {
    if (Platform::Ui::Label* l = label.Get()) l->SetText(text);
}

}  // namespace

// Token 0 means not attached. Checking it keeps a repeated call from adding a second listener, and
// a slider that is gone leaves it at 0. The listener holds a plain pointer to this behaviour, so
// it has to be removed before the behaviour goes away.
void TestFovBehaviour::Listen(const Platform::Weak<Platform::Ui::Slider>& slider,
                              void (TestFovBehaviour::*handler)(float), int& token) {
    Platform::Ui::Slider* s = slider.Get();
    if (s == nullptr || token != 0) return;
    token = s->onValueChanged.AddListener([this, handler](float value) { (this->*handler)(value); });
}

// The token is reset even if the slider no longer exists, so a later Listen can attach again.
void TestFovBehaviour::StopListening(const Platform::Weak<Platform::Ui::Slider>& slider, int& token) {
    if (Platform::Ui::Slider* s = slider.Get(); s != nullptr && token != 0) s->onValueChanged.RemoveListener(token);
    token = 0;
}

void TestFovBehaviour::OnEnable() {
    Listen(_fovSlider, &TestFovBehaviour::OnFovSliderValueChanged, _tokens[0]);
    Listen(_distanceSlider, &TestFovBehaviour::OnDistanceValueChanged, _tokens[1]);
    Listen(_angleSlider, &TestFovBehaviour::OnAngleValueChanged, _tokens[2]);
    Listen(_angleYSlider, &TestFovBehaviour::OnAngleYValueChanged, _tokens[3]);
    Listen(_heightSlider, &TestFovBehaviour::OnHeightValueChanged, _tokens[4]);
}

void TestFovBehaviour::OnDisable() {
    // The sliders may outlive this behaviour; their listeners must not call it afterwards.
    StopListening(_fovSlider, _tokens[0]);
    StopListening(_distanceSlider, _tokens[1]);
    StopListening(_angleSlider, _tokens[2]);
    StopListening(_angleYSlider, _tokens[3]);
    StopListening(_heightSlider, _tokens[4]);
}

void TestFovBehaviour::Update() {
    // The camera is held weakly. Once it is gone, the framing taken from it is dropped too, and
    // the search repeats on each update until a camera turns up.
    if (_camera.Get() == nullptr) {
        _transposer.reset();
        VirtualCamera* camera = VirtualCamera::Find(0);
        if (camera == nullptr) return;
        _camera = Platform::Weak<VirtualCamera>::From(camera);
    }
    if (!_transposer || !_transposer->IsAlive()) {
        _transposer = Platform::Render::FramingTransposer::Of(*_camera.Get());
        if (!_transposer) return;
    }
    UpdateLabels();
}

// Dereferences the camera unchecked; callers must have made sure it is alive.
Platform::Vector3 TestFovBehaviour::Angles() const {
    const Platform::Vector3 euler = _camera.Get()->GetTransform().GetLocalEulerAngles();
    return {Wrap360(euler.x), Wrap360(euler.y), 0.0f};
}

void TestFovBehaviour::OnFovSliderValueChanged(float fov) {
    if (!_transposer || _camera.Get() == nullptr) return;
    _camera.Get()->SetFieldOfView(fov);
}

void TestFovBehaviour::OnDistanceValueChanged(float value) {
    if (!_transposer) return;
    _transposer->SetCameraDistance(value);
}

void TestFovBehaviour::OnAngleValueChanged(float value) {
    if (!_transposer || _camera.Get() == nullptr) return;
    // With local angles (350, 90, 5), a slider value of 20 gives (20, 90, 0).
    _camera.Get()->GetTransform().SetLocalEulerAngles({value, Angles().y, 0.0f});
}

void TestFovBehaviour::OnAngleYValueChanged(float value) {
    if (!_transposer || _camera.Get() == nullptr) return;
    _camera.Get()->GetTransform().SetLocalEulerAngles({Angles().x, value, 0.0f});
}

void TestFovBehaviour::OnHeightValueChanged(float value) {
    if (!_transposer) return;
    _transposer->SetTrackedObjectOffset({0.0f, value, 0.0f});
}

// Shows what the camera reports, not the slider positions, so changes made elsewhere appear as
// well. Angles are rounded to whole degrees, so 359.7 reads as 360.
void TestFovBehaviour::UpdateLabels() {
    const VirtualCamera* camera = _camera.Get();
    if (camera == nullptr || !_transposer) return;
    const Platform::Vector3 angles = Angles();
    Write(_fovLabel, fmt::format("{:.0f}deg", camera->GetFieldOfView()));
    Write(_distanceLabel, fmt::format("{:.2f}m", _transposer->GetCameraDistance()));
    Write(_heightLabel, fmt::format("{:.2f}m", _transposer->GetTrackedObjectOffset().y));
    Write(_angleLabel, fmt::format("{:.0f} x.deg", angles.x));
    Write(_angleYLabel, fmt::format("{:.0f} y.deg", angles.y));
}

// Points the label and slider references of a clone at the cloned widgets. The camera and framing
// are cleared, and Update looks them up again.
void TestFovBehaviour::RemapClonedReferences(const CloneMap& map) {
    for (auto* label : {&_fovLabel, &_distanceLabel, &_angleLabel, &_angleYLabel, &_heightLabel})
        Platform::RemapReference(*label, map);
    for (auto* slider : {&_fovSlider, &_distanceSlider, &_angleSlider, &_angleYSlider, &_heightSlider})
        Platform::RemapReference(*slider, map);
    _camera = {};
    _transposer.reset();
    // Zeroed without removing any listener: a token copied from the source belongs to the source's
    // link, and a nonzero value would stop Listen from attaching the clone.
    for (int& token : _tokens) token = 0;
}

}  // namespace Ui::HudWindow
