// The cheats panel's controls, written in code: a cheat asks the panel drawer for buttons, toggles,
// cycling toggles, labels, groups and folders; each request becomes a button view made by the factory
// under the parent on top of the layout's stack, and every object made is recorded with the cheat that
// was building. Main thread only.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "debug/cheats/CheatButtonBehaviour.hpp"
#include "platform/core/Task.hpp"
#include "platform/ui/Layout.hpp"
#include "platform/ui/RectTransform.hpp"
#include "ui/framework/widgets/QuendleWorld.hpp"

namespace Tolvar::Cheats {

// A misuse of the builders or the layout: the message says which.
class CheatException : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

class NotImplementedException : public std::logic_error {
public:
    NotImplementedException() : std::logic_error("The method or operation is not implemented.") {}
};

class CheatPanelDrawer;

class ICheat {
public:
    virtual ~ICheat() = default;
    // The coroutine keeps using the drawer after each suspension, so the drawer has to outlive the
    // returned task. Cheats run strictly one after another, so a cheat may suspend in the middle
    // of a group without another cheat's controls landing in it.
    virtual Platform::Task<void> Create(CheatPanelDrawer& drawer) = 0;
};

// Hands out the view by reference: the new object belongs to the scene under the given parent, and
// the caller must not delete it. CheatButtonFactory throws std::logic_error while it has no
// template.
class ICheatButtonFactory {
public:
    virtual ~ICheatButtonFactory() = default;
    // A new button view whose object is a child of `layoutCurrent`.
    virtual CheatButtonBehaviour& Create(Platform::Transform& layoutCurrent) = 0;
};

class ICheatIcons {
public:
    virtual ~ICheatIcons() = default;
    // The sprite of that name; empty for none.
    virtual std::string Find(const std::string& name) = 0;
};

// The registered lookup: no name has an icon, so named icons show none.
class CheatIcons final : public ICheatIcons {
public:
    std::string Find(const std::string&) override { return {}; }
};

// What the layout remembers of one made object. The handle is weak, so the record does not keep
// the object alive, and Object.Get() has to be tested for null.
struct CheatElementData {
    Platform::Weak<Platform::GameObject> Object;
    bool Request = true;
    std::string Family;

    void Toggle();
    // "{name} (Request:True|False, Family:{family})"
    std::string ToString() const;
};

// Decides where the next control goes. The control builders and the drawer work on one shared
// instance, and CheatsPanelModel::Initialize adds the container only once, before the first cheat,
// without clearing the stack between cheats. Whatever parent a cheat leaves on top therefore
// receives the next cheat's controls, so a group that is begun needs its EndGroup.
class ALayoutBuilder {
public:
    static constexpr const char* DefaultGroup = "Cheats.Folder";
    virtual ~ALayoutBuilder() = default;

    // The parent of new elements; fails when the stack is empty.
    Platform::Transform& Current() const;
    // Written from outside before each cheat's Create runs, for example as Ui.Cheats.DamageCheat,
    // and read there again for the log line when a cheat fails. It has to change before the first
    // control is made, or that control would be credited to the previous cheat.
    std::string CurrentCheat;
    const std::map<int, CheatElementData>& Elements() const { return _elements; }
    // The record of an object, or nullptr.
    const CheatElementData* FindElement(const Platform::GameObject& object) const;
    // Counts stack entries without looking at the weak handles, so a parent destroyed in the
    // meantime still counts.
    int Depth() const { return static_cast<int>(_parents.size()); }

    void AddParent(Platform::Transform& parent);
    ALayoutBuilder& BeginGroup(const std::string& caption, const std::string& group, float height);
    // The bool sits between two strings, and a string literal converts silently to bool:
    // BeginGroup("A", "B", "C", 40) compiles and passes isVertical as true with group C.
    ALayoutBuilder& BeginGroup(const std::string& caption, bool isVertical, const std::string& group, float height);
    ALayoutBuilder& ContinueGroup(const std::string& caption, bool isVertical);
    ALayoutBuilder& SetActive(bool active);
    ALayoutBuilder& SetHorizontal();
    ALayoutBuilder& SetVertical();
    ALayoutBuilder& SetGrid(float size);
    ALayoutBuilder& SetGrid(float width, float height);
    ALayoutBuilder& SetGridAndSpacing(float size, float spacing);
    ALayoutBuilder& SetGridAndSpacing(float width, float height, float spacing);
    ALayoutBuilder& SetWidth(float width);
    ALayoutBuilder& SetHeight(float height);
    ALayoutBuilder& AddContentSizeFitter(Platform::Ui::ContentSizeFitter::FitMode horizontal,
                                         Platform::Ui::ContentSizeFitter::FitMode vertical);
    void EndGroup();
    void AddElement(Platform::GameObject& object, bool request, const std::string& family);
    void ToggleElement(Platform::GameObject& object);

private:
    Platform::Ui::RectTransform& CurrentRect() const;

