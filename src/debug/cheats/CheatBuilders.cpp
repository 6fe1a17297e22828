/*
 * Builds the cheats panel from code: groups, folders, buttons and toggles. APanelDrawer is the
 * front end; it configures one of three reusable element builders, whose Apply creates a view
 * under the layout's current parent and then resets the shared settings. ALayoutBuilder keeps that
 * parent as the top of a stack, so groups must be opened and closed in pairs, and it records each
 * element's wanted visibility by instance id. Folders join the two: a button toggles a recorded
 * group, after which the heights of the group and of the folders around it are worked out again.
 */
#include "debug/cheats/CheatBuilders.hpp"

#include "platform/core/Errors.hpp"
#include "platform/scene/SceneManager.hpp"

namespace Tolvar::Cheats {

using Platform::Color;
using Platform::GameObject;
using Platform::Transform;
using Platform::Weak;
using Platform::Ui::RectTransform;
using Platform::Ui::VerticalLayoutGroup;

namespace {
// Used when a group is opened with a height of zero or less; callers pass -1 to ask for it.
constexpr float DefaultGroupHeight = 83.0f;
// Height given to a folder for each visible row inside it: three rows make 3 * 64 = 192.
constexpr float RowHeight = 64.0f;
constexpr float FolderPadding = 20.0f;
// Deepest level still processed, counted from 0, so the recursions below cover four levels.
constexpr int MaxDepth = 3;

// Neither helper returns, so callers can use their iterator right after the check without a return
// of their own.
[[noreturn]] void DuplicateKey(const std::string& key) {
    throw std::invalid_argument("An item with the same key has already been added. Key: " + key);
}
[[noreturn]] void MissingKey(const std::string& key) {
    throw Platform::KeyNotFoundException("The given key '" + key + "' was not present in the dictionary.");
}
}  // namespace

// ---------------------------------------------------------------- element records

void CheatElementData::Toggle() {
    // The recorded wish is flipped, not the object's present state, and is then applied. The
    // record changes even when the object is already gone.
    Request = !Request;
    if (GameObject* object = Object.Get()) object->SetActive(Request);
}

// Gives, for example, "Speed (Request:True, Family:Main)"; a destroyed object leaves the name
// blank.
std::string CheatElementData::ToString() const {
    const GameObject* object = Object.Get();
    return (object ? object->GetName() : std::string()) + " (Request:" + (Request ? "True" : "False") +
           ", Family:" + Family + ")";
}

// ---------------------------------------------------------------- layout

Transform& ALayoutBuilder::Current() const {
    // An empty stack means that AddParent has not yet supplied a root to build under.
    if (_parents.empty()) throw CheatException("Stack empty.");
    return _parents.back().Require();
}

RectTransform& ALayoutBuilder::CurrentRect() const {
    auto* rect = Current().GetGameObject().GetComponent<RectTransform>();
    if (rect == nullptr) throw Platform::InvalidCastException("The current parent has no RectTransform.");
    return *rect;
}

// The result points into the layout's own record, or is null for an object that was never added.
const CheatElementData* ALayoutBuilder::FindElement(const GameObject& object) const {
    auto it = _elements.find(object.GetInstanceId());
    return it == _elements.end() ? nullptr : &it->second;
}

// Supplies the root before the first group is opened. Parents are held weakly, so the stack does
// not keep scene objects alive.
void ALayoutBuilder::AddParent(Transform& parent) { _parents.push_back(Weak<Transform>::From(&parent)); }

// Creates a child of the current parent and makes it the new current parent, so what follows lands
// inside it until EndGroup.
ALayoutBuilder& ALayoutBuilder::BeginGroup(const std::string& caption, const std::string& group, float height) {
    Transform& parent = Current();
    GameObject& object = parent.GetGameObject().GetManager().CreateGameObject(caption + ".Group", &parent);
    // The record has to exist before SetActive or ToggleElement can be used on this group, since
    // both look it up by instance id.
    AddElement(object, true, CurrentCheat);
    object.GetTransform().SetLocalScale(Platform::Vector3::One());
    auto* rect = object.GetComponent<RectTransform>();
    if (rect == nullptr) rect = &object.AddComponent<RectTransform>();
    _parents.push_back(Weak<Transform>::From(&object.GetTransform()));
    // The group text only decides whether the group is remembered. The key is the caption, which
    // is also what ContinueGroup searches for.
    if (!group.empty()) {
        if (_groups.count(caption) != 0) DuplicateKey(caption);
        _groups[caption] = Weak<Transform>::From(&object.GetTransform());
    }
    // A height of -1 becomes 83, while 120 stays 120.
    rect->SetSizeWithCurrentAnchors(Platform::Ui::Axis::Vertical, height > 0 ? height : DefaultGroupHeight);
    return *this;
}

ALayoutBuilder& ALayoutBuilder::BeginGroup(const std::string& caption, bool isVertical, const std::string& group,
                                           float height) {
    BeginGroup(caption, group, height);
    return isVertical ? SetVertical() : SetHorizontal();
}

// Returns to a remembered group, or opens and remembers a new one. The direction counts only on
// that first opening; later calls keep the layout the group has. Both paths push one parent, so
// each call needs its own EndGroup.
ALayoutBuilder& ALayoutBuilder::ContinueGroup(const std::string& caption, bool isVertical) {
    auto it = _groups.find(caption);
    if (it != _groups.end()) {
        _parents.push_back(it->second);
        return *this;
    }
    return BeginGroup(caption, isVertical, caption, -1);
}

// Changes the record and the object together, so that the next toggle starts from the state on
// screen. It works on groups made by BeginGroup; a root that was only passed to AddParent has no
// record and ends in the missing-key error.
ALayoutBuilder& ALayoutBuilder::SetActive(bool active) {
    GameObject& object = Current().GetGameObject();
    auto it = _elements.find(object.GetInstanceId());
    if (it == _elements.end()) MissingKey(object.GetName());
    it->second.Request = active;
    object.SetActive(active);
    return *this;
}

ALayoutBuilder& ALayoutBuilder::SetHorizontal() {
    Current().GetGameObject().AddComponent<Platform::Ui::HorizontalLayoutGroup>().spacing = 2;
    return *this;
}

ALayoutBuilder& ALayoutBuilder::SetVertical() {
    Current().GetGameObject().AddComponent<VerticalLayoutGroup>().spacing = 2;
    return *this;
}

ALayoutBuilder& ALayoutBuilder::SetGrid(float size) { return SetGrid(size, size); }

ALayoutBuilder& ALayoutBuilder::SetGrid(float width, float height) {
    Current().GetGameObject().AddComponent<Platform::Ui::GridLayoutGroup>().cellSize = {width, height};
    return *this;
}

ALayoutBuilder& ALayoutBuilder::SetGridAndSpacing(float size, float spacing) {
    return SetGridAndSpacing(size, size, spacing);
}

ALayoutBuilder& ALayoutBuilder::SetGridAndSpacing(float width, float height, float spacing) {
    auto& grid = Current().GetGameObject().AddComponent<Platform::Ui::GridLayoutGroup>();
    grid.spacing = {spacing, spacing};
    grid.cellSize = {width, height};
    return *this;
}

ALayoutBuilder& ALayoutBuilder::SetWidth(float width) {
    CurrentRect().SetSizeWithCurrentAnchors(Platform::Ui::Axis::Horizontal, width);
    return *this;
}

ALayoutBuilder& ALayoutBuilder::SetHeight(float height) {
    CurrentRect().SetSizeWithCurrentAnchors(Platform::Ui::Axis::Vertical, height);
    return *this;
}

ALayoutBuilder& ALayoutBuilder::AddContentSizeFitter(Platform::Ui::ContentSizeFitter::FitMode horizontal,
                                                     Platform::Ui::ContentSizeFitter::FitMode vertical) {
    auto& fitter = Current().GetGameObject().AddComponent<Platform::Ui::ContentSizeFitter>();
    fitter.horizontalFit = horizontal;
    fitter.verticalFit = vertical;
    return *this;
}

// The last entry is the root and is never popped, so one EndGroup too many throws here instead of
// leaving later elements without a parent.
void ALayoutBuilder::EndGroup() {
    if (_parents.size() <= 1) throw CheatException("Can't end group!");
    _parents.pop_back();
}

// Adding the same object again replaces its earlier record, including the wanted visibility.
void ALayoutBuilder::AddElement(GameObject& object, bool request, const std::string& family) {
    _elements[object.GetInstanceId()] = CheatElementData{Weak<GameObject>::From(&object), request, family};
}

void ALayoutBuilder::ToggleElement(GameObject& object) {
    auto it = _elements.find(object.GetInstanceId());
    if (it == _elements.end()) MissingKey(object.GetName());
    it->second.Toggle();
}

// ---------------------------------------------------------------- element builders

AElementBuilder& AElementBuilder::SetLabel(std::string label) {
    _label = std::move(label);
    return *this;
}

AElementBuilder& AElementBuilder::SetCounter(std::string counter) {
    _counter = std::move(counter);
    return *this;
}

AElementBuilder& AElementBuilder::SetFontSize(float size) {
    _fontSize = size;
    return *this;
}

AElementBuilder& AElementBuilder::SetIconSprite(std::string sprite) {
    _icon = std::move(sprite);
    return *this;
}

// Looks the name up in the icon collection, whereas SetIconSprite takes the sprite as it is. Both
// write the same field, so the later call wins.
AElementBuilder& AElementBuilder::SetIcon(const std::string& iconName) {
    _icon = _icons->Find(iconName);
    return *this;
}

AElementBuilder& AElementBuilder::SetColor(Platform::Color color) {
    _color = color;
    // A separate flag is needed because no colour value is set aside to mean "not set".
    _colorIsSet = true;
    return *this;
}

AElementBuilder& AElementBuilder::SetLargeIcon() {
    _large = true;
    return *this;
}

// Guards the pairing of Create and Apply. The builders are shared, so a second Create before Apply
// would mix the settings of two elements.
void AElementBuilder::Start() {
    if (_started) throw CheatException("Apply before start again!");
    _started = true;
}

// First half of every Apply: creates the view under the current parent and passes on the settings
// the element kinds have in common. The caller then adds its own behaviour and finishes with
// EndApply.
CheatButtonBehaviour& AElementBuilder::BeginApply(ICheatButtonFactory& factory, ALayoutBuilder& layout) {
    if (!_started) throw CheatException("Start before apply!");
    _started = false;
    CheatButtonBehaviour& view = factory.Create(layout.Current());
    GameObject& object = view.GetGameObject();
    object.SetName(_label ? *_label : _icon);
    view.SetLabel(_label ? *_label : std::string());
    object.SetActive(true);
    // The reset value -1 leaves the font size of the view as it was created.
    if (_fontSize > 0) view.SetFontSize(_fontSize);
    // The counter goes with the icon: without an icon, a counter that was set is not shown.
    if (!_icon.empty()) {
        view.SetIcon(_icon);
        view.SetCounter(_counter ? *_counter : std::string());
    } else {
        view.RemoveIcon();
    }
    if (_colorIsSet) view.SetBorderColor(_color);
    return view;
}

// Records the finished view under the current cheat and clears the shared settings, so that a
// colour, icon or font size does not carry over to the next element. The callback has a different
// type in each builder and is therefore cleared in their own Apply.
void AElementBuilder::EndApply(CheatButtonBehaviour& view, ALayoutBuilder& layout) {
    layout.AddElement(view.GetGameObject(), true, layout.CurrentCheat);
    _colorIsSet = false;
    _large = false;
    _icon.clear();
    _label = std::string();
    _counter = std::string();
    _fontSize = -1;
}

AButtonBuilder& AButtonBuilder::Create(std::function<void()> callback) {
    // Start comes first: if it throws, the callback of the element still in progress is left
    // untouched.
    Start();
    _callback = std::move(callback);
    return *this;
}

void AButtonBuilder::Apply() {
    CheatButtonBehaviour& view = BeginApply(*_factory, *_layout);
    // An element without a callback gets no listener, which is how AddLabel makes a button that
    // only shows text.
    if (_callback) view.GetButton().onClick.AddListener(_callback);
    EndApply(view, *_layout);
    _callback = nullptr;
}

AToggleBuilder& AToggleBuilder::Create(std::function<void(bool)> callback) {
    Start();
    _callback = std::move(callback);
    return *this;
}

AToggleBuilder& AToggleBuilder::SetLabels(std::vector<std::string> labels) {
    _labels = std::move(labels);
    return *this;
}

AToggleBuilder& AToggleBuilder::SetValue(bool value) {
    _value = value;
    return *this;
}

namespace {
// The views' colours are copied into the click listeners: a panel may be clicked after its builder ended.
void SetToggleView(CheatButtonBehaviour& button, const std::vector<std::string>& labels, bool state, Color on,
                   Color off) {
    // Index 1 holds the text for on and index 0 the text for off, so {"God off", "God on"} shows
    // "God on" when the state is true. Fewer than two labels can make at() throw.
    button.SetBackgroundColor(state ? on : off);
    button.SetLabel(labels.at(state ? 1 : 0));
}

void SetEnumView(CheatButtonBehaviour& button, const std::vector<std::string>& labels, int value, Color even,
                 Color odd) {
    // The value picks the label directly, while the two colours alternate: 0 and 2 share one, 1
    // and 3 the other. A value without a label makes at() throw.
    button.SetBackgroundColor(value % 2 == 0 ? even : odd);
    button.SetLabel(labels.at(static_cast<std::size_t>(value)));
}
}  // namespace

void AToggleBuilder::SetView(CheatButtonBehaviour& button, const std::vector<std::string>& labels, bool state) const {
    SetToggleView(button, labels, state, _colors[0], _colors[1]);
}

void AToggleBuilder::Apply() {
    CheatButtonBehaviour& view = BeginApply(*_factory, *_layout);
    const bool start = _value;
    if (_callback) {
        // The state lives on the heap so that copies of the listener share one value. It belongs
        // to this button alone and is independent of the builder, which goes on to make others.
        auto state = std::make_shared<bool>(start);
        // Labels, colours and callback are copied because the builder's own fields are reused for
        // the next toggle. The view is held weakly and skipped if it is gone.
        view.GetButton().onClick.AddListener([state, labels = _labels, callback = _callback, on = _colors[0],
                                              off = _colors[1], target = Weak<CheatButtonBehaviour>::From(&view)] {
            *state = !*state;
            if (auto* button = target.Get()) SetToggleView(*button, labels, *state, on, off);
            callback(*state);
        });
    }
    // Draws the starting state without running the callback, which hears only of clicks.
    SetView(view, _labels, start);
    EndApply(view, *_layout);
    _callback = nullptr;
}

// Here from is the value shown first and max is the exclusive upper bound of the cycle, so labels
// are needed for 0 up to max - 1.
AToggleEnumBuilder& AToggleEnumBuilder::Create(std::function<void(int)> callback, int from, int max) {
    Start();
    _callback = std::move(callback);
    _from = from;
    _max = max;
    return *this;
}

AToggleEnumBuilder& AToggleEnumBuilder::SetLabels(std::vector<std::string> labels) {
    _labels = std::move(labels);
    return *this;
}

AToggleEnumBuilder& AToggleEnumBuilder::SetValue(bool value) {
    _value = value;
    return *this;
}

void AToggleEnumBuilder::SetView(CheatButtonBehaviour& button, const std::vector<std::string>& labels,
                                 int value) const {
    SetEnumView(button, labels, value, _colors[0], _colors[1]);
}

void AToggleEnumBuilder::Apply() {
    CheatButtonBehaviour& view = BeginApply(*_factory, *_layout);
    if (_callback) {
        // With from = 2 and max = 3 the button starts at 2, and clicks give 0, 1, 2 and then 0
        // again: the cycle wraps to 0, not back to from.
        auto value = std::make_shared<int>(_from);
        view.GetButton().onClick.AddListener([value, max = _max, labels = _labels, callback = _callback,
                                              even = _colors[0], odd = _colors[1],
                                              target = Weak<CheatButtonBehaviour>::From(&view)] {
            // No values to cycle through: the toggle stays where it is rather than divide by zero.
            if (max > 0) *value = (*value + 1) % max;
            if (auto* button = target.Get()) SetEnumView(*button, labels, *value, even, odd);
            // The callback runs after the redraw and receives the new value.
            callback(*value);
        });
    }
    SetView(view, _labels, _from);
    if (_large) throw NotImplementedException();
    EndApply(view, *_layout);
    _callback = nullptr;
}

// ---------------------------------------------------------------- panel drawer

APanelDrawer::APanelDrawer(std::shared_ptr<AButtonBuilder> button, std::shared_ptr<AToggleBuilder> toggle,
                           std::shared_ptr<ALayoutBuilder> layout, std::shared_ptr<AToggleEnumBuilder> toggleEnum)
    : _button(std::move(button)),
      _toggle(std::move(toggle)),
      _toggleEnum(std::move(toggleEnum)),
      _layout(std::move(layout)) {}

// The pattern of the Add methods: Create opens the element, the setters describe it, Apply builds
// it. The setters return the base builder, so Apply is called on _button itself.
void APanelDrawer::AddButton(const std::string& value, Action callback) {
    _button->Create(std::move(callback)).SetLabel(value);
    _button->Apply();
}

void APanelDrawer::AddButtonSprite(const std::string& sprite, Action callback) {
    _button->Create(std::move(callback)).SetIconSprite(sprite);
    _button->Apply();
}

void APanelDrawer::AddButton(const std::string& value, Action callback, float fontSize) {
    _button->Create(std::move(callback)).SetLabel(value).SetFontSize(fontSize);
    _button->Apply();
}

void APanelDrawer::AddButton(const std::string& value, Platform::Color color, Action callback) {
    _button->Create(std::move(callback)).SetLabel(value).SetColor(color);
    _button->Apply();
}

void APanelDrawer::AddButton(const std::string& value, Platform::Color color, const std::string& iconName,
                             Action callback) {
    _button->Create(std::move(callback)).SetLabel(value).SetColor(color).SetIcon(iconName);
    _button->Apply();
}

void APanelDrawer::AddButton(const std::string& value, const std::string& iconName, Action callback) {
    _button->Create(std::move(callback)).SetIcon(iconName).SetLabel(value);
    _button->Apply();
}

void APanelDrawer::AddButton(const std::string& value, const std::string& iconName, const std::string& counter,
                             Action callback) {
    _button->Create(std::move(callback)).SetIcon(iconName).SetCounter(counter).SetLabel(value);
    _button->Apply();
}

// A null callback gives a button that does nothing when clicked.
void APanelDrawer::AddLabel(const std::string& value) {
    _button->Create(nullptr).SetLabel(value);
    _button->Apply();
}

void APanelDrawer::AddIcon(const std::string& iconName, Action callback) {
    _button->Create(std::move(callback)).SetIcon(iconName);
    _button->Apply();
}

void APanelDrawer::AddIconSprite(const std::string& sprite, Action callback) {
    _button->Create(std::move(callback)).SetIconSprite(sprite);
    _button->Apply();
}

// Leaves the element open so that the caller can add settings. The caller has to call Apply before
// another button is created, or Start throws.
AButtonBuilder& APanelDrawer::BuildButton(Action callback) { return _button->Create(std::move(callback)); }

void APanelDrawer::AddToggle(Texts labels, BoolAction callback) {
    _toggle->Create(std::move(callback)).SetLabels(std::move(labels));
    _toggle->Apply();
}

void APanelDrawer::AddToggle(Texts labels, BoolAction callback, bool value) {
    _toggle->Create(std::move(callback)).SetLabels(std::move(labels)).SetValue(value);
    _toggle->Apply();
}

void APanelDrawer::AddToggle(Texts labels, int fontSize, BoolAction callback) {
    _toggle->Create(std::move(callback)).SetLabels(std::move(labels)).SetFontSize(static_cast<float>(fontSize));
    _toggle->Apply();
}

void APanelDrawer::AddToggle(Texts labels, int fontSize, Platform::Color color, BoolAction callback) {
    // SetLabels belongs to the toggle builder while SetColor returns the base type, so the labels
    // have to come first in the chain.
    _toggle->Create(std::move(callback))
        .SetLabels(std::move(labels))
        .SetColor(color)
        .SetFontSize(static_cast<float>(fontSize));
    _toggle->Apply();
}

void APanelDrawer::AddToggle(Texts labels, const std::string& iconName, BoolAction callback) {
    _toggle->Create(std::move(callback)).SetLabels(std::move(labels)).SetIcon(iconName);
    _toggle->Apply();
}

void APanelDrawer::AddToggle(Texts labels, const std::string& iconName, const std::string& counter,
                             BoolAction callback) {
    _toggle->Create(std::move(callback)).SetLabels(std::move(labels)).SetIcon(iconName).SetCounter(counter);
    _toggle->Apply();
}

// Like BuildButton, this hands over an unfinished toggle: labels and Apply are left to the caller.
AToggleBuilder& APanelDrawer::AddToggle(BoolAction callback) { return _toggle->Create(std::move(callback)); }

void APanelDrawer::AddEnumToggle(Texts labels, IntAction callback, int from, int max) {
    _toggleEnum->Create(std::move(callback), from, max).SetLabels(std::move(labels));
    _toggleEnum->Apply();
}

void APanelDrawer::AddEnumToggle(Texts labels, IntAction callback, int from, int max, int fontSize) {
    _toggleEnum->Create(std::move(callback), from, max)
        .SetLabels(std::move(labels))
        .SetFontSize(static_cast<float>(fontSize));
    _toggleEnum->Apply();
}

ALayoutBuilder& APanelDrawer::BeginHorizontalGroup(const std::string& caption) {
    return _layout->BeginGroup(caption, false, "", -1);
}

ALayoutBuilder& APanelDrawer::BeginVerticalGroup(const std::string& caption) {
    return _layout->BeginGroup(caption, true, "", -1);
}

ALayoutBuilder& APanelDrawer::ContinueHorizontalGroup(const std::string& caption) {
    return _layout->ContinueGroup(caption, false);
}

ALayoutBuilder& APanelDrawer::ContinueVerticalGroup(const std::string& caption) {
    return _layout->ContinueGroup(caption, true);
}

void APanelDrawer::EndGroup() { _layout->EndGroup(); }

// A folder's content is an ordinary group on the layout's stack, so it closes like one. Each
// opened folder needs one such call.
void APanelDrawer::EndFolder() { _layout->EndGroup(); }

// Leaves the new group as the current parent, so elements added next go into the folder. A
// repeated name replaces the stored group, so names must differ for each button to reach its own
// folder.
void APanelDrawer::OpenFolderGroup(const std::string& name, bool isActive) {
    BeginVerticalGroup(name);
    _layout->SetActive(isActive);
    _folders[name] = Weak<Transform>::From(&_layout->Current());
}

void APanelDrawer::BeginFolder(const std::string& name, const std::string& iconName, bool isActive) {
    // The button is made before the group opens, so it sits beside the folder's content and stays
    // visible when that is hidden. The lambda looks the folder up by name at click time, as the
    // group does not exist yet; it also holds this drawer, which must outlive the button.
    AddButton(name, iconName, [this, name] { ToggleFolder(name); });
    OpenFolderGroup(name, isActive);
}

void APanelDrawer::BeginFolder(const std::string& name, Platform::Color color, const std::string& iconName,
                               bool isActive) {
    AddButton(name, color, iconName, [this, name] { ToggleFolder(name); });
    OpenFolderGroup(name, isActive);
}

// Like BeginFolder, but the group gets no layout component, which leaves the caller free to add
// one, such as a grid.
void APanelDrawer::BeginFolderNoLayout(const std::string& name, const std::string& iconName, bool isActive) {
    AddButton(name, iconName, [this, name] { ToggleFolder(name); });
    _layout->BeginGroup(name, "", -1);
    _layout->SetActive(isActive);
    _folders[name] = Weak<Transform>::From(&_layout->Current());
    _layout->Current().GetGameObject().SetActive(isActive);
}

void APanelDrawer::SetFolder(const std::string& name, bool isActive) {
    auto it = _folders.find(name);
    if (it == _folders.end()) throw CheatException("Can't find folder with name '" + name + "'");
    it->second.Require().GetGameObject().SetActive(isActive);
}

bool APanelDrawer::IsFolderGroup(const Transform* transform) const {
    // This check must come first: a destroyed group also yields null below and would otherwise
    // match a null transform.
    if (transform == nullptr) return false;
    for (const auto& [name, group] : _folders)
        if (group.Get() == transform) return true;
    return false;
}

// Runs on a click on the folder's button. The lookups that can fail come before the toggle, so an
// unknown name or a missing RectTransform leaves the visibility unchanged.
void APanelDrawer::ToggleFolder(const std::string& name) {
    auto it = _folders.find(name);
    if (it == _folders.end()) MissingKey(name);
    GameObject& object = it->second.Require().GetGameObject();
    auto* rect = object.GetComponent<RectTransform>();
    if (rect == nullptr) throw Platform::InvalidCastException("The folder group '" + name + "' has no RectTransform.");
    _layout->ToggleElement(object);
    // Indents the content of a folder with a vertical layout; other layouts keep their padding.
    if (auto* vertical = object.GetComponent<VerticalLayoutGroup>()) vertical->padding.left = FolderPadding;
    int rows = 0;
    // Counting follows the toggle, but it looks at the children's own flags, so a folder being
    // closed is still measured by its content.
    CountButtons(*rect, rows, 0);
    rect->SetSizeWithCurrentAnchors(Platform::Ui::Axis::Vertical, static_cast<float>(rows) * RowHeight);
    // An enclosing folder has gained or lost rows as well, so its height is corrected next. Any
    // other kind of parent is left alone.
    Transform* parent = object.GetTransform().GetParent();
    if (IsFolderGroup(parent))
        if (auto* parentRect = parent->GetGameObject().GetComponent<RectTransform>())
            BubbleUpSizeChanges(*parentRect, 0);
}

// Adds the visible rows below rect to rows, which the caller sets to 0. Two buttons and a closed
// subfolder count 3, since the subfolder's own button is a row: 3 * 64 = 192. Opened with three
// buttons inside, the subfolder adds its group and those three: 7 rows, or 448.
void APanelDrawer::CountButtons(RectTransform& rect, int& rows, int depth) {
    if (depth > MaxDepth) return;
    Transform& transform = rect.GetTransform();
    for (int i = 0; i < transform.GetChildCount(); ++i) {
        GameObject& child = transform.GetChild(i).GetGameObject();
        // The child's own flag is used, not its visibility on screen, which would be false for
        // everything inside a hidden folder. A hidden child is skipped with all it contains.
        if (!child.IsActiveSelf()) continue;
        ++rows;
        // Only vertical groups are entered; a horizontal group or a grid counts as a single row,
        // whatever it holds.
        if (child.GetComponent<VerticalLayoutGroup>() != nullptr)
            if (auto* childRect = child.GetComponent<RectTransform>()) CountButtons(*childRect, rows, depth + 1);
    }
}

// Resizes one enclosing folder and moves on to the next, ending at the first parent that is not a
// folder or after four levels.
void APanelDrawer::BubbleUpSizeChanges(RectTransform& rect, int depth) {
    if (depth > MaxDepth) return;
    int rows = 0;
    // Each ancestor is counted afresh from depth 0. The result depends on the active flags and not
    // on the heights of inner folders.
    CountButtons(rect, rows, 0);
    rect.SetSizeWithCurrentAnchors(Platform::Ui::Axis::Vertical, static_cast<float>(rows) * RowHeight);
    Transform* parent = rect.GetTransform().GetParent();
    if (IsFolderGroup(parent))
        if (auto* parentRect = parent->GetGameObject().GetComponent<RectTransform>())
            BubbleUpSizeChanges(*parentRect, depth + 1);
}

}  // namespace Tolvar::Cheats
