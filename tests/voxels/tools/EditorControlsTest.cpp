// The block editor's controls: its observable value, the pooled list, button groups, the integer field,
// the atlas picker and the camera's drag control.
#include <gtest/gtest.h>

#include "platform/core/Input.hpp"
#include "platform/render/CameraRig.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/scene/SceneManager.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/UiComponents.hpp"
#include "platform/ui/Widgets.hpp"
#include "voxels/VoxelWorldBehaviour.hpp"
#include "voxels/tools/EditorControls.hpp"

using namespace Voxels::DatabaseEditor;

namespace {

// Both handlers write to one list, and Other stores the negated value, so the list shows which of
// them ran and in what order. That works for any value but 0.
struct Recorder {
    std::vector<int32_t> Seen;
    void OnValue(const int32_t& value) { Seen.push_back(value); }
    void Other(const int32_t& value) { Seen.push_back(-value); }
};

}  // namespace

// Follows two recorders through one property. A listener is identified by its object and function
// together: the same pair is refused a second time, but another function on the same object is
// accepted.
TEST(EditorPropertyTest, EveryAssignmentNotifiesInOrderAndTheDisciplineIsEnforced) {
    MutableProperty<int32_t> property;
    Recorder a, b;
    // With false the listener is only added; it hears nothing until the next assignment.
    property.Subscribe(Listener<int32_t>::Bind<&Recorder::OnValue>(&a), false);
    property.Subscribe(Listener<int32_t>::Bind<&Recorder::OnValue>(&b), false);
    property.SetValue(3);
    property.SetValue(3);
    EXPECT_EQ(a.Seen, (std::vector<int32_t>{3, 3})) << "no equality test";
    EXPECT_THROW(property.Subscribe(Listener<int32_t>::Bind<&Recorder::OnValue>(&a), false), ListenerError);
    EXPECT_EQ(property.ListenerCount(), 2u) << "one copy stays";
    property.Subscribe(Listener<int32_t>::Bind<&Recorder::Other>(&a), false);  // another function on a
    // After this only a listens, with both functions. Removing b once more is an error rather than
    // a silent no-op.
    property.Unsubscribe(Listener<int32_t>::Bind<&Recorder::OnValue>(&b));
    EXPECT_THROW(property.Unsubscribe(Listener<int32_t>::Bind<&Recorder::OnValue>(&b)), ListenerError);
    // The value is still 3, so a gets 3 and then -3, in the order of its subscriptions, and b gets
    // its third 3.
    property.Subscribe(Listener<int32_t>::Bind<&Recorder::OnValue>(&b), true);  // andCall: everyone hears
    EXPECT_EQ(a.Seen, (std::vector<int32_t>{3, 3, 3, -3}));
    EXPECT_EQ(b.Seen, (std::vector<int32_t>{3, 3, 3}));
    try {
        property.Subscribe(Listener<int32_t>::Bind<&Recorder::OnValue>(&a), false);
    } catch (const ListenerError& error) {
        // rfind with position 0 tests for a prefix. The type's name that follows in the message is
        // left open.
        EXPECT_EQ(std::string(error.what()).rfind("Already subscribed! MutableProperty<", 0), 0u) << error.what();
    }
    // Drops the listeners and also puts the value back from 3 to its default of 0.
    property.Dispose();
    EXPECT_EQ(property.ListenerCount(), 0u);
    EXPECT_EQ(property.Value(), 0);
}

TEST(EditorPropertyTest, AListenerChangingTheListStopsTheNotification) {
    MutableProperty<int32_t> property;
    Recorder late;
    // Adds a listener while the property is walking its list. The two subscriptions below put it
    // ahead of the recorder, so the error is raised before the recorder hears the value.
    auto subscriber = [&](const int32_t&) {
        property.Subscribe(Listener<int32_t>::Bind<&Recorder::Other>(&late), false);
    };
    property.Subscribe(Listener<int32_t>::Of(subscriber), false);
    property.Subscribe(Listener<int32_t>::Bind<&Recorder::OnValue>(&late), false);
    EXPECT_THROW(property.SetValue(1), std::logic_error);
    EXPECT_TRUE(late.Seen.empty());
}

