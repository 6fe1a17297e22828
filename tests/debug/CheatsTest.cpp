// The cheats panel's controls: builder protocol, toggle views, groups and folder heights.
#include <gtest/gtest.h>

#include "CheatViews.hpp"
#include "debug/cheats/CheatBuilders.hpp"
#include "debug/cheats/CheatsInstaller.hpp"
#include "debug/cheats/MonoGizmo.hpp"
#include "platform/render/DebugGui.hpp"
#include "platform/render/Gizmos.hpp"
#include "platform/scene/SceneManager.hpp"

namespace {

using namespace Tolvar::Cheats;
using DebugTest::ViewFactory;
using Platform::Color;
using Platform::GameObject;
using Platform::Ui::RectTransform;

// The label size expected of a button that asks for none, checked after an earlier element has
// used a size of its own.
constexpr float ViewFontSize = 36.0f;

class NamedIcons final : public ICheatIcons {
public:
    // One name resolves and the rest do not, so a test can tell an icon that was found from one
    // that was not.
    std::string Find(const std::string& name) override { return name == "Star" ? "Sprite.Star" : ""; }
};

class CheatsTest : public ::testing::Test {
protected:
    // The builders and the drawer get the same factory and layout, so an element made through any
    // of them shows up in factory->views and in the layout that the tests read. With separate
    // layouts they would disagree about which group is open.
    CheatsTest()
        : factory(std::make_shared<ViewFactory>(scenes)),
          layout(std::make_shared<CheatLayoutBuilder>()),
          icons(std::make_shared<NamedIcons>()),
          drawer(std::make_shared<CheatButtonBuilder>(factory, layout, icons),
                 std::make_shared<CheatToggleBuilder>(factory, layout, icons), layout,
                 std::make_shared<CheatToggleEnumBuilder>(factory, layout, icons)) {
        GameObject& container = scenes.CreateGameObject("Container");
        container.AddComponent<RectTransform>();
        layout->AddParent(container.GetTransform());
        // Becomes the Family of the elements recorded from here on, as the ToString check of the
        // first test shows.
        layout->CurrentCheat = "Tolvar.Cheats.TestCheat";
    }

    // The view made last, of whatever kind: the header button of a folder counts too. At least one
    // view must exist, since back() on an empty vector is undefined. Keep the result in a
    // reference if it is still needed after another element is added.
    CheatButtonBehaviour& Last() const { return *factory->views.back(); }
    static std::string Caption(const CheatButtonBehaviour& view) { return view.GetLabel()->GetText(); }
    static Color Background(const CheatButtonBehaviour& view) { return view.GetBackground()->color; }
    static void Click(CheatButtonBehaviour& view) { view.GetButton().onClick.Invoke(); }
    static float Height(const GameObject& group) { return group.GetComponent<RectTransform>()->GetSize().y; }
    // Finds a recorded object by its full name, so the group of a folder called Outer is asked for
    // as Outer.Group. Records whose object is gone are passed over. Of two objects with the same
    // name the first one listed is returned, so the Twin test gathers its groups itself.
    GameObject& Group(const std::string& name) const {
        for (auto& [id, record] : layout->Elements())
            if (record.Object.Get() && record.Object->GetName() == name) return *record.Object;
        throw std::runtime_error("no group " + name);
    }

    // Declared first because the factory is constructed from it. Members are destroyed in reverse
    // order, so the scenes also outlive the factory, the layout and the drawer.
    Platform::SceneManager scenes;
    std::shared_ptr<ViewFactory> factory;
    std::shared_ptr<CheatLayoutBuilder> layout;
    std::shared_ptr<NamedIcons> icons;
    CheatPanelDrawer drawer;
};

TEST_F(CheatsTest, ButtonIsNamedCaptionedRecordedAndCallsBack) {
    int clicks = 0;
    drawer.AddButton("Add wood", Color{1, 0, 0, 1}, "Star", [&] { ++clicks; });
    CheatButtonBehaviour& view = Last();
    EXPECT_EQ(view.GetGameObject().GetName(), "Add wood");
    EXPECT_EQ(Caption(view), "Add wood");
    EXPECT_EQ(view.GetIcon()->GetSprite(), "Sprite.Star");
    for (const auto& piece : view.GetOutline()) EXPECT_EQ(piece->color, (Color{1, 0, 0, 1}));
    Click(view);
    EXPECT_EQ(clicks, 1);
    const CheatElementData* record = layout->FindElement(view.GetGameObject());
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->ToString(), "Add wood (Request:True, Family:Tolvar.Cheats.TestCheat)");