    // Filled by a lambda run on the spot, because a default initialiser has no other place to call
    // reserve. Five is a starting capacity, not a limit: a sixth nested parent only costs a
    // reallocation.
    std::vector<Platform::Weak<Platform::Transform>> _parents = [] {
        std::vector<Platform::Weak<Platform::Transform>> parents;
        parents.reserve(5);
        return parents;
    }();
    // Holds one transform per name, so two live groups of the same name cannot both be found
    // through it. A handle turns null when its group is destroyed.
    std::map<std::string, Platform::Weak<Platform::Transform>> _groups;
    std::map<int, CheatElementData> _elements;
};

// The settings common to buttons and toggles, gathered before a view exists. One builder makes
// many controls in turn: setters fill the fields, Apply turns them into a view, and EndApply
// resets them for the next control. A chain therefore has to end in Apply before the next control
// is begun.
class AElementBuilder {
public:
    explicit AElementBuilder(std::shared_ptr<ICheatIcons> icons) : _icons(std::move(icons)) {}
    virtual ~AElementBuilder() = default;
    AElementBuilder(const AElementBuilder&) = delete;
    AElementBuilder& operator=(const AElementBuilder&) = delete;

    bool Started() const { return _started; }
    const std::optional<std::string>& Label() const { return _label; }
    const std::optional<std::string>& Counter() const { return _counter; }
    // Needed beside the colour because the initial white is also a colour a caller may choose, so
    // the value alone cannot tell whether one was set.
    bool ColorIsSet() const { return _colorIsSet; }
    Platform::Color Color() const { return _color; }
    const std::string& Icon() const { return _icon; }
    float FontSize() const { return _fontSize; }
    bool Large() const { return _large; }

    // The setters return the base type, which ends access to the derived builder's own methods.
    // Call those first, as in Button().Create(callback).SetLabel(text).Apply(); the last call
    // still reaches AButtonBuilder::Apply because Apply is virtual.
    AElementBuilder& SetLabel(std::string label);
    AElementBuilder& SetCounter(std::string counter);
    AElementBuilder& SetFontSize(float size);
    // A sprite by its own name (empty: none).
    AElementBuilder& SetIconSprite(std::string sprite);
    // The sprite the icon lookup has for the name.
    AElementBuilder& SetIcon(const std::string& iconName);
    AElementBuilder& SetColor(Platform::Color color);
    AElementBuilder& SetLargeIcon();

    virtual void Dispose() { _disposable.Dispose(); }
    virtual void Apply() {}

protected:
    // Steps 1 to 6 of applying: the view under the layout's current parent, named and captioned.
    CheatButtonBehaviour& BeginApply(ICheatButtonFactory& factory, ALayoutBuilder& layout);
    // Records the object and resets the per-element settings.
    void EndApply(CheatButtonBehaviour& view, ALayoutBuilder& layout);
    void Start();