namespace {

// A canvas with a vertical list under it and one template row (button, label, background).
struct ListRig : ::testing::Test {
    ListRig() {
        // The component types are registered before the objects that use them are built.
        Platform::Ui::RegisterUiComponents();
        auto& canvas = Scenes.CreateGameObject("Canvas");
        canvas.AddComponent<Platform::Ui::RectTransform>();
        canvas.AddComponent<Platform::Ui::Canvas>();
        auto& list = Scenes.CreateGameObject("List", &canvas.GetTransform());
        list.AddComponent<Platform::Ui::RectTransform>();
        auto& row = Scenes.CreateGameObject("Row", &list.GetTransform());
        row.AddComponent<Platform::Ui::RectTransform>();
        auto& image = row.AddComponent<Platform::Ui::Image>();
        auto& button = row.AddComponent<Platform::Ui::Button>();
        auto& label = Scenes.CreateGameObject("Text", &row.GetTransform()).AddComponent<Platform::Ui::Label>();
        Row = &row.AddComponent<ListElementBehaviour>();
        Row->_button = Platform::Weak<Platform::Ui::Button>::From(&button);
        Row->_label = Platform::Weak<Platform::Ui::Label>::From(&label);
        Row->_background = Platform::Weak<Platform::Ui::Image>::From(&image);
        Row->_color =
            Platform::Tweening::Gradient({{Platform::Color::Black(), 0.0f}, {Platform::Color::White(), 1.0f}}, {});
        // Rows are cloned through the registry, as the program registers the types.
        Voxels::RegisterVoxelComponents();
        // The row is only a template: it stays hidden and is not counted among the items, which is
        // why five blocks need five clones.
        row.SetActive(false);
        // Control is declared after the two properties and the scenes, so it is destroyed before
        // them and does not outlive what it subscribed to.
        Control.Subscribe(*Row, Values, Selection);
    }
    // Each assignment notifies, even with an equal list, so a call also redraws the selection. The
    // ids "B0", "B1" and so on are what the rows show as labels.
    void Show(int count) {
        std::vector<Voxels::Block> blocks(static_cast<size_t>(count));
        for (int i = 0; i < count; ++i) blocks[static_cast<size_t>(i)].Id = "B" + std::to_string(i);
        Values.SetValue(blocks);
    }
    std::vector<std::string> Labels() {
        std::vector<std::string> labels;
        for (const auto& row : Control.Items()) labels.push_back(row.Get()->Label());
        return labels;
    }

    Platform::SceneManager Scenes;
    ListElementBehaviour* Row = nullptr;
    MutableProperty<std::vector<Voxels::Block>> Values;
    MutableProperty<int32_t> Selection;
    ListControl<Voxels::Block> Control;
};

}  // namespace

TEST_F(ListRig, RowsArePooledLastInFirstOutAndClonedOnlyWhenThePoolIsEmpty) {
    Show(5);
    EXPECT_EQ(Control.Clones(), 5);
    EXPECT_EQ(Labels(), (std::vector<std::string>{"B0", "B1", "B2", "B3", "B4"}));
    EXPECT_TRUE(Control.Items()[0].Get()->IsSelected()) << "the selection's value is 0";
    // Rows beyond the new count move to the pool, hidden but not destroyed: 5 shown, 2 kept, 3
    // pooled.
    Show(2);
    EXPECT_EQ(Control.Pool().size(), 3u);
    EXPECT_FALSE(Control.Pool()[0].Get()->GetGameObject().IsActiveSelf());
    const ListElementBehaviour* lastPooled = Control.Pool().back().Get();
    // Two more rows are needed. They come from the back of the pool, so the one pooled last
    // becomes item 2 and one row remains in the pool.
    Show(4);
    EXPECT_EQ(Control.Clones(), 5) << "two reused, none cloned";
    EXPECT_EQ(Control.Pool().size(), 1u);
    EXPECT_EQ(Control.Items()[2].Get(), lastPooled);
    EXPECT_EQ(Labels(), (std::vector<std::string>{"B0", "B1", "B2", "B3"}));
}