    // A label is a button without a listener; an unknown icon name leaves the icon hidden and empty.
    drawer.AddLabel("Resources");
    EXPECT_EQ(Last().GetButton().onClick.GetListenerCount(), 0);
    EXPECT_FALSE(Last().GetIcon()->GetGameObject().IsActiveSelf());
    EXPECT_EQ(Last().GetIcon()->GetSprite(), "");
}

TEST_F(CheatsTest, OnlyABuildersFirstElementTakesItsIconsName) {
    // The two calls are identical, so a difference between the names can only come from state that
    // the builder keeps from one element to the next.
    drawer.AddIconSprite("Sprite.Heart", nullptr);
    EXPECT_EQ(Last().GetGameObject().GetName(), "Sprite.Heart");
    drawer.AddIconSprite("Sprite.Heart", nullptr);
    EXPECT_EQ(Last().GetGameObject().GetName(), "");
}

TEST_F(CheatsTest, ToggleShowsItsStateAndReportsEachFlip) {
    std::vector<bool> calls;
    // Without a third argument the toggle starts off. The first label stands for off, the second
    // for on.
    drawer.AddToggle({"Off", "On"}, [&](bool v) { calls.push_back(v); });
    CheatButtonBehaviour& view = Last();
    EXPECT_EQ(Caption(view), "Off");
    EXPECT_EQ(Background(view), ToggleOffColor);
    EXPECT_EQ(ToggleOffColor, (Color{0.5f, 0.5f, 0.5f, 1}));
    // The callback gets the state after the flip: the first click, from off, reports true and the
    // second reports false.
    Click(view);
    EXPECT_EQ(Caption(view), "On");
    EXPECT_EQ(Background(view), (Color{1, 0.92156863f, 0.015686275f, 1}));
    Click(view);
    EXPECT_EQ(Caption(view), "Off");
    EXPECT_EQ(calls, (std::vector<bool>{true, false}));

    drawer.AddToggle(
        {"Off", "On"}, [](bool) {}, true);
    EXPECT_EQ(Caption(Last()), "On");
}

TEST_F(CheatsTest, EnumToggleCyclesThroughItsValues) {
    std::vector<int> calls;
    // The last two arguments are the start index and the number of values, so the index runs 0, 1,
    // 2 and then back to 0.
    drawer.AddEnumToggle(
        {"Zero", "One", "Two"}, [&](int v) { calls.push_back(v); }, 0, 3);
    CheatButtonBehaviour& view = Last();
    struct Step {
        const char* Caption;
        Color Background;
    };
    // The colours alternate with the index: 0 and 2 use the on colour, 1 the off colour. With
    // three values the wrap from Two to Zero therefore shows the on colour twice in a row.
    const Step steps[] = {
        {"Zero", ToggleOnColor}, {"One", ToggleOffColor}, {"Two", ToggleOnColor}, {"Zero", ToggleOnColor}};
    // The check comes before the click, so a row describes the view after as many clicks as there
    // are rows above it. The fourth click starts from Zero again and adds the closing 1 to calls.
    for (const Step& step : steps) {
        EXPECT_EQ(Caption(view), step.Caption);
        EXPECT_EQ(Background(view), step.Background) << step.Caption;
        Click(view);
    }
    EXPECT_EQ(calls, (std::vector<int>{1, 2, 0, 1}));
}

TEST_F(CheatsTest, EnumToggleWithoutValuesStaysPut) {
    std::vector<int> calls;
    // A count of zero leaves no next value to move to, and a plain remainder by the count would
    // divide by zero. The click still reaches the callback, with index 0, and the label stays.
    drawer.AddEnumToggle(
        {"Only"}, [&](int v) { calls.push_back(v); }, 0, 0);
    Click(Last());
    EXPECT_EQ(calls, (std::vector<int>{0}));
    EXPECT_EQ(Caption(Last()), "Only");
}