    bool _started = false;
    std::optional<std::string> _label;
    std::optional<std::string> _counter;
    bool _colorIsSet = false;
    Platform::Color _color{1, 1, 1, 1};
    std::string _icon;
    float _fontSize = 0;
    bool _large = false;
    std::shared_ptr<ICheatIcons> _icons;
    Ecs::Quendle::CompositeDisposable _disposable;
};

// The on colour, then the off colour.
inline constexpr Platform::Color ToggleOnColor{1.0f, 0.92156863f, 0.015686275f, 1.0f};
inline constexpr Platform::Color ToggleOffColor{0.5f, 0.5f, 0.5f, 1.0f};

class AButtonBuilder : public AElementBuilder {
public:
    AButtonBuilder(std::shared_ptr<ICheatButtonFactory> factory, std::shared_ptr<ALayoutBuilder> layout,
                   std::shared_ptr<ICheatIcons> icons)
        : AElementBuilder(std::move(icons)), _factory(std::move(factory)), _layout(std::move(layout)) {}
    AButtonBuilder& Create(std::function<void()> callback);
    void Apply() override;

private:
    std::function<void()> _callback;
    std::shared_ptr<ICheatButtonFactory> _factory;
    std::shared_ptr<ALayoutBuilder> _layout;
};

class AToggleBuilder : public AElementBuilder {
public:
    AToggleBuilder(std::shared_ptr<ICheatButtonFactory> factory, std::shared_ptr<ALayoutBuilder> layout,
                   std::shared_ptr<ICheatIcons> icons)
        : AElementBuilder(std::move(icons)), _factory(std::move(factory)), _layout(std::move(layout)) {}
    AToggleBuilder& Create(std::function<void(bool)> callback);
    AToggleBuilder& SetLabels(std::vector<std::string> labels);
    AToggleBuilder& SetValue(bool value);
    void Apply() override;
    // Takes the labels and the state as arguments instead of reading _labels and _value: the
    // builder is reused, so by the time of a later click those fields may already hold another
    // toggle's settings.
    void SetView(CheatButtonBehaviour& button, const std::vector<std::string>& labels, bool state) const;

private:
    std::function<void(bool)> _callback;
    std::vector<std::string> _labels;
    bool _value = false;
    std::shared_ptr<ICheatButtonFactory> _factory;
    std::shared_ptr<ALayoutBuilder> _layout;
    // On comes first, so a bool is not the index: _colors[true] would be the off colour.
    Platform::Color _colors[2] = {ToggleOnColor, ToggleOffColor};
};

class AToggleEnumBuilder : public AElementBuilder {
public:
    AToggleEnumBuilder(std::shared_ptr<ICheatButtonFactory> factory, std::shared_ptr<ALayoutBuilder> layout,
                       std::shared_ptr<ICheatIcons> icons)
        : AElementBuilder(std::move(icons)), _factory(std::move(factory)), _layout(std::move(layout)) {}
    AToggleEnumBuilder& Create(std::function<void(int)> callback, int from, int max);
    AToggleEnumBuilder& SetLabels(std::vector<std::string> labels);
    AToggleEnumBuilder& SetValue(bool value);
    void Apply() override;
    void SetView(CheatButtonBehaviour& button, const std::vector<std::string>& labels, int value) const;

private:
    std::function<void(int)> _callback;
    std::vector<std::string> _labels;
    bool _value = false;
    std::shared_ptr<ICheatButtonFactory> _factory;
    std::shared_ptr<ALayoutBuilder> _layout;
    Platform::Color _colors[2] = {ToggleOnColor, ToggleOffColor};
    int _from = 0;
    int _max = 0;
};

class CheatLayoutBuilder final : public ALayoutBuilder {};

class CheatButtonBuilder final : public AButtonBuilder {
public:
    using AButtonBuilder::AButtonBuilder;
};
class CheatToggleBuilder final : public AToggleBuilder {
public:
    using AToggleBuilder::AToggleBuilder;
};
class CheatToggleEnumBuilder final : public AToggleEnumBuilder {
public:
    using AToggleEnumBuilder::AToggleEnumBuilder;
};

// What a cheat calls to build its controls.
class APanelDrawer {
public:
    using Action = std::function<void()>;
    using BoolAction = std::function<void(bool)>;
    using IntAction = std::function<void(int)>;
    using Texts = std::vector<std::string>;

    // The argument order differs from the member order, where the enum toggle precedes the layout.
    // The pointer types are unrelated, so swapped arguments do not compile.
    APanelDrawer(std::shared_ptr<AButtonBuilder> button, std::shared_ptr<AToggleBuilder> toggle,
                 std::shared_ptr<ALayoutBuilder> layout, std::shared_ptr<AToggleEnumBuilder> toggleEnum);
    virtual ~APanelDrawer() = default;