TEST_F(ListRig, ClickingARowSelectsItAndASelectionOutsideTheListSelectsNone) {
    Show(3);
    // Invoking the button goes through the row's own handler, so this covers the path from the
    // click to the selection property and back to the highlight.
    Control.Items()[2].Get()->GetGameObject().GetComponent<Platform::Ui::Button>()->onClick.Invoke();
    EXPECT_EQ(Selection.Value(), 2);
    EXPECT_TRUE(Control.Items()[2].Get()->IsSelected());
    EXPECT_FALSE(Control.Items()[0].Get()->IsSelected());
    // No row has position 7. The list is then shown again to check that a refresh does not fall
    // back to some other row.
    Selection.SetValue(7);
    Show(3);
    for (const auto& row : Control.Items()) EXPECT_FALSE(row.Get()->IsSelected());
}

namespace {

// Three buttons, each with its own image as the target graphic. The group recolours these images,
// so their colour tells which buttons are lit.
struct GroupRig : ::testing::Test {
    explicit GroupRig() {
        for (int i = 0; i < 3; ++i) {
            auto& object = Scenes.CreateGameObject("Button");
            auto& image = object.AddComponent<Platform::Ui::Image>();
            auto& button = object.AddComponent<Platform::Ui::Button>();
            button.targetGraphic = Platform::Weak<Platform::Ui::Graphic>::From(&image);
            Buttons.push_back(&button);
            Images.push_back(&image);
        }
        Group = &Scenes.CreateGameObject("Group").AddComponent<ButtonGroupBehaviour>();
        // The position in this list ties a button to the entry of _values at the same position.
        for (auto* button : Buttons) Group->_buttons.push_back(Platform::Weak<Platform::Ui::Button>::From(button));
    }
    // Only the group's selected colour counts as lit, so an image must not start out with that
    // colour.
    std::vector<bool> Lit() {
        std::vector<bool> lit;
        for (auto* image : Images) lit.push_back(image->color == Group->_selected);
        return lit;
    }
    Platform::SceneManager Scenes;
    std::vector<Platform::Ui::Button*> Buttons;
    std::vector<Platform::Ui::Image*> Images;
    ButtonGroupBehaviour* Group = nullptr;
    MutableProperty<int32_t> Property;
};

}  // namespace

TEST_F(GroupRig, AToggleGroupFlipsBitsAndLightsTheButtonsWhoseBitsAreAllSet) {
    Group->_toggle = true;
    Group->_values = {1, 2, 4};
    Group->Subscribe(Property);
    // The click flips the button's bits in the value: 0 becomes 2, and the second click turns 2
    // back into 0.
    Buttons[1]->onClick.Invoke();
    EXPECT_EQ(Property.Value(), 2);
    Buttons[1]->onClick.Invoke();
    EXPECT_EQ(Property.Value(), 0);
    // 5 is 1 + 4, so the first and third buttons light up and the one of value 2 does not.
    Property.SetValue(5);
    EXPECT_EQ(Lit(), (std::vector<bool>{true, false, true}));
    Group->_values = {1, 0, 4};
    // _values was changed behind the group's back, so the redraw is asked for directly. With the
    // value 1, bit 4 is not set, while 0 has no bits that could be missing.
    Group->Redraw(1);
    EXPECT_EQ(Lit(), (std::vector<bool>{true, true, false})) << "a button of value 0 always shows selected";
    EXPECT_THROW(Group->Unsubscribe(Property), NotImplementedError);
}

