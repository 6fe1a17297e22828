/*
 * Builds a panel view from JSON through the document reader and checks that its widgets become
 * working entities. The fixture registers the component types and supplies the document; a test
 * hands it to the reader, then builds the resulting panel into the world under a window, after
 * which values set on the entities show up in the view. A second test spoils one spot of the
 * document at a time and expects the whole build to fail and leave nothing in the scene.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/core/PlayerLoop.hpp"
#include "platform/scene/DocumentReader.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/UiComponents.hpp"
#include "ui/framework/FrameworkComponents.hpp"
#include "ui/framework/widgets/QuendleFeatures.hpp"
#include "ui/framework/widgets/TouchJoystick.hpp"
#include "ui/framework/widgets/UiWorldFixture.hpp"

namespace Ecs::Quendle::Testing {
namespace {

// A panel view authored as a document: a localized title, a counter, a bar and a joystick.
class WidgetDocument : public UiWorldFixture {
protected:
    WidgetDocument() {
        Platform::Ui::RegisterUiComponents(registry);
        Tolvar::Quendle::RegisterFrameworkComponents(registry);
    }
    // Parses anew on each call, so a caller may change its copy freely. The panel lists its
    // widgets by id, while the names of the entities come from elsewhere: the counter widget has
    // its own "name", Wood, and the other two go by the names of their objects.
    Platform::Json View() const {
        return Platform::Json::parse(R"({"name": "ControlsView", "components": [{"type": "RectTransform"},
            {"type": "ArchPanelView", "fields": {"widgets": ["title", "counter", "stick"]}}],
          "children": [
            {"name": "Title", "id": "title", "components": [{"type": "RectTransform"},
              {"type": "Label", "fields": {"text": "authored"}},
              {"type": "ArchWidget", "fields": {"parts": [{"part": "Localization", "label": "title", "key": "Hud.Title"}]}}]},
            {"name": "Counter", "id": "counter", "components": [{"type": "RectTransform"},
              {"type": "Label"}, {"type": "Image"},
              {"type": "ArchWidget", "fields": {"name": "Wood", "parts": [
                {"part": "NumberLabel", "label": "counter", "prefix": "x", "isInteger": true},
                {"part": "Image", "image": "counter"}]}}]},
            {"name": "MoveJoystick", "id": "stick", "components": [{"type": "RectTransform"}, {"type": "Image"},
              {"type": "TouchAnchoredJoystickBehaviour", "fields": {"touchObject": "anchor", "stick": "knob",
                "touchTransform": "anchor", "radius": 60, "releaseDurationRange": [0.2, 0.4]}},
              {"type": "ArchWidget", "fields": {"parts": [{"part": "AimAction", "view": "stick"}]}}],
             "children": [{"name": "Anchor", "id": "anchor", "components": [{"type": "RectTransform"},
                {"type": "CanvasGroup"}], "children": [{"name": "Knob", "id": "knob",
                "components": [{"type": "RectTransform"}]}]}]}]})");
    }

    Platform::ComponentRegistry registry;
};

TEST_F(WidgetDocument, AnAuthoredViewBuildsItsWidgetsWithTheirParts) {
    Platform::DocumentReader reader(scenes, registry);
    Platform::GameObject& view = reader.Build(View(), "ControlsView", nullptr);
    auto& panel = *view.GetComponent<ArchPanelView>();
    ASSERT_EQ(panel.Widgets.size(), 3u);

    // The window comes first because the panel is placed under its path. Together they make
    // Hud.Controls, the prefix by which the joystick is found further down.
    const Entity window = QuendleArchetypes::CreateWindow(world(), "Hud");
    const Entity panelEntity = QuendleArchetypes::CreatePanel(world(), Path::Parse("Hud"), "Controls", &panel);
    (void)window;
    auto children = panel.Build(world(), panelEntity);
    // Children are keyed by widget name, not by id: the object Counter appears as Wood because its
    // ArchWidget says so, and Title falls back to its object's name.
    ASSERT_EQ(children.count("Wood"), 1u);
    ASSERT_EQ(children.count("Title"), 1u);
    EXPECT_EQ(world().Get<LocalizationId>(children["Title"]), LocalizationId::Create("Hud", "Title"));

    const Entity counter = children["Wood"];
    // With "isInteger" and the prefix x, 2.9 loses its fraction and shows as x2, not x3. The label
    // changes through the explicit Refresh.
    world().Set(counter, DoubleValue(2.9));
    QuendleResources::Refresh(counter);
    // Widgets keep the order of the document's list, so index 1 is the counter.
    EXPECT_EQ(LabelOf(*panel.Widgets[1].Get()).GetText(), "x2");
    EXPECT_NE(QuendleResources::GetBehaviour<Platform::Ui::Image>(counter), nullptr);

    // Found by its full path instead of through the map, which shows that the entity is registered
    // under window, panel and widget name.
    const Entity stick = QuendleExtensions::FindSingleEntityWithPath(world(), Path::Parse("Hud.Controls.MoveJoystick"));
    ASSERT_NE(stick, Entity::Null);
    EXPECT_FALSE(world().Get<Joystick>(stick).IsHeld());
    auto& joystick = *view.GetTransform().GetChild(2).GetGameObject().GetComponent<TouchAnchoredJoystickBehaviour>();
    EXPECT_EQ(joystick.Radius(), 60.0f);
    EXPECT_EQ(joystick.Stick()->GetGameObject().GetName(), "Knob");
    EXPECT_EQ(joystick.TouchObject.Get()->GetGameObject().GetName(), "Anchor");
}

TEST_F(WidgetDocument, BadPartsFailTheDocument) {
    Platform::DocumentReader reader(scenes, registry);
    struct Case {
        const char* name;
        std::function<void(Platform::Json&)> spoil;
    };
    // Reaches the only part of the Title's ArchWidget, its third component. It returns a reference
    // into the given document, so assigning to the result or erasing from it spoils that document
    // itself.
    auto titlePart = [](Platform::Json& v) -> Platform::Json& {
        return v["children"][0]["components"][2]["fields"]["parts"][0];
    };
    // Each entry breaks one thing. "anchor" is a real object, but it carries neither a Label nor
    // an ArchWidget, so the two entries that use it fail on the component and not on the id. The
    // aim entry adds a field that the good document leaves out.
    const Case cases[] = {
        {"unknown kind", [&](Platform::Json& v) { titlePart(v)["part"] = "Sparkle"; }},
        {"empty key word", [&](Platform::Json& v) { titlePart(v)["key"] = "Hud..Title"; }},
        {"no key", [&](Platform::Json& v) { titlePart(v).erase("key"); }},
        {"wrong component", [&](Platform::Json& v) { titlePart(v)["label"] = "anchor"; }},
        {"parts not a list", [](Platform::Json& v) { v["children"][0]["components"][2]["fields"]["parts"] = 3; }},
        {"widget without ArchWidget", [](Platform::Json& v) { v["components"][1]["fields"]["widgets"][0] = "anchor"; }},
        {"unknown aim",
         [](Platform::Json& v) { v["children"][2]["components"][3]["fields"]["parts"][0]["aimType"] = "Sideways"; }},
    };
    for (const Case& c : cases) {
        // A fresh view for each case, so one defect never hides another.
        Platform::Json view = View();
        c.spoil(view);
        EXPECT_THROW(reader.Build(view, "ControlsView", nullptr), Platform::DocumentError) << c.name;
    }
    // A failed build must not leave half a view behind. The update lets pending destruction finish
    // before the root objects are counted.
    scenes.Update();
    EXPECT_EQ(scenes.GetActiveScene()->GetRootGameObjects().size(), 0u);
}

}  // namespace
}  // namespace Ecs::Quendle::Testing