    AButtonBuilder& Button() const { return *_button; }
    AToggleBuilder& Toggle() const { return *_toggle; }
    ALayoutBuilder& Layout() const { return *_layout; }

    void AddButton(const std::string& value, Action callback);
    // Has a name of its own because a sprite and a caption are both strings: as an overload it
    // would have the same signature as AddButton(value, callback).
    void AddButtonSprite(const std::string& sprite, Action callback);
    void AddButton(const std::string& value, Action callback, float fontSize);
    void AddButton(const std::string& value, Platform::Color color, Action callback);
    void AddButton(const std::string& value, Platform::Color color, const std::string& iconName, Action callback);
    void AddButton(const std::string& value, const std::string& iconName, Action callback);
    void AddButton(const std::string& value, const std::string& iconName, const std::string& counter, Action callback);
    void AddLabel(const std::string& value);
    void AddIcon(const std::string& iconName, Action callback);
    void AddIconSprite(const std::string& sprite, Action callback);
    AButtonBuilder& BuildButton(Action callback);
    void AddToggle(Texts labels, BoolAction callback);
    void AddToggle(Texts labels, BoolAction callback, bool value);
    // The size is an int here, while AddButton and SetFontSize take a float: 14.5f passed to this
    // call arrives as 14.
    void AddToggle(Texts labels, int fontSize, BoolAction callback);
    void AddToggle(Texts labels, int fontSize, Platform::Color color, BoolAction callback);
    void AddToggle(Texts labels, const std::string& iconName, BoolAction callback);
    void AddToggle(Texts labels, const std::string& iconName, const std::string& counter, BoolAction callback);
    AToggleBuilder& AddToggle(BoolAction callback);
    void AddEnumToggle(Texts labels, IntAction callback, int from, int max);
    void AddEnumToggle(Texts labels, IntAction callback, int from, int max, int fontSize);

    ALayoutBuilder& BeginHorizontalGroup(const std::string& caption);
    ALayoutBuilder& BeginVerticalGroup(const std::string& caption);
    ALayoutBuilder& ContinueHorizontalGroup(const std::string& caption);
    ALayoutBuilder& ContinueVerticalGroup(const std::string& caption);
    void EndGroup();
    void EndFolder();
    void BeginFolder(const std::string& name, const std::string& iconName, bool isActive);
    void BeginFolder(const std::string& name, Platform::Color color, const std::string& iconName, bool isActive);
    void BeginFolderNoLayout(const std::string& name, const std::string& iconName, bool isActive);
    void SetFolder(const std::string& name, bool isActive);
    void ToggleFolder(const std::string& name);

    // Rows of a group: each active child counts one, and an active child with a vertical layout its own
    // rows too, down to depth 3.
    static void CountButtons(Platform::Ui::RectTransform& rect, int& rows, int depth);

private:
    void OpenFolderGroup(const std::string& name, bool isActive);
    void BubbleUpSizeChanges(Platform::Ui::RectTransform& rect, int depth);
    bool IsFolderGroup(const Platform::Transform* transform) const;

    // Belongs to the drawer and not to a cheat, so folder names are one namespace across the
    // panel: two cheats using the same name address the same entry. The handles are weak and can
    // turn null before the drawer goes.
    std::map<std::string, Platform::Weak<Platform::Transform>> _folders;
    std::shared_ptr<AButtonBuilder> _button;
    std::shared_ptr<AToggleBuilder> _toggle;
    std::shared_ptr<AToggleEnumBuilder> _toggleEnum;
    std::shared_ptr<ALayoutBuilder> _layout;
};

class CheatPanelDrawer final : public APanelDrawer {
public:
    // Asks for the concrete builders and passes them on as their abstract bases. The builders must
    // have been made with this same layout, or a group opened through the drawer would not be the
    // parent of their controls.
    CheatPanelDrawer(std::shared_ptr<CheatButtonBuilder> button, std::shared_ptr<CheatToggleBuilder> toggle,
                     std::shared_ptr<CheatLayoutBuilder> layout, std::shared_ptr<CheatToggleEnumBuilder> toggleEnum)
        : APanelDrawer(std::move(button), std::move(toggle), std::move(layout), std::move(toggleEnum)) {}
};

}  // namespace Tolvar::Cheats