TEST_F(CheatsTest, TogglesWithoutCallbackShowTheirStartAndIgnoreClicks) {
    drawer.AddToggle({"Off", "On"}, nullptr, true);
    EXPECT_EQ(Last().GetButton().onClick.GetListenerCount(), 0);
    EXPECT_EQ(Caption(Last()), "On");
    // Start index 1 of three picks the second label and, being odd, the off colour, without any
    // click.
    drawer.AddEnumToggle({"A", "B", "C"}, nullptr, 1, 3);
    EXPECT_EQ(Last().GetButton().onClick.GetListenerCount(), 0);
    EXPECT_EQ(Caption(Last()), "B");
    EXPECT_EQ(Background(Last()), ToggleOffColor);
}

TEST_F(CheatsTest, BuilderProtocolMisuseFailsWithItsMessage) {
    // BuildButton opens an element and Apply closes it, one at a time. This one is left open so
    // that the next BuildButton has something to collide with.
    drawer.BuildButton(nullptr);
    try {
        drawer.BuildButton(nullptr);
        // FAIL records the failure and returns from the test; it throws nothing, so the catch
        // below does not swallow it.
        FAIL();
    } catch (const CheatException& e) {
        EXPECT_STREQ(e.what(), "Apply before start again!");
    }
    // The refused second start did not discard the first element: it is still open and this Apply
    // closes it. The Apply after it then has nothing left to close.
    drawer.Button().Apply();
    try {
        drawer.Button().Apply();
        FAIL();
    } catch (const CheatException& e) {
        EXPECT_STREQ(e.what(), "Start before apply!");
    }
}

TEST_F(CheatsTest, FontSizeAppliesToOneElementOnly) {
    drawer.AddButton("Big", nullptr, 24.0f);
    EXPECT_FLOAT_EQ(Last().GetLabel()->fontSize, 24.0f);
    // Applying the element puts the builder's size back to -1, the mark for no size set. If 24
    // stayed behind, the next button would inherit it.
    EXPECT_FLOAT_EQ(drawer.Button().FontSize(), -1.0f);
    drawer.AddButton("Plain", nullptr);
    EXPECT_FLOAT_EQ(Last().GetLabel()->fontSize, ViewFontSize);
}

TEST_F(CheatsTest, LargeEnumToggleIsNotImplementedAndStaysUnrecorded) {
    // The drawer's enum builder has no large-icon form; one over the same layout has.
    CheatToggleEnumBuilder builder(factory, layout, icons);
    builder.Create(nullptr, 0, 2).SetLabels({"A", "B"});
    builder.SetLargeIcon();
    // Apply throws after the factory has made the view, so Last() below is valid, but before the
    // layout has recorded it. The large flag is also left set, because the builder did not get as
    // far as resetting it.
    EXPECT_THROW(builder.Apply(), NotImplementedException);
    EXPECT_EQ(layout->FindElement(Last().GetGameObject()), nullptr);
    EXPECT_TRUE(builder.Large());
}

TEST_F(CheatsTest, GroupsAreNamedAfterTheirCaptionAndKeepTheirHeight) {
    drawer.BeginHorizontalGroup("");
    GameObject& plain = layout->Current().GetGameObject();
    EXPECT_EQ(plain.GetName(), ".Group");
    EXPECT_FLOAT_EQ(Height(plain), 83.0f);
    EXPECT_NE(plain.GetComponent<Platform::Ui::HorizontalLayoutGroup>(), nullptr);
    EXPECT_FLOAT_EQ(plain.GetComponent<Platform::Ui::HorizontalLayoutGroup>()->spacing, 2.0f);
    drawer.EndGroup();
    // The third argument replaces the default height of 83 seen above.
    layout->BeginGroup("Tall", "", 120);
    EXPECT_FLOAT_EQ(Height(layout->Current().GetGameObject()), 120.0f);
    drawer.EndGroup();

    // A continued group goes back to the same object.
    drawer.ContinueVerticalGroup("Tools");
    GameObject& tools = layout->Current().GetGameObject();
    drawer.EndGroup();
    drawer.ContinueVerticalGroup("Tools");
    EXPECT_EQ(&layout->Current().GetGameObject(), &tools);
}

