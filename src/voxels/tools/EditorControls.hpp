// The small pieces with which the block database editor binds its canvas to its state: its own
// observable value (`MutableProperty<T>`, which behaves like the window framework's so that the voxel
// code needs nothing of it), a pooled list view with its rows, a button group (a radio choice or bit
// toggles), an integer field with minus and plus buttons, a click-to-pick texture atlas, and the
// preview camera's drag and orbit controls.
//
// Listener discipline of the property: listeners run in subscription order; a callback (the same
// function on the same target) may be subscribed once, and unsubscribing one that is not fails; a
// listener's error stops the notification of those after it; a listener must not subscribe,
// unsubscribe or dispose on the property notifying it (the notification then fails as soon as that
// listener returns). Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

#include "platform/core/Color.hpp"
#include "platform/core/Vector2.hpp"
#include "platform/render/CameraRig.hpp"
#include "platform/scene/Component.hpp"
#include "platform/scene/Object.hpp"
#include "platform/tween/Gradient.hpp"
#include "platform/ui/PointerEvents.hpp"
#include "voxels/Block.hpp"
#include "voxels/VoxelErrors.hpp"

namespace Platform::Ui {
class Button;
class Label;
class Image;
class InputField;
class RectTransform;
}  // namespace Platform::Ui

namespace Voxels::DatabaseEditor {

// A broken listener discipline, with the property's and the callback's text forms.
class ListenerError : public VoxelError {
public:
    using VoxelError::VoxelError;
};

// The operation is not offered (a button group cannot be unsubscribed).
class NotImplementedError : public std::logic_error {
public:
    NotImplementedError() : std::logic_error("The method or operation is not implemented.") {}
};

// A comparable callback: the same function on the same target compares equal however often it is
// bound. It does not own its target; whoever subscribes it unsubscribes it before the target goes.
template <class T>
class Listener {
public:
    Listener() = default;
    template <auto Method, class Owner>
    static Listener Bind(Owner* target) {
        return Listener(target, &CallMember<Method, Owner>, &typeid(Owner));
    }
    // A function object the caller keeps alive (a lambda held in a member).
    template <class F>
    static Listener Of(F& functor) {
        return Listener(&functor, &CallFunctor<F>, &typeid(F));
    }
    void operator()(const T& value) const { _call(_target, value); }
    explicit operator bool() const { return _call != nullptr; }
    bool operator==(const Listener& other) const { return _target == other._target && _call == other._call; }
    std::string ToString() const { return _type != nullptr ? _type->name() : "null"; }

private:
    using Thunk = void (*)(void*, const T&);
    Listener(const void* target, Thunk call, const std::type_info* type)
        : _target(const_cast<void*>(target)), _call(call), _type(type) {}
    template <auto Method, class Owner>
    static void CallMember(void* target, const T& value) {
        (static_cast<Owner*>(target)->*Method)(value);
    }
    template <class F>
    static void CallFunctor(void* target, const T& value) {
        (*static_cast<F*>(target))(value);
    }
    void* _target = nullptr;
    Thunk _call = nullptr;
    const std::type_info* _type = nullptr;
};

template <class T>
class IMutableProperty {
public:
    virtual ~IMutableProperty() = default;
    virtual const T& Value() const = 0;
    virtual void SetValue(T value) = 0;
    virtual void Subscribe(Listener<T> onChange, bool andCall) = 0;
    virtual void Unsubscribe(Listener<T> onChange) = 0;
    virtual void Fire() = 0;
};

template <class T>
class MutableProperty : public IMutableProperty<T> {
public:
    MutableProperty() { _listeners.reserve(2); }
    explicit MutableProperty(T value) : _value(std::move(value)) { _listeners.reserve(2); }
    virtual ~MutableProperty() = default;

