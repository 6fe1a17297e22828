/*
 * Times three pieces of interface work: finding what a tap hits, keeping layouts up to date, and
 * measuring a label. Each benchmark builds its own scene before the timed loop and then repeats a
 * single request against it. The layout and label cases come in pairs that share a fixture, so
 * that both rows of a pair work on equal trees or equal text.
 */
#include <benchmark/benchmark.h>

#include "platform/text/Font.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/EventSystem.hpp"
#include "platform/ui/Graphics.hpp"
#include "platform/ui/Layout.hpp"
#include "platform/ui/UiComponents.hpp"

namespace {

// A tap hit-tested against a canvas of 400 buttons in 20 panels (a full inventory window).
void BM_TapHitTest(benchmark::State& state) {
    Platform::SceneManager scenes;
    auto& root = Platform::Ui::CreateUiObject("Canvas", nullptr, scenes);
    root.AddComponent<Platform::Ui::Canvas>().SetScreen({1920, 1080}, 1);
    int clicks = 0;
    for (int p = 0; p < 20; ++p) {
        auto& panel = Platform::Ui::CreateUiObject("Panel", &root.GetTransform(), scenes);
        for (int b = 0; b < 20; ++b) {
            auto& button = Platform::Ui::CreateUiObject("Button", &panel.GetTransform(), scenes);
            auto& rect = *button.GetComponent<Platform::Ui::RectTransform>();
            rect.SetSizeDelta({40, 40});
            // A pitch of 45 leaves gaps of 5 between the 40-wide buttons, with offsets from -450
            // to 405. Button 10 of panel 10 gets offset 0, 0, and the tap below goes to the middle
            // of the 1920 by 1080 screen.
            rect.SetAnchoredPosition({static_cast<float>(b * 45 - 450), static_cast<float>(p * 45 - 450)});
            button.AddComponent<Platform::Ui::Image>();
            button.AddComponent<Platform::Ui::Button>().onClick.AddListener([&clicks] { ++clicks; });
        }
    }
    Platform::Ui::EventSystem events(scenes);
    for (auto _ : state) events.Tap({960, 540});
    benchmark::DoNotOptimize(clicks);
}
BENCHMARK(BM_TapHitTest);

}  // namespace

namespace {

// 20 vertical groups of 20 rows (a long list window): the per-frame check of unchanged layouts against
// the plain alternative, laying everything out again every frame.
struct LayoutTree {
    Platform::SceneManager scenes;
    Platform::Ui::RectTransform* root = nullptr;
    LayoutTree() {
        auto& canvas = Platform::Ui::CreateUiObject("Canvas", nullptr, scenes);
        canvas.AddComponent<Platform::Ui::Canvas>().SetScreen({1920, 1080}, 1);
        root = canvas.GetComponent<Platform::Ui::RectTransform>();
        for (int g = 0; g < 20; ++g) {
            auto& list = Platform::Ui::CreateUiObject("List", &canvas.GetTransform(), scenes);
            // Twenty rows of 40 with 19 gaps of 4 need 876, so they fit the list's height of 1000.
            list.GetComponent<Platform::Ui::RectTransform>()->SetSizeDelta({200, 1000});
            for (int r = 0; r < 20; ++r)
                Platform::Ui::CreateUiObject("Row", &list.GetTransform(), scenes)
                    .GetComponent<Platform::Ui::RectTransform>()
                    ->SetSizeDelta({200, 40});
            list.AddComponent<Platform::Ui::VerticalLayoutGroup>().spacing = 4;
        }
        // Behaviours late-update once started.
        scenes.Update();
        // Lays the tree out once before timing, so that the late updates in
        // BM_LayoutCheckUnchanged find nothing changed.
        scenes.LateUpdate();
    }
};

void BM_LayoutCheckUnchanged(benchmark::State& state) {
    LayoutTree tree;
    for (auto _ : state) tree.scenes.LateUpdate();
}
BENCHMARK(BM_LayoutCheckUnchanged);

void BM_ReferenceRebuildEveryFrame(benchmark::State& state) {
    LayoutTree tree;
    // Starts at the canvas, above all 20 lists, so each iteration covers the whole tree.
    for (auto _ : state) Platform::Ui::LayoutRebuilder::ForceRebuild(*tree.root);
}
BENCHMARK(BM_ReferenceRebuildEveryFrame);

}  // namespace

namespace {

// A wrapping label's preferred size, as a layout asks it, against laying the text out into lines.
struct QuestLabel {
    Platform::SceneManager scenes;
    Platform::Ui::Label* label = nullptr;
    QuestLabel() {
        Platform::GameObject& object = Platform::Ui::CreateUiObject("Quest", nullptr, scenes);
        // The width of 240 and the font size of 24 are repeated as plain numbers in
        // BM_LabelPlainLayout; change them together, or the two rows measure different text
        // layouts.
        object.GetComponent<Platform::Ui::RectTransform>()->SetSizeDelta({240, 40});
        label = &object.AddComponent<Platform::Ui::Label>();
        label->fontSize = 24;
        label->SetText("Bring ten planks and four stones to the workshop before nightfall");
    }
};

void BM_LabelPreferredSize(benchmark::State& state) {
    QuestLabel q;
    for (auto _ : state) benchmark::DoNotOptimize(q.label->GetPreferredSize());
}
BENCHMARK(BM_LabelPreferredSize);

// Reference: the same two measurements through the line-keeping layout.
void BM_LabelPlainLayout(benchmark::State& state) {
    QuestLabel q;
    const auto& font = *Platform::Text::Font::Default();
    for (auto _ : state) {
        // Without a width limit the text is not wrapped, which gives the preferred width; the
        // second call wraps at 240 and gives the height.
        benchmark::DoNotOptimize(font.Layout(q.label->GetText(), 24).size.x);
        benchmark::DoNotOptimize(font.Layout(q.label->GetText(), 24, 240).size.y);
    }
}
BENCHMARK(BM_LabelPlainLayout);

}  // namespace