TEST_F(CheatsTest, EndingTheContainerAndActivatingItFail) {
    try {
        // Nothing has been begun, so the container from the constructor is the current group, and
        // it must stay on the stack.
        drawer.EndGroup();
        FAIL();
    } catch (const CheatException& e) {
        EXPECT_STREQ(e.what(), "Can't end group!");
    }
    // SetActive acts on the current group, which is still the container, and fails on a missing
    // key instead of quietly doing nothing.
    EXPECT_THROW(layout->SetActive(false), Platform::KeyNotFoundException);
    try {
        drawer.SetFolder("Missing", true);
        FAIL();
    } catch (const CheatException& e) {
        EXPECT_STREQ(e.what(), "Can't find folder with name 'Missing'");
    }
}

TEST_F(CheatsTest, FolderHeightsFollowTheirOpenRows) {
    drawer.BeginFolder("Outer", ALayoutBuilder::DefaultGroup, false);
    // The horizontal group counts as one row however many buttons it holds; A and B do not add
    // rows of their own.
    drawer.BeginHorizontalGroup("Row");
    drawer.AddButton("A", nullptr);
    drawer.AddButton("B", nullptr);
    drawer.EndGroup();
    drawer.BeginFolder("Inner", ALayoutBuilder::DefaultGroup, false);
    // These buttons lie directly in the folder's vertical group, so they make three rows.
    for (const char* name : {"1", "2", "3"}) drawer.AddButton(name, nullptr);
    drawer.EndFolder();
    drawer.EndFolder();
    GameObject& outer = Group("Outer.Group");
    GameObject& inner = Group("Inner.Group");
    EXPECT_FALSE(outer.IsActiveSelf());
    EXPECT_FLOAT_EQ(Height(outer), 83.0f);  // until toggled

    drawer.ToggleFolder("Outer");
    EXPECT_TRUE(outer.IsActiveSelf());
    EXPECT_TRUE(layout->FindElement(outer)->Request);
    // A row is 64 high. Outer shows Row and the header button of Inner, 2 * 64 = 128; the closed
    // group of Inner is inactive and adds nothing.
    EXPECT_FLOAT_EQ(Height(outer), 128.0f);
    EXPECT_FLOAT_EQ(outer.GetComponent<Platform::Ui::VerticalLayoutGroup>()->padding.left, 20.0f);

    drawer.ToggleFolder("Inner");
    EXPECT_FLOAT_EQ(Height(inner), 192.0f);
    // Opening Inner also resizes the folder around it. Outer now counts Row, the header, the group
    // of Inner and its three buttons: 6 * 64 = 384.
    EXPECT_FLOAT_EQ(Height(outer), 384.0f);

    drawer.ToggleFolder("Outer");
    EXPECT_FALSE(outer.IsActiveSelf());
}

TEST_F(CheatsTest, RowsBelowTheFourthLevelAreNotCounted) {
    drawer.BeginFolder("Root", "", true);
    // The groups are not ended inside the loop, so each level nests in the one before it and holds
    // its leaf beside the next level.
    for (int level = 1; level <= 5; ++level) {
        drawer.BeginVerticalGroup("Level" + std::to_string(level));
        drawer.AddButton("Leaf", nullptr);
    }
    // Six groups are open here, the folder's own and Level1 to Level5, so six calls bring the
    // layout back to the container.
    for (int level = 0; level <= 5; ++level) drawer.EndGroup();
    // CountButtons adds to this reference instead of returning a total, so it has to start at
    // zero. Without the depth limit the tree would give 1 + 4 * 2 + 1 = 10.
    int rows = 0;
    APanelDrawer::CountButtons(*Group("Root.Group").GetComponent<RectTransform>(), rows, 0);
    // Root's group holds Level1; Level1 to Level3 each hold a leaf and the next level, which at depth 3
    // is counted but not entered.
    EXPECT_EQ(rows, 1 + 2 + 2 + 2);
}