    const T& Value() const override { return _value; }
    // The stored value, changed in place (a list) before a Fire.
    T& Mutable() { return _value; }
    // Stores and fires, also when the value is unchanged.
    void SetValue(T value) override {
        _value = std::move(value);
        Fire();
    }
    // Each listener gets the value as it is when its turn comes.
    void Fire() override {
        const std::uint64_t version = _version;
        for (std::size_t i = 0; i < _listeners.size(); ++i) {
            const Listener<T> listener = _listeners[i];
            const T current = _value;
            listener(current);
            if (_version != version)
                throw std::logic_error("Collection was modified; enumeration operation may not execute.");
        }
    }
    // With `andCall` the current value is assigned again, which notifies every listener.
    void Subscribe(Listener<T> onChange, bool andCall) override {
        for (const auto& l : _listeners)
            if (l == onChange) throw ListenerError("Already subscribed! " + ToString() + " -> " + onChange.ToString());
        _listeners.push_back(onChange);
        ++_version;
        if (andCall) SetValue(T(_value));
    }
    void Unsubscribe(Listener<T> onChange) override {
        for (auto it = _listeners.begin(); it != _listeners.end(); ++it)
            if (*it == onChange) {
                _listeners.erase(it);
                ++_version;
                return;
            }
        throw ListenerError("Not subscribed! " + ToString() + " -> " + onChange.ToString());
    }
    // Drops the listeners and resets the value without notifying.
    virtual void Dispose() {
        _listeners.clear();
        ++_version;
        _value = T();
    }
    std::size_t ListenerCount() const { return _listeners.size(); }
    std::string ToString() const { return std::string("MutableProperty<") + typeid(T).name() + ">"; }

private:
    std::vector<Listener<T>> _listeners;
    std::uint64_t _version = 0;
    T _value{};
};

// ---------------------------------------------------------------- list rows

class ListElementBehaviour : public Platform::Behaviour {
public:
    std::string TypeName() const override { return "DatabaseEditor.ListElementBehaviour"; }

    Platform::Weak<Platform::Ui::Button> _button;
    Platform::Weak<Platform::Ui::Label> _label;
    Platform::Weak<Platform::Ui::Image> _background;
    Platform::Tweening::Gradient _color;
    int32_t Index = 0;

    // The row's click calls `action` with its Index at that moment.
    void Subscribe(std::function<void(int32_t)> action);
    void Activate();
    void OnCreate() { Activate(); }
    void Deactivate();
    void Select();
    void Deselect();
    bool IsSelected() const { return _selected; }
    std::string Label() const;
    void SetLabel(const std::string& text);
    void RemapClonedReferences(const CloneMap& map) override;

private:
    bool _selected = false;
};

std::string RowText(const Block& block);
std::string RowText(const std::shared_ptr<IMeshVoxelPrefab>& mesh);

// A list view of values of T over pooled rows cloned from a template row.
template <class T>
class ListControl {
public:
    void Subscribe(ListElementBehaviour& prefab, MutableProperty<std::vector<T>>& list,
                   MutableProperty<int32_t>& selection) {
        _prefab = Platform::Weak<ListElementBehaviour>::From(&prefab);
        _list = &list;
        _selection = &selection;
        selection.Subscribe(Listener<int32_t>::template Bind<&ListControl::OnSelected>(this), false);
        list.Subscribe(Listener<std::vector<T>>::template Bind<&ListControl::OnListChanged>(this), false);
    }
    void OnListChanged(const std::vector<T>& values) {
        ClearList();
        for (std::size_t i = 0; i < values.size(); ++i) {
            ListElementBehaviour& row = GetListItem();
            row.Activate();
            row.SetLabel(RowText(values[i]));
            row.Index = static_cast<int32_t>(i);
            if (static_cast<int32_t>(i) == _selection->Value()) row.Select();
            _listItems.push_back(Platform::Weak<ListElementBehaviour>::From(&row));
        }
    }
    void OnSelected(const int32_t& index) {
        const std::size_t count = _list->Value().size();
        for (std::size_t p = 0; p < count && p < _listItems.size(); ++p)
            if (ListElementBehaviour* row = _listItems[p].Get()) {
                if (static_cast<int32_t>(p) == index)
                    row->Select();
                else
                    row->Deselect();
            }
    }
    void ClearList() {
        for (auto& row : _listItems) {
            if (ListElementBehaviour* r = row.Get()) r->Deactivate();
            _listItemPool.push_back(row);
        }
        _listItems.clear();
    }

    const std::vector<Platform::Weak<ListElementBehaviour>>& Items() const { return _listItems; }
    const std::vector<Platform::Weak<ListElementBehaviour>>& Pool() const { return _listItemPool; }
    int Clones() const { return _clones; }

private:
    ListElementBehaviour& GetListItem();