TEST_F(GroupRig, ARadioGroupLightsTheButtonAtTheValuesPosition) {
    Group->_values = {0, 1, 2};
    Group->Subscribe(Property);
    // A radio click assigns the button's value instead of flipping bits, so a second click would
    // not clear it.
    Buttons[2]->onClick.Invoke();
    EXPECT_EQ(Property.Value(), 2);
    EXPECT_EQ(Lit(), (std::vector<bool>{false, false, true}));
    // No button has position -1, so all of them go dark.
    Property.SetValue(-1);
    EXPECT_EQ(Lit(), (std::vector<bool>{false, false, false}));
}

TEST(IntInputTest, TheFieldClampsTheValueAndTheButtonsStepWithinTheRange) {
    Platform::SceneManager scenes;
    auto& object = scenes.CreateGameObject("Int");
    auto& field = object.AddComponent<Platform::Ui::InputField>();
    auto& minus = scenes.CreateGameObject("Minus").AddComponent<Platform::Ui::Button>();
    auto& plus = scenes.CreateGameObject("Plus").AddComponent<Platform::Ui::Button>();
    auto& input = object.AddComponent<IntInputBehaviour>();
    input._minimum = 0;
    input._maxiumum = 10;
    input._input = Platform::Weak<Platform::Ui::InputField>::From(&field);
    input._minus = Platform::Weak<Platform::Ui::Button>::From(&minus);
    input._plus = Platform::Weak<Platform::Ui::Button>::From(&plus);
    MutableProperty<int32_t> property;
    // The range and the three widgets are set before this call, which connects them to the
    // property.
    input.Subscribe(property);
    field.SetText("10");
    EXPECT_EQ(property.Value(), 10);
    // The value is already at the upper limit, so the step leaves both the field and the property
    // at 10.
    plus.onClick.Invoke();
    EXPECT_EQ(field.GetText(), "10");
    minus.onClick.Invoke();
    EXPECT_EQ(property.Value(), 9);
    // A value assigned from outside is clamped as well: the field shows 10, and the property
    // itself is corrected from 15 to 10.
    property.SetValue(15);
    EXPECT_EQ(field.GetText(), "10");
    EXPECT_EQ(property.Value(), 10);
    field.SetText("ten");
    EXPECT_EQ(property.Value(), 10) << "text that is no number changes nothing";
    // A step starts from the number in the field. With "ten" there is none, so the button does
    // nothing and the text stays for the user to correct.
    minus.onClick.Invoke();
    EXPECT_EQ(field.GetText(), "ten");
}

TEST(TexturePickerTest, AClickReportsItsOffsetFromTheLowerLeftCornerAndNothingOnTheFarEdges) {
    Platform::SceneManager scenes;
    auto& canvas = scenes.CreateGameObject("Canvas");
    canvas.AddComponent<Platform::Ui::RectTransform>();
    canvas.AddComponent<Platform::Ui::Canvas>();
    auto& object = scenes.CreateGameObject("Picker", &canvas.GetTransform());
    auto& rect = object.AddComponent<Platform::Ui::RectTransform>();
    // With the anchors and the pivot in the lower left corner, the rectangle covers x from 100 to
    // 356 and y from 200 to 456 in screen positions.
    rect.SetAnchorMin({0, 0});
    rect.SetAnchorMax({0, 0});
    rect.SetPivot({0, 0});
    rect.SetAnchoredPosition({100, 200});
    rect.SetSizeDelta({256, 256});
    auto& picker = object.AddComponent<TexturePickerBehaviour>();
    picker._target = Platform::Weak<Platform::Ui::RectTransform>::From(&rect);
    std::vector<std::optional<Platform::Vector2>> picks;
    picker.Subscribe([&](std::optional<Platform::Vector2> point) { picks.push_back(point); });
    // OnClick takes no position; the picker reads the mouse position from the input state, so that
    // has to be set first.
    auto click = [&](float x, float y) {
        Platform::InputState::Current().SetMousePosition({x, y});
        picker.OnClick();
    };
    click(100, 200);
    click(140.5f, 217.9f);
    // 356 is 100 + 256 and 456 is 200 + 256: the lower and left edges belong to the picker, the
    // upper and right ones do not. The subscriber is still called, with an empty value, so four
    // clicks give four entries.
    click(356, 300);
    click(200, 456);
    ASSERT_EQ(picks.size(), 4u);
    EXPECT_EQ(picks[0], (Platform::Vector2{0, 0}));
    ASSERT_TRUE(picks[1].has_value());
    // The offset is not rounded to whole pixels or tiles; the tolerance only absorbs float error
    // in 217.9 - 200.
    EXPECT_NEAR(picks[1]->x, 40.5f, 1e-3f);
    EXPECT_NEAR(picks[1]->y, 17.9f, 1e-3f);
    EXPECT_FALSE(picks[2].has_value()) << "the right edge";
    EXPECT_FALSE(picks[3].has_value()) << "the top edge";
    // There is no fixture here to clean up the global mouse position.
    Platform::InputState::Current().Reset();
}