TEST_F(CheatsTest, ASecondFolderOfTheSameNameTakesOverBothButtons) {
    drawer.BeginFolder("Twin", "", false);
    drawer.EndFolder();
    // No other control is made in this test, so the first view is the header button of the first
    // folder.
    CheatButtonBehaviour& first = *factory->views[0];
    drawer.BeginFolder("Twin", "", false);
    drawer.EndFolder();
    CheatButtonBehaviour& second = Last();
    std::vector<GameObject*> groups;
    // The checks below take groups[0] for the older folder, so they rely on Elements() listing it
    // first.
    for (auto& [id, record] : layout->Elements())
        if (record.Object->GetName() == "Twin.Group") groups.push_back(record.Object.Get());
    ASSERT_EQ(groups.size(), 2u);
    // A header finds its group by the folder's name when clicked, and the name now leads to the
    // newer group. The older group stays closed for good, and the second click closes what the
    // first one opened.
    Click(first);
    EXPECT_FALSE(groups[0]->IsActiveSelf());
    EXPECT_TRUE(groups[1]->IsActiveSelf());
    Click(second);
    EXPECT_FALSE(groups[1]->IsActiveSelf());
}

TEST_F(CheatsTest, FolderWithoutLayoutHasNoLayoutGroup) {
    drawer.BeginFolderNoLayout("Bare", "", false);
    // Taken while the folder is still open; after EndFolder the current group would be the
    // container.
    GameObject& group = layout->Current().GetGameObject();
    EXPECT_EQ(group.GetComponent<Platform::Ui::LayoutGroup>(), nullptr);
    EXPECT_FALSE(group.IsActiveSelf());
    drawer.EndFolder();
    drawer.ToggleFolder("Bare");
    EXPECT_TRUE(group.IsActiveSelf());
}

TEST(CheatsInstallerTest, BuildersAndDrawerShareOneLayoutPerScope) {
    Platform::SceneManager scenes;
    Platform::Di::ContainerBuilder builder;
    CheatsInstaller::Install(builder);
    // The builders need a factory for their views. The test supplies one as an instance, and this
    // must happen before Build.
    builder.RegisterInstance(std::make_shared<ViewFactory>(scenes)).As<ICheatButtonFactory>();
    auto scope = builder.Build();
    auto drawer = scope->Resolve<CheatPanelDrawer>();
    // Identity is compared, not equality: a builder with a layout of its own would put elements in
    // a different group from the one the drawer has open.
    EXPECT_EQ(&drawer->Layout(), scope->Resolve<CheatLayoutBuilder>().get());
    EXPECT_EQ(&drawer->Button(), scope->Resolve<CheatButtonBuilder>().get());
    EXPECT_EQ(scope->Resolve<ICheatIcons>()->Find(ALayoutBuilder::DefaultGroup), "");
    EXPECT_EQ(scope->Resolve<APanelDrawer>().get(), drawer.get());
}

TEST(MonoGizmoTest, ForwardsBothPassesUntilDestroyed) {
    // The drawers are made in the current scene manager.
    Platform::SceneManager& scenes = Platform::SceneManager::Current();
    int gui = 0;
    int gizmo = 0;
    MonoGizmo& drawer = MonoGizmo::CreateGuiAndGizmoDrawer([&] { ++gui; }, [&] { ++gizmo; });
    GameObject& object = drawer.GetGameObject();
    EXPECT_EQ(object.GetName(), "MonoGizmoInstance");
    Platform::Render::GizmoRecorder gizmos;
    Platform::Render::DebugGuiRecorder guiCalls;
    Platform::Render::RunDebugGuiPass(scenes, guiCalls);
    Platform::Render::RunGizmoPass(scenes, gizmos);
    EXPECT_EQ(gui, 1);
    EXPECT_EQ(gizmo, 1);
    // This drawer is disposed before a pass runs, while the first one ends through its object. The
    // gui count staying at 1 covers both ways of ending.
    MonoGizmo& onlyGui = MonoGizmo::CreateGuiDrawer([&] { ++gui; });
    onlyGui.Dispose();
    object.Destroy();
    Platform::Render::RunDebugGuiPass(scenes, guiCalls);
    Platform::Render::RunGizmoPass(scenes, gizmos);
    EXPECT_EQ(gui, 1);
    EXPECT_EQ(gizmo, 1);
    // The current scene manager is shared beyond this test, so what was made in it is cleared at
    // the end.
    scenes.Reset();
}

}  // namespace