    std::vector<Platform::Weak<ListElementBehaviour>> _listItems;
    std::vector<Platform::Weak<ListElementBehaviour>> _listItemPool;
    MutableProperty<std::vector<T>>* _list = nullptr;
    MutableProperty<int32_t>* _selection = nullptr;
    Platform::Weak<ListElementBehaviour> _prefab;
    int _clones = 0;
};

// A fresh row cloned from the template under the template's parent.
ListElementBehaviour& CloneRow(ListElementBehaviour& prefab);

template <class T>
ListElementBehaviour& ListControl<T>::GetListItem() {
    while (!_listItemPool.empty()) {
        Platform::Weak<ListElementBehaviour> row = _listItemPool.back();
        _listItemPool.pop_back();
        if (ListElementBehaviour* r = row.Get()) {
            r->Activate();
            return *r;
        }
    }
    ListElementBehaviour& row = CloneRow(_prefab.Require());
    ++_clones;
    MutableProperty<int32_t>* selection = _selection;
    row.Subscribe([selection](int32_t index) { selection->SetValue(index); });
    row.OnCreate();
    return row;
}

// ---------------------------------------------------------------- buttons, fields, picker

class ButtonGroupBehaviour : public Platform::Behaviour {
public:
    std::string TypeName() const override { return "DatabaseEditor.ButtonGroupBehaviour"; }

    Platform::Color _unselected{0.25f, 0.25f, 0.25f, 1.0f};
    Platform::Color _selected{0.95f, 0.7f, 0.2f, 1.0f};
    std::vector<int32_t> _values;
    std::vector<Platform::Weak<Platform::Ui::Button>> _buttons;
    bool _toggle = false;

    void Subscribe(MutableProperty<int32_t>& property);
    [[noreturn]] void Unsubscribe(MutableProperty<int32_t>& property);
    void Redraw(const int32_t& value);
};

class IntInputBehaviour : public Platform::Behaviour {
public:
    std::string TypeName() const override { return "DatabaseEditor.IntInputBehaviour"; }

    int32_t _minimum = 0;
    int32_t _maxiumum = 100;
    Platform::Weak<Platform::Ui::Button> _minus;
    Platform::Weak<Platform::Ui::Button> _plus;
    Platform::Weak<Platform::Ui::InputField> _input;

    void Subscribe(MutableProperty<int32_t>& property);
    [[noreturn]] void Unsubscribe(MutableProperty<int32_t>& property);
    void OnPropertyChanged(const int32_t& value);

private:
    MutableProperty<int32_t>* _property = nullptr;
};

class TexturePickerBehaviour : public Platform::Behaviour {
public:
    using Callback = std::function<void(std::optional<Platform::Vector2>)>;
    std::string TypeName() const override { return "DatabaseEditor.TexturePickerBehaviour"; }

    Platform::Weak<Platform::Ui::RectTransform> _target;
    Platform::Weak<Platform::Ui::Button> _button;
    float _multiplier = 1.0f;

    // The atlas on the target's raw image, when it shows nothing yet.
    void Start() override;
    void Subscribe(Callback callback);
    // The pointer's position (the mouse's, where the click landed) in the atlas rectangle.
    void OnClick();

private:
    Callback _callback;
};

// ---------------------------------------------------------------- the preview camera

class CameraTouchControlBehaviour : public Platform::Behaviour,
                                    public Platform::Ui::IPointerDownHandler,
                                    public Platform::Ui::IDragHandler,
                                    public Platform::Ui::IPointerUpHandler {
public:
    using Callback = std::function<void(Platform::Vector2 delta, bool pressed)>;
    std::string TypeName() const override { return "DatabaseEditor.CameraTouchControlBehaviour"; }

    Platform::Weak<Platform::Ui::RectTransform> _touchTransform;

    void Subscribe(Callback callback) { _callback = std::move(callback); }
    Platform::Vector2 ConvertPositionToLocal(Platform::Vector2 position) const;
    void OnPointerDown(const Platform::Ui::PointerEventData& event) override;
    void OnDrag(const Platform::Ui::PointerEventData& event) override;
    void OnPointerUp(const Platform::Ui::PointerEventData& event) override;

private:
    Platform::Vector2 _previousTouchPosition;
    Callback _callback;
};

class CameraControlBehaviour : public Platform::Behaviour, public Platform::Render::IAxisInputProvider {
public:
    std::string TypeName() const override { return "DatabaseEditor.CameraControlBehaviour"; }

    Platform::Weak<CameraTouchControlBehaviour> _touch;
    // The virtual camera whose orbit body this drives.
    Platform::Weak<Platform::Render::VirtualCamera> _camera;
    float _multiplier = 1.0f;
    float _deccelerate = 0.9f;
    float _verticalSensitivity = 0.01f;
    float _additionalMultiplier = 0.0f;

    void Start() override;
    void Update() override;
    void OnTouch(Platform::Vector2 delta, bool pressed);
    void DoSpeedControl(bool pressed, float direction);
    float GetAxisValue(int axis) override;
    Platform::Vector2 Delta() const { return _delta; }

private:
    Platform::Vector2 _delta;
};

}  // namespace Voxels::DatabaseEditor
