/*
 * Connects editor widgets to integer properties and callbacks in both directions. A click or edit
 * writes the property, whose notification then redraws the widget, so the property holds the truth
 * and the widgets follow it. List rows are cloned once and then reused, which is why activation
 * has to reset them. In the preview camera, drags add to a shared delta that Update shrinks and
 * applies to the orbit's height or distance, while the orbit reads the horizontal part through
 * GetAxisValue.
 */
#include "voxels/tools/EditorControls.hpp"

#include <algorithm>
#include <charconv>

#include "platform/core/Errors.hpp"
#include "platform/core/Input.hpp"
#include "platform/core/Mathf.hpp"
#include "platform/render/SoftwareRenderer.hpp"
#include "platform/scene/Clone.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Graphics.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/Widgets.hpp"

namespace Voxels::DatabaseEditor {

namespace {
// A whole decimal number, or nothing for any other text.
std::optional<int32_t> ParseInt(const std::string& text) {
    int32_t value = 0;
    const char* end = text.data() + text.size();
    const auto [at, error] = std::from_chars(text.data(), end, value);
    // Text such as "12a" stops before the end and a number too large for 32 bits sets the error,
    // so both give nothing. Callers then leave the property as it was, which lets a user pass
    // through half-typed text like "-".
    if (error != std::errc() || at != end || text.empty()) return std::nullopt;
    return value;
}
}  // namespace

// ---------------------------------------------------------------- list rows

std::string RowText(const Block& block) { return block.Id; }
// A null mesh gives a blank row instead of failing.
std::string RowText(const std::shared_ptr<IMeshVoxelPrefab>& mesh) { return mesh ? mesh->Name() : std::string(); }

void ListElementBehaviour::Subscribe(std::function<void(int32_t)> action) {
    // Index is read at click time because a pooled row is renumbered whenever the list is
    // refilled; a number captured here would go stale. Each call adds one more listener, so a row
    // is subscribed once, when it is cloned.
    if (Platform::Ui::Button* button = _button.Get())
        button->onClick.AddListener([this, action = std::move(action)] { action(Index); });
}

void ListElementBehaviour::Activate() {
    GetGameObject().SetActive(true);
    // The pool hands rows back last in, first out, so a refill after rows 0, 1, 2 starts with old
    // row 2. Moving each activated row to the end makes the sibling order follow the list order
    // again.
    GetTransform().SetAsLastSibling();
    // A reused row may still carry the highlight of its earlier use.
    Deselect();
}

void ListElementBehaviour::Deactivate() { GetGameObject().SetActive(false); }

void ListElementBehaviour::Select() {
    _selected = true;
    if (Platform::Ui::Image* background = _background.Get()) background->SetColor(_color.Evaluate(1.0f));
}

void ListElementBehaviour::Deselect() {
    _selected = false;
    if (Platform::Ui::Image* background = _background.Get()) background->SetColor(_color.Evaluate(0.0f));
}

std::string ListElementBehaviour::Label() const {
    const Platform::Ui::Label* label = _label.Get();
    return label != nullptr ? label->GetText() : std::string();
}

void ListElementBehaviour::SetLabel(const std::string& text) {
    if (Platform::Ui::Label* label = _label.Get()) label->SetText(text);
}

// Points the copy at its own widgets; without this, a clone's label and colour changes would land
// on the template. A new widget reference in the class needs a line here too.
void ListElementBehaviour::RemapClonedReferences(const CloneMap& map) {
    Platform::RemapReference(_button, map);
    Platform::RemapReference(_label, map);
    Platform::RemapReference(_background, map);
}

ListElementBehaviour& CloneRow(ListElementBehaviour& prefab) {
    Platform::Transform* parent = prefab.GetTransform().GetParent();
    Platform::GameObject& copy = Platform::Instantiate(prefab.GetGameObject(), parent);
    auto* row = copy.GetComponent<ListElementBehaviour>();
    if (row == nullptr) throw VoxelError("The row template has no list element");
    return *row;
}

// ---------------------------------------------------------------- button group

void ButtonGroupBehaviour::Subscribe(MutableProperty<int32_t>& property) {
    for (std::size_t i = 0; i < _buttons.size(); ++i) {
        Platform::Ui::Button* button = _buttons[i].Get();
        if (button == nullptr) continue;
        // A button with no matching entry in _values counts as 0.
        const int32_t value = i < _values.size() ? _values[i] : 0;
        const bool toggle = _toggle;
        // The property is captured by reference and must outlive the button's clicks. In toggle
        // mode the click flips the button's bits: with value 4, a property of 5 becomes 1, and the
        // next click makes it 5 again.
        button->onClick.AddListener(
            [&property, value, toggle] { property.SetValue(toggle ? (property.Value() ^ value) : value); });
    }
    // Passing false means nothing is painted until the property next fires. The listener holds a
    // bare pointer to this object and Unsubscribe throws, so the object must outlive the
    // property's notifications.
    property.Subscribe(Listener<int32_t>::Bind<&ButtonGroupBehaviour::Redraw>(this), false);
}

void ButtonGroupBehaviour::Unsubscribe(MutableProperty<int32_t>&) { throw NotImplementedError(); }

void ButtonGroupBehaviour::Redraw(const int32_t& value) {
    auto paint = [](Platform::Ui::Button* button, Platform::Color color) {
        if (button == nullptr) return;
        if (Platform::Ui::Graphic* graphic = button->targetGraphic.Get()) graphic->SetColor(color);
    };
    if (_toggle) {
        for (std::size_t i = 0; i < _buttons.size(); ++i) {
            const int32_t bits = i < _values.size() ? _values[i] : 0;
            // A button for several bits lights up only when all of them are set: bits 6 stay
            // unselected at value 4 and are selected at 7.
            paint(_buttons[i].Get(), (bits & value) == bits ? _selected : _unselected);
        }
        return;
    }
    // Radio mode takes the value as a position in _buttons, so the highlight matches the pressed
    // button when _values[i] equals i. A value outside the positions, such as -1, leaves every
    // button unselected.
    for (auto& button : _buttons) paint(button.Get(), _unselected);
    if (value >= 0 && static_cast<std::size_t>(value) < _buttons.size())
        paint(_buttons[static_cast<std::size_t>(value)].Get(), _selected);
}

// ---------------------------------------------------------------- integer field

void IntInputBehaviour::Subscribe(MutableProperty<int32_t>& property) {
    _property = &property;
    Platform::Ui::InputField* input = _input.Get();
    if (input == nullptr) return;
    auto assign = [&property](const std::string& text) {
        if (const auto value = ParseInt(text)) property.SetValue(*value);
    };
    input->onValueChanged.AddListener(assign);
    input->onSubmit.AddListener(assign);
    input->onEndEdit.AddListener(assign);
    if (Platform::Ui::Button* minus = _minus.Get())
        minus->onClick.AddListener([this] {
            // The buttons change only the text; the new number reaches the property through the
            // text listeners added above. Text that is not a number makes the click do nothing.
            Platform::Ui::InputField* field = _input.Get();
            if (field == nullptr) return;
            if (const auto value = ParseInt(field->GetText()))
                field->SetText(std::to_string(std::max(*value - 1, _minimum)));
        });
    if (Platform::Ui::Button* plus = _plus.Get())
        plus->onClick.AddListener([this] {
            Platform::Ui::InputField* field = _input.Get();
            if (field == nullptr) return;
            if (const auto value = ParseInt(field->GetText()))
                field->SetText(std::to_string(std::min(*value + 1, _maxiumum)));
        });
    property.Subscribe(Listener<int32_t>::Bind<&IntInputBehaviour::OnPropertyChanged>(this), false);
}

void IntInputBehaviour::Unsubscribe(MutableProperty<int32_t>&) { throw NotImplementedError(); }

// An in-range value is written quietly, since notifying would assign it to the property again and
// loop. An out-of-range value is written with notification so that the property is corrected as
// well: with limits 0 and 100, 150 puts "100" in the field, the text listener stores 100, and that
// nested call ends in the quiet branch.
void IntInputBehaviour::OnPropertyChanged(const int32_t& value) {
    Platform::Ui::InputField* field = _input.Get();
    if (field == nullptr) return;
    const int32_t clamped = value < _minimum ? _minimum : (value > _maxiumum ? _maxiumum : value);
    if (clamped == value)
        field->SetTextWithoutNotify(std::to_string(value));
    else
        field->SetText(std::to_string(clamped));
}

// ---------------------------------------------------------------- texture picker

void TexturePickerBehaviour::Start() {
    Platform::Ui::RectTransform* target = _target.Get();
    auto* image = target != nullptr ? target->GetComponent<Platform::Ui::RawImage>() : nullptr;
    if (image != nullptr && !image->texture) image->texture = Platform::Render::MaterialTextures::GetShared(0);
}

void TexturePickerBehaviour::Subscribe(Callback callback) {
    // A later call replaces the callback but also adds another click listener, so subscribe once.
    _callback = std::move(callback);
    if (Platform::Ui::Button* button = _button.Get()) button->onClick.AddListener([this] { OnClick(); });
}

void TexturePickerBehaviour::OnClick() {
    Platform::Ui::RectTransform* target = _target.Get();
    if (!_callback) return;
    if (target == nullptr) {
        _callback(std::nullopt);
        return;
    }
    const Platform::Vector2 p = target->ScreenPointToLocalPoint(Platform::InputState::Current().MousePosition());
    const Platform::Rect r = target->GetRect();
    // The low edges belong to the rectangle and the high edges do not. With x = -128, width 256
    // and multiplier 2, a local x of -28 is reported as 200. A click outside reports nothing, and
    // the callback still runs.
    if (r.x <= p.x && p.x < r.x + r.width && r.y <= p.y && p.y < r.y + r.height)
        _callback(Platform::Vector2{(p.x - r.x) * _multiplier, (p.y - r.y) * _multiplier});
    else
        _callback(std::nullopt);
}

// ---------------------------------------------------------------- preview camera

Platform::Vector2 CameraTouchControlBehaviour::ConvertPositionToLocal(Platform::Vector2 position) const {
    const Platform::Ui::RectTransform* area = _touchTransform.Get();
    if (area == nullptr) return position;
    const Platform::Vector3 local = area->GetTransform().InverseTransformPoint({position.x, position.y, 0.0f});
    return {local.x, local.y};
}

void CameraTouchControlBehaviour::OnPointerDown(const Platform::Ui::PointerEventData& event) {
    // Gives the first drag its starting point; otherwise its delta would be measured from an older
    // position.
    _previousTouchPosition = ConvertPositionToLocal(event.position);
    if (_callback) _callback({0.0f, 0.0f}, true);
}

void CameraTouchControlBehaviour::OnDrag(const Platform::Ui::PointerEventData& event) {
    const Platform::Vector2 q = ConvertPositionToLocal(event.position);
    // Previous minus current, so a drag from x 10 to x 14 gives -4.
    const Platform::Vector2 delta = _previousTouchPosition - q;
    _previousTouchPosition = q;
    if (_callback) _callback(delta, true);
}

void CameraTouchControlBehaviour::OnPointerUp(const Platform::Ui::PointerEventData&) {
    if (_callback) _callback({0.0f, 0.0f}, false);
    _previousTouchPosition = {0.0f, 0.0f};
}

void CameraControlBehaviour::Start() {
    if (CameraTouchControlBehaviour* touch = _touch.Get())
        touch->Subscribe([this](Platform::Vector2 delta, bool pressed) { OnTouch(delta, pressed); });
    if (Platform::Render::VirtualCamera* camera = _camera.Get())
        if (auto* orbit = camera->GetComponent<Platform::Render::OrbitalFollow>())
            orbit->inputProvider = Platform::Weak<Platform::Component>::From(this);
}

void CameraControlBehaviour::OnTouch(Platform::Vector2 delta, bool) {
    // Adds up, so several drags between two updates all count. Releasing does not clear the delta;
    // the camera glides on until Update has worn it down.
    _delta = _delta + delta * (_multiplier + _additionalMultiplier);
}

void CameraControlBehaviour::DoSpeedControl(bool pressed, float direction) {
    if (pressed) _additionalMultiplier += direction * 0.25f;
}

float CameraControlBehaviour::GetAxisValue(int axis) {
    // Only the horizontal axis is served here, because Update applies the vertical part itself.
    if (axis == 0) return _delta.x;
    throw Platform::IndexOutOfRangeException("Index was outside the bounds of the array.");
}

void CameraControlBehaviour::Update() {
    // The decay is per call, not per second, and comes before the delta is used: at 0.9, a delta
    // of 100 acts as 90.
    _delta = _delta * _deccelerate;
    Platform::Render::VirtualCamera* camera = _camera.Get();
    auto* orbit = camera != nullptr ? camera->GetComponent<Platform::Render::OrbitalFollow>() : nullptr;
    if (orbit == nullptr) throw VoxelError("Object reference not set to an instance of an object: the orbital follow");
    const Platform::Vector3 offset = orbit->followOffset;
    const float e = _delta.y * _verticalSensitivity;
    float targetY = offset.y, targetZ = offset.z;
    if (Platform::InputState::Current().GetKey(Platform::KeyCode::LeftShift))
        targetZ = Platform::Mathf::Clamp(offset.z - e, -5.0f, -1.0f);
    else
        targetY = Platform::Mathf::Clamp(offset.y + e, 0.1f, 5.0f);
    // Covers nine tenths of the way to the target each update. With a decayed delta of 90 and
    // sensitivity 0.01, height 2 gets target 2.9 and moves to 2.81.
    orbit->followOffset = {offset.x, offset.y + (targetY - offset.y) * 0.9f, offset.z + (targetZ - offset.z) * 0.9f};
}

}  // namespace Voxels::DatabaseEditor