TEST(CameraControlTest, DragsTurnTheOrbitAndRaiseTheCameraWithinItsLimits) {
    Platform::SceneManager scenes;
    auto& cameraObject = scenes.CreateGameObject("Orbit");
    auto& virtualCamera = cameraObject.AddComponent<Platform::Render::VirtualCamera>();
    auto& orbit = cameraObject.AddComponent<Platform::Render::OrbitalFollow>();
    orbit.followOffset = {0, 1, -3};
    auto& touchObject = scenes.CreateGameObject("Touch");
    auto& touch = touchObject.AddComponent<CameraTouchControlBehaviour>();
    auto& control = scenes.CreateGameObject("Control").AddComponent<CameraControlBehaviour>();
    control._touch = Platform::Weak<CameraTouchControlBehaviour>::From(&touch);
    control._camera = Platform::Weak<Platform::Render::VirtualCamera>::From(&virtualCamera);
    // The factor by which Update() shrinks the drag, so the orbit glides to a stop.
    control._deccelerate = 0.5f;
    control._verticalSensitivity = 1.0f;
    scenes.Update();  // starts: the touch reports to the control, the control turns the orbit
    Platform::Ui::PointerEventData event;
    event.position = {100, 100};
    // Records where the drag starts. The first OnDrag subtracts its own position from this one:
    // 100 - 90 = 10 and 100 - 80 = 20.
    touch.OnPointerDown(event);
    event.position = {90, 80};
    touch.OnDrag(event);
    EXPECT_EQ(control.Delta(), (Platform::Vector2{10, 20})) << "the previous position minus the new one";
    EXPECT_EQ(control.GetAxisValue(0), 10.0f);
    // Axis 0, the horizontal part of the drag, is the one axis the orbit gets from this control;
    // the height is set through the follow offset instead.
    EXPECT_THROW(control.GetAxisValue(1), std::out_of_range);
    // Called directly, so exactly one step runs: the drag is halved to (5, 10), and the halved y
    // of 10 would lift the height from 1 to 11, past the limit of 5.
    control.Update();
    EXPECT_EQ(control.Delta(), (Platform::Vector2{5, 10}));
    // e = 10 raises the target height to the limit 5; the offset moves 90% of the way.
    EXPECT_NEAR(orbit.followOffset.y, 1.0f + (5.0f - 1.0f) * 0.9f, 1e-4f);
    EXPECT_EQ(orbit.followOffset.z, -3.0f);
    touch.OnPointerUp(event);
    // The control made itself the orbit's input when it started, and letting go of the pointer
    // does not undo that.
    EXPECT_EQ(orbit.inputProvider.Get(), &control);
}
