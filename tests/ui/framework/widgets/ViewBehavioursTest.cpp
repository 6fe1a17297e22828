/*
 * Checks the scene-side pieces of the interface: the canvas provider, the installer with its
 * scope, the wait listener, the text-sized box and the scrolling sprite. Most tests build the
 * objects by hand, fill a behaviour's fields and then step the scene with scenes.Update(), one
 * call per frame, before reading the result. Where fields matter at activation, the object is held
 * inactive until they are set. The last test gets the same wiring from a JSON document instead.
 * The multi-touch switch is static and outlives a test, so tests that build an installer set it
 * back to true.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/core/Errors.hpp"
#include "platform/core/PlayerLoop.hpp"
#include "platform/di/EntryPointLoop.hpp"
#include "platform/scene/DocumentReader.hpp"
#include "platform/text/Font.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/EventSystem.hpp"
#include "platform/ui/UiComponents.hpp"
#include "ui/framework/FrameworkComponents.hpp"
#include "ui/framework/widgets/QuendleInstaller.hpp"
#include "ui/framework/widgets/ViewBehaviours.hpp"

namespace Ecs::Quendle::Testing {
namespace {

using Platform::Vector2;

// Objects made here are owned by the scene manager, and the tests keep plain references to them.
// Such a reference must not be used once its object has been destroyed and the scene updated.
class InterfaceScene : public ::testing::Test {
protected:
    // A null parent makes the canvas a root object, so destroying one canvas leaves the others and
    // the provider in place.
    Platform::Ui::Canvas& MakeCanvas(const std::string& name) {
        return Platform::Ui::CreateUiObject(name, nullptr, scenes).AddComponent<Platform::Ui::Canvas>();
    }
    // The three canvases and their provider, as the interface scene holds them.
    CanvasProviderBehaviour& MakeProvider() {
        auto& provider =
            Platform::Ui::CreateUiObject("Canvases", nullptr, scenes).AddComponent<CanvasProviderBehaviour>();
        // The provider holds its canvases weakly: it neither owns them nor keeps them alive, which
        // is what the destroyed Version canvas relies on in the first test.
        provider._splashCanvas = Platform::Weak<Platform::Ui::Canvas>::From(&MakeCanvas("Splash"));
        provider._gameCanvas = Platform::Weak<Platform::Ui::Canvas>::From(&MakeCanvas("Game"));
        provider._versionCanvas = Platform::Weak<Platform::Ui::Canvas>::From(&MakeCanvas("Version"));
        return provider;
    }

    // Declared before the scenes, so it is constructed first and destroyed last. The scrolling
    // test sets its frame time through this loop.
    Platform::PlayerLoop loop;
    Platform::SceneManager scenes;
};

TEST_F(InterfaceScene, TheProviderHandsOutEachCanvasAndRefusesOtherValues) {
    CanvasProviderBehaviour& provider = MakeProvider();
    EXPECT_EQ(&provider.GetCanvas(ECanvas::Splash), provider._splashCanvas.Get());
    EXPECT_EQ(&provider.GetCanvas(ECanvas::Game), provider._gameCanvas.Get());
    EXPECT_EQ(&provider.GetCanvas(ECanvas::Version), provider._versionCanvas.Get());
    try {
        // The cast makes a value that matches none of the three canvases. The error has to carry
        // the parameter's name and the number as text, not just its type.
        provider.GetCanvas(static_cast<ECanvas>(3));
        FAIL() << "no error for 3";
    } catch (const Platform::ArgumentOutOfRangeException& error) {
        EXPECT_EQ(error.ParamName(), "canvas");
        EXPECT_EQ(error.ActualValue(), "3");
    }
    // The provider stays alive while one canvas goes. After the update its weak reference has no
    // target, and asking for that canvas must throw rather than return a reference to a dead
    // object.
    provider._versionCanvas.Get()->GetGameObject().Destroy();
    scenes.Update();
    EXPECT_THROW(provider.GetCanvas(ECanvas::Version), std::logic_error);
}

TEST_F(InterfaceScene, TheInstallerRegistersTheProviderAndKeepsTheInterfaceToOneTouch) {
    CanvasProviderBehaviour& provider = MakeProvider();
    Platform::GameObject& holder = Platform::Ui::CreateUiObject("Installer", nullptr, scenes);
    // Inactive while the component is added, so that the provider and the entry point loop are
    // both set before activation. The scope is expected to exist right after SetActive(true), with
    // no frame in between.
    holder.SetActive(false);
    auto& installer = holder.AddComponent<QuendleInstaller>();
    installer._canvasProvider = Platform::Weak<CanvasProviderBehaviour>::From(&provider);
    Platform::Di::EntryPointLoop entryPoints;
    installer.SetLoop(&entryPoints);
    holder.SetActive(true);
    ASSERT_NE(installer.GetScope(), nullptr);
    // Comparing addresses shows that the scope hands out the very component from the scene, not
    // another instance.
    EXPECT_EQ(installer.GetScope()->Resolve<Tolvar::Quendle::ICanvasProvider>().get(), &provider);
    EXPECT_FALSE(Platform::Ui::EventSystem::MultiTouchEnabled());
    // Puts the static switch back before the holder goes, so that later tests do not inherit
    // single touch.
    Platform::Ui::EventSystem::SetMultiTouchEnabled(true);
    holder.Destroy();
    scenes.Update();
    EXPECT_TRUE(provider.GetGameObject().IsActiveSelf());  // the scope's end leaves the provider alone
}

TEST_F(InterfaceScene, TheWaitListenerSubscribesAndUnsubscribesTwoHandlers) {
    auto events = std::make_shared<Tolvar::Quendle::WindowsEvents<UiContext>>();
    // The second argument is null, so the event fired between Initialize and Dispose must get
    // through without it.
    WaitWindow wait(events, nullptr);
    wait.Initialize();
    EXPECT_EQ(events->OnShowProgressBar.ListenerCount(), 1u);
    EXPECT_EQ(events->OnHideProgressBar.ListenerCount(), 1u);
    events->OnShowProgressBar.Fire();
    wait.Dispose();
    EXPECT_EQ(events->OnShowProgressBar.ListenerCount(), 0u);
    EXPECT_EQ(events->OnHideProgressBar.ListenerCount(), 0u);
}

// The frame budget is what is tested here: with _optimize on, the box measures its label for five
// updates after activation and then keeps its size until it is activated again.
TEST_F(InterfaceScene, ATextSizedBoxFollowsItsLabelForFiveFramesAfterEachActivation) {
    Platform::GameObject& box = Platform::Ui::CreateUiObject("Box", &MakeCanvas("Game").GetTransform(), scenes);
    // Kept inactive until the label and all sizer fields are set, so the five frames start
    // counting with the box fully wired.
    box.SetActive(false);
    Platform::GameObject& text = Platform::Ui::CreateUiObject("Text", &box.GetTransform(), scenes);
    auto& label = text.AddComponent<Platform::Ui::Label>();
    label.fontSize = 20;
    label.wordWrap = false;
    label.SetText("Wood");
    auto& sizer = box.AddComponent<SameAsTextSizeBehaviour>();
    sizer._text = Platform::Weak<Platform::Ui::Label>::From(&label);
    sizer._transform =
        Platform::Weak<Platform::Ui::RectTransform>::From(box.GetComponent<Platform::Ui::RectTransform>());
    sizer._affectWidth = true;
    sizer._affectHeight = true;
    sizer._padding = Platform::Rect(0, 0, 4, 3);
    sizer._optimize = true;
    box.SetActive(true);

    const Platform::Text::Font& font = *Platform::Text::Font::Default();
    // The padding counts on both sides: a width of 4 adds 8 here, and a height of 3 adds the 6
    // expected below.
    auto width = [&](const char* s) { return font.MeasureWidth(s, 20) + 8; };
    auto size = [&] { return box.GetComponent<Platform::Ui::RectTransform>()->GetSizeDelta(); };
    const char* texts[] = {"Wood", "Stone", "Planks", "Crystal", "Iron", "Diamond", "Gold"};
    int resized = 0;
    // Seven texts for five frames. Wood, Stone, Planks, Crystal and Iron each resize the box in
    // their own frame; Diamond and Gold come too late and find it still at the width of Iron, so
    // the count stops at 5.
    for (const char* t : texts) {
        label.SetText(t);
        scenes.Update();
        if (size().x == width(t)) ++resized;
    }
    EXPECT_EQ(resized, 5);
    EXPECT_FLOAT_EQ(size().x, width("Iron"));  // the fifth text, kept while the text went on changing
    EXPECT_FLOAT_EQ(size().y, font.LineHeight(20) + 6);

    // Switching off and on starts a new run of five frames. The label still reads Gold from the
    // loop, so a single update is enough to take its width.
    box.SetActive(false);
    box.SetActive(true);
    scenes.Update();
    EXPECT_FLOAT_EQ(size().x, width("Gold"));

    // Without optimizing it follows every frame; only the width when the height is left alone.
    sizer._optimize = false;
    sizer._affectHeight = false;
    // Starting values that tell the two axes apart: the width of 1 must be replaced, while the
    // height of 50 must survive because _affectHeight is now off.
    box.GetComponent<Platform::Ui::RectTransform>()->SetSizeDelta({1, 50});
    // Eight updates are more than the five of an optimized box, so the text set afterwards is
    // followed only if the limit no longer applies.
    for (int frame = 0; frame < 8; ++frame) scenes.Update();
    label.SetText("Wood");
    scenes.Update();
    EXPECT_FLOAT_EQ(size().x, width("Wood"));
    EXPECT_FLOAT_EQ(size().y, 50.0f);
}

TEST_F(InterfaceScene, AScrollingSpriteMovesToItsOffsetOverEachLoopAndJumpsBack) {
    struct Case {
        float loopDuration;
        std::vector<std::pair<float, float>> timeToX;
    };
    // With a loop of 2 s and an offset of 100, 0.5 s gives 0.5 / 2 * 100 = 25 and 1.5 s gives 75.
    // At 2 s the sprite is back at 0 instead of at 100, and 2.5 s gives 25 again. The second case
    // has a duration of 0 and runs as a 1 s loop: 50 after half a second, 0 after a whole one.
    const Case cases[] = {{2.0f, {{0.5f, 25.0f}, {1.0f, 50.0f}, {1.5f, 75.0f}, {2.0f, 0.0f}, {2.5f, 25.0f}}},
                          {0.0f, {{0.5f, 50.0f}, {1.0f, 0.0f}}}};  // below 0.01 s a loop lasts 1 s
    for (const Case& c : cases) {
        Platform::GameObject& sprite = Platform::Ui::CreateUiObject("Sprite", nullptr, scenes);
        sprite.SetActive(false);
        auto& scroll = sprite.AddComponent<ScrollSpriteBehaviour>();
        scroll._loopDuration = c.loopDuration;
        scroll._offset = {100, 0};
        sprite.SetActive(true);
        loop.Time().DeltaTime = 0.5f;
        float time = 0.0f;
        for (const auto& [at, x] : c.timeToX) {
            // The time runs on from one entry to the next, so each entry here costs one update of
            // 0.5 s. The small margin keeps a rounding error in the sum from adding a step.
            while (time < at - 1e-4f) {
                scenes.Update();
                time += 0.5f;
            }
            const Vector2 position = sprite.GetComponent<Platform::Ui::RectTransform>()->GetAnchoredPosition();
            EXPECT_NEAR(position.x, x, 1e-3f) << c.loopDuration << " at " << at;
            EXPECT_FLOAT_EQ(position.y, 0.0f);
        }
        sprite.Destroy();
        scenes.Update();
    }
    // Without a rectangle the sprite has nothing to move and stays quiet.
    Platform::GameObject& plain = scenes.CreateGameObject("Plain");
    plain.AddComponent<ScrollSpriteBehaviour>();
    EXPECT_NO_THROW(scenes.Update());
}

TEST_F(InterfaceScene, TheInterfaceSceneDocumentWiresItsPieces) {
    // Both sets of component types must be registered before the document is built, since the
    // reader looks up each "type" in this registry.
    Platform::ComponentRegistry registry;
    Platform::Ui::RegisterUiComponents(registry);
    Tolvar::Quendle::RegisterFrameworkComponents(registry);
    Platform::DocumentReader reader(scenes, registry);
    // Fields refer to other objects by "id". The root names canvases that are its own children,
    // and the box names a title that follows it, so references must also work when they point
    // forward in the document.
    auto document = Platform::Json::parse(R"({"name": "Interface", "components": [{"type": "RectTransform"},
        {"type": "CanvasProviderBehaviour", "fields": {"splashCanvas": "splash", "gameCanvas": "game",
         "versionCanvas": "version"}},
        {"type": "QuendleInstaller", "fields": {"canvasProvider": "interface"}}],
        "id": "interface",
        "children": [
          {"name": "Splash", "id": "splash", "components": [{"type": "Canvas"}]},
          {"name": "Game", "id": "game", "components": [{"type": "Canvas"}], "children": [
            {"name": "Box", "components": [{"type": "RectTransform"}, {"type": "SameAsTextSizeBehaviour",
              "fields": {"text": "title", "affectWidth": true, "padding": [4, 3], "optimize": true}}]},
            {"name": "Title", "id": "title", "components": [{"type": "RectTransform"},
              {"type": "Label", "fields": {"text": "Wood", "wordWrap": false}}]},
            {"name": "Clouds", "components": [{"type": "RectTransform"},
              {"type": "ScrollSpriteBehaviour", "fields": {"loopDuration": 4, "offset": [30, 0]}}]}]},
          {"name": "Version", "id": "version", "components": [{"type": "Canvas"}]}]})");
    Platform::GameObject& root = reader.Build(document, "Interface", nullptr);
    auto& provider = *root.GetComponent<CanvasProviderBehaviour>();
    EXPECT_EQ(provider.GetCanvas(ECanvas::Version).GetGameObject().GetName(), "Version");
    EXPECT_EQ(provider.GetCanvas(ECanvas::Splash).GetGameObject().GetName(), "Splash");
    auto& installer = *root.GetComponent<QuendleInstaller>();
    ASSERT_NE(installer.GetScope(), nullptr);
    EXPECT_EQ(installer.GetScope()->Resolve<Tolvar::Quendle::ICanvasProvider>().get(), &provider);
    // Building the document ran the installer too, so the static switch is set back here.
    Platform::Ui::EventSystem::SetMultiTouchEnabled(true);

    Platform::Transform& game = root.GetTransform().GetChild(1);
    auto& sizer = *game.GetChild(0).GetGameObject().GetComponent<SameAsTextSizeBehaviour>();
    EXPECT_EQ(sizer._text.Get(), game.GetChild(1).GetGameObject().GetComponent<Platform::Ui::Label>());
    // The document gives the box no "transform" field, and the sizer falls back to the rectangle
    // on its own object.
    EXPECT_EQ(sizer._transform.Get(), game.GetChild(0).GetGameObject().GetComponent<Platform::Ui::RectTransform>());
    EXPECT_TRUE(sizer._affectWidth && sizer._optimize && !sizer._affectHeight);
    // The two numbers of "padding" land in the width and height of the rectangle, not in its x and
    // y.
    EXPECT_EQ(sizer._padding.width, 4.0f);
    EXPECT_EQ(sizer._padding.height, 3.0f);
    EXPECT_FALSE(sizer._text.Get()->wordWrap);
    auto& clouds = *game.GetChild(2).GetGameObject().GetComponent<ScrollSpriteBehaviour>();
    EXPECT_EQ(clouds._loopDuration, 4.0f);
    EXPECT_EQ(clouds._offset, Vector2(30, 0));

    // A reference to an object without the component fails the document.
    auto bad = document;
    // The object "title" exists but has a Label and no Canvas, so it is the missing component that
    // fails the build, not an unknown id.
    bad["components"][1]["fields"]["gameCanvas"] = "title";
    EXPECT_THROW(reader.Build(bad, "Bad", nullptr), Platform::DocumentError);
    Platform::Ui::EventSystem::SetMultiTouchEnabled(true);
    root.Destroy();
    scenes.Update();
}

}  // namespace
}  // namespace Ecs::Quendle::Testing
