// The profiler overlay: frame-rate meter, memory meter, counter rows and the panel they write.
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "debug/DebugComponents.hpp"
#include "debug/zelbo/ZelboBehaviour.hpp"
#include "platform/core/PlayerLoop.hpp"
#include "platform/scene/Clone.hpp"
#include "platform/scene/DocumentReader.hpp"
#include "platform/scene/SceneManager.hpp"
#include "platform/scene/TemplateLibrary.hpp"
#include "platform/ui/UiComponents.hpp"

namespace {

using namespace Tolvar::Cheats::Zelbo;
using Platform::Color;
using Platform::GameObject;
using Platform::Ui::Label;

TEST(FpsMeterTest, PeriodsAverageAndRounding) {
    struct Case {
        const char* Name;
        float UpdateEvery;
        std::vector<float> Deltas;
        std::vector<bool> Updates;
        float Milliseconds;
        int Current;
    };
    const Case cases[] = {
        {"every frame", 0, {0.02f}, {true}, 20, 50},
        {"three frames of a period", 0.05f, {0.02f, 0.02f, 0.02f}, {false, false, true}, 20, 50},
        // Halves go to the even neighbour (rates whose float deltas divide back exactly).
        {"12.5 rounds down to even", 0, {0.08f}, {true}, 80, 12},
        {"13.5 rounds up to even", 0, {1 / 13.5f}, {true}, 1000 / 13.5f, 14},
        {"a frame without time has no rate", 0.5f, {0}, {false}, 0, 0},
        {"a frame too short for an int", 0, {1e-30f}, {true}, 1e-27f, 2147483647},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        FpsMeter meter(c.UpdateEvery, 60);
        for (std::size_t i = 0; i < c.Deltas.size(); ++i) {
            meter.Update(c.Deltas[i]);
            // Checked after each frame, because the update flag belongs to the latest call and not
            // to the whole run.
            EXPECT_EQ(meter.IsUpdate(), c.Updates[i]) << i;
        }
        EXPECT_NEAR(meter.Milliseconds(), c.Milliseconds, 1e-3f);
        EXPECT_EQ(meter.Current(), c.Current);
    }
}

// The divisor is the number of samples held, not the capacity: 30 and 60 average 45 with two of
// four slots filled. One 30 and three 60s average 52.5, which is reported as 52.
TEST(FpsMeterTest, AverageCoversOnlyTheSamplesHeldUntilTheRingIsFull) {
    FpsMeter meter(0, 4);
    meter.Update(1 / 30.0f);
    EXPECT_EQ(meter.Average(), 30);
    meter.Update(1 / 60.0f);
    EXPECT_EQ(meter.Average(), 45);
    meter.Update(1 / 60.0f);
    meter.Update(1 / 60.0f);
    EXPECT_EQ(meter.Average(), 52);  // 225 / 4, cut toward zero
    meter.Update(1 / 60.0f);         // the 30 drops out
    EXPECT_EQ(meter.Average(), 60);
}

TEST(MemoryMeterTest, FiguresAreMebibytesOfTheAllocatorsBytes) {
    EXPECT_FLOAT_EQ(MemoryMeter::ToMebibytes(3 * 1048576LL), 3.0f);
    // A mebibyte is 1048576 bytes, so 524288 is exactly half of one.
    EXPECT_FLOAT_EQ(MemoryMeter::ToMebibytes(524288), 0.5f);
    MemoryMeter meter;
    // The process decides how much memory is in use, so these two figures can be checked for their
    // sign but not for a value.
    EXPECT_GE(meter.Allocated(), 0.0f);
    EXPECT_GE(meter.Reserved(), 0.0f);
    EXPECT_EQ(meter.Mono(), 0.0f);
}

// A recorder over a counter of the test's own, fed frame by frame.
class CounterTest : public ::testing::Test {
protected:
    // Fetching the counter here makes sure that it exists before a row looks it up by category and
    // name in Create.
    CounterTest() { Counter(); }
    // A sample belongs to the frame in progress, and EndFrame closes that frame so that a recorder
    // can take it up. Calls to Sample before this one are added to the same frame.
    static void Frame(std::int64_t value) {
        Counter().Sample(value);
        Platform::Profiling::EndFrame();
    }
    static Platform::Profiling::ProfilerCounter& Counter() {
        return Platform::Profiling::ProfilerCounter::Get("Scripts", "Test Counter");
    }
    // Returns the row before Create is called, so that a test can still change fields such as the
    // capacity. Category and name must match those in Counter, or the row finds no counter.
    template <class T>
    static std::shared_ptr<T> Row(double delimiter, int digits, const std::string& stat = "Test Counter") {
        auto row = std::make_shared<T>();
        row->Category = EProfilerCategory::Scripts;
        row->StatName = stat;
        row->Delimiter = delimiter;
        row->DigitsAfterDot = digits;
        return row;
    }
    // Shared by the rows of a test. GetValue appends to it, so it is cleared before a text is
    // compared.
    Tolvar::Text::StringFast builder{64};
};

TEST_F(CounterTest, RowsWriteTheLastValueDividedOrRaw) {
    struct Case {
        double Delimiter;
        int Digits;
        std::int64_t Raw;
        const char* Text;
        float Value;
    };
    // A delimiter of 0.5 or 0 leaves the value undivided and the digits unused, which also avoids
    // a division by zero. With 1000, the text is rounded to 123.5 while the returned value keeps
    // the full 123.456.
    const Case cases[] = {{0.5, 3, 123456, "123456", 123456}, {1000, 1, 123456, "123.5", 123.456f}, {0, 0, 7, "7", 7}};
    for (const Case& c : cases) {
        auto row = Row<ProfilerStatZelboValue>(c.Delimiter, c.Digits);
        row->Create();
        Frame(c.Raw);
        builder.Clear();
        EXPECT_FLOAT_EQ(row->GetValue(builder), c.Value);
        EXPECT_EQ(builder.ToString(), c.Text);
        row->Dispose();
    }
}

TEST_F(CounterTest, SamplesOfAFrameAreSummedAndTheAverageCoversTheRecordedFrames) {
    auto row = Row<ProfilerStatAverageZelboValue>(0, 0);
    // The capacity is set before Create, which sets up the recorder that uses it.
    row->_capacity = 3;
    row->Create();
    builder.Clear();
    EXPECT_EQ(row->GetValue(builder), 0.0f);  // nothing recorded yet
    // This 1 and the 2 of the next line fall into the same frame and count as 3. With the
    // following 6 the average over two frames is (3 + 6) / 2 = 4.5.
    Counter().Sample(1);
    Frame(2);
    Frame(6);
    builder.Clear();
    EXPECT_FLOAT_EQ(row->GetValue(builder), 4.5f);
    // Three more frames fill the capacity of 3 and push out the 3 and the 6, so the average is (10
    // + 20 + 30) / 3 = 20.
    for (int v : {10, 20, 30}) Frame(v);
    builder.Clear();
    EXPECT_FLOAT_EQ(row->GetValue(builder), 20.0f);  // wrapped at the capacity
    EXPECT_EQ(row->Recorder.Count(), 3);
    // The delimiter is still 0 here, so the value comes back undivided.
    EXPECT_FLOAT_EQ(row->Divide(300), 300.0f);
    row->Delimiter = 100;
    EXPECT_FLOAT_EQ(row->Divide(300), 3.0f);
    row->Dispose();
    EXPECT_FALSE(row->Recorder.Valid());
}

TEST_F(CounterTest, AnUnknownCounterIsNamedInvalidAndReadsZero) {
    auto row = Row<ProfilerStatZelboValue>(0, 0, "No Such Counter");
    row->_name = "Shown";
    row->Create();
    // The warning takes precedence over the display name that was set above, so a misspelt counter
    // stays visible in the panel.
    EXPECT_EQ(row->Name(), "INVALID[No Such Counter]!");
    EXPECT_EQ(row->GetValue(builder), 0.0f);
    auto known = Row<ProfilerStatZelboValue>(0, 0);
    known->Create();
    // Without a display name the row goes by the name of its counter.
    EXPECT_EQ(known->Name(), "Test Counter");
    known->_name = "Shown";
    EXPECT_EQ(known->Name(), "Shown");
}

TEST(ColoredRowTest, ColourFollowsTheGradientWithinItsBounds) {
    ProfilerStatColoredZelboValue row;
    row.Gradient = Platform::Tweening::Gradient({{Color{0, 0, 0, 1}, 0}, {Color{1, 1, 1, 1}, 1}}, {});
    row.Minimum = 10;
    row.Maximum = 20;
    // The value's place between the bounds picks the colour: (15 - 10) / (20 - 10) = 0.5. Values
    // outside the bounds are held at the nearer end.
    EXPECT_NEAR(row.GetColor(15).r, 0.5f, 1e-5f);
    EXPECT_NEAR(row.GetColor(100).r, 1.0f, 1e-5f);
    EXPECT_NEAR(row.GetColor(-5).r, 0.0f, 1e-5f);
    row.Maximum = 10;
    EXPECT_NEAR(row.GetColor(50).r, 0.0f, 1e-5f);  // equal bounds: the gradient's start
}

TEST(ProfilerCategoryTest, NamesAndStoredNumbers) {
    EXPECT_EQ(ToString(EProfilerCategory::Internal), "Internal");
    EXPECT_EQ(ParseProfilerCategory("GPU"), EProfilerCategory::GPU);
    // A category may be given by its number as text as well as by name. Unknown names give an
    // empty result and no exception.
    EXPECT_EQ(ParseProfilerCategory("65535"), EProfilerCategory::Any);
    EXPECT_EQ(ParseProfilerCategory("Physics2D"), EProfilerCategory::Physics2D);
    EXPECT_FALSE(ParseProfilerCategory("Graphics").has_value());
}

// A fixed row of values for the drawer, named as the test says.
class FixedValue final : public AZelboValue {
public:
    // The list must not be empty, since GetValue takes the index modulo its size.
    FixedValue(std::string name, std::vector<float> values) : _name(std::move(name)), _values(std::move(values)) {}
    std::string Name() const override { return _name; }
    std::string Unit() const override { return "u"; }
    void Create() override {}
    void Dispose() override {}
    // Steps through the list and starts over at its end, so a list with one entry gives a constant
    // row. Like the real rows it both writes the text and returns the number, which the drawer
    // needs for the bars.
    float GetValue(Tolvar::Text::StringFast& builder) override {
        const float v = _values[_next++ % _values.size()];
        builder.Append(v, 2);
        return v;
    }

private:
    std::string _name;
    std::vector<float> _values;
    std::size_t _next = 0;
};

class PanelTest : public ::testing::Test {
protected:
    // Reading the template creates components by their registered names, so the registration must
    // come before LoadOverlay. It runs again for each test.
    PanelTest() {
        Platform::Ui::RegisterUiComponents();
        Tolvar::Cheats::RegisterDebugComponents();
    }
    // The shipped developer template, read into this test's scene.
    GameObject& LoadOverlay() {
        // Without the variable the path is relative, so the test then depends on its working
        // directory. If the file cannot be opened the text stays empty and the JSON parser throws.
        const char* dir = std::getenv("VV_DATA_DIR");
        std::ifstream in(std::string(dir ? dir : "data") + "/templates/ProfilerOverlay.json");
        std::stringstream text;
        text << in.rdbuf();
        library.Add("ProfilerOverlay", nlohmann::json::parse(text.str()));
        return library.Instantiate("ProfilerOverlay", nullptr, scenes);
    }
    // The vertical scale of a bar is its height. The order follows the bars, with the newest value
    // last.
    static std::vector<float> Heights(const VisualElementsZelboDrawer::ValueDrawer& row) {
        std::vector<float> out;
        for (const auto& bar : row.Bars()) out.push_back(bar->GetLocalScale().y);
        return out;
    }
    // Each frame lasts a fixed 0.02 s, which makes the refresh times below predictable. The loop
    // is declared before the scenes that get bound to it, so it outlives them.
    Platform::PlayerLoop loop{0.02f};
    Platform::SceneManager scenes;
    Platform::TemplateLibrary library;
};

TEST_F(PanelTest, FrameRateColoursAreInclusiveThresholds) {
    VisualElementsZelboDrawer drawer;
    drawer._goodFps = 55;
    drawer._cautionFps = 30;
    drawer._goodColor = {0, 1, 0, 1};
    drawer._cautionColor = {1, 1, 0, 1};
    drawer._criticalColor = {1, 0, 0, 1};
    // A threshold belongs to the better colour: 55 is good and 30 still caution, while 54 and 29
    // fall one step lower.
    EXPECT_EQ(drawer.GetFpsColor(55), (Color{0, 1, 0, 1}));
    EXPECT_EQ(drawer.GetFpsColor(54), (Color{1, 1, 0, 1}));
    EXPECT_EQ(drawer.GetFpsColor(30), (Color{1, 1, 0, 1}));
    EXPECT_EQ(drawer.GetFpsColor(29), (Color{1, 0, 0, 1}));
}

TEST_F(PanelTest, OverlayRefreshesOncePerPeriodWithTheMetersValues) {
    GameObject& overlay = LoadOverlay();
    auto* behaviour = overlay.GetComponent<ZelboBehaviour>();
    ASSERT_NE(behaviour, nullptr);
    // Set before the loop runs, because the meter is started in the first frame.
    behaviour->_updateEvery = 0.05f;
    scenes.BindToLoop(loop);
    auto* fps = Platform::Ui::UiDocument::Q<Label>(overlay, "FpsCurrentLabel");
    auto* ms = Platform::Ui::UiDocument::Q<Label>(overlay, "FpsMsLabel");
    auto* memory = Platform::Ui::UiDocument::Q<Label>(overlay, "MemoryMonoLabel");
    ASSERT_TRUE(fps && ms && memory);
    loop.RunFrames(2);  // the meter starts and counts in the first frame: 0.04 s so far
    EXPECT_EQ(fps->GetText(), "0");
    // The third frame brings the sum to 0.06 s, past the period of 0.05, and the labels are
    // written for the first time.
    loop.RunFrame();
    EXPECT_EQ(fps->GetText(), "50");
    EXPECT_EQ(ms->GetText(), "20");
    EXPECT_EQ(memory->GetText(), "0");
    EXPECT_EQ(fps->color, (Color{0.95f, 0.8f, 0.2f, 1}));  // 50: below the authored 55, above 30
    // Both counter rows were cloned from the row template into the container.
    GameObject* container = Platform::Ui::UiDocument::Q(overlay, "ResourceMeterContainer");
    ASSERT_NE(container, nullptr);
    EXPECT_EQ(container->GetTransform().GetChildCount(), 2);
    EXPECT_TRUE(container->IsActiveSelf());
    auto* drawer = dynamic_cast<VisualElementsZelboDrawer*>(behaviour->_drawer.get());
    ASSERT_NE(drawer, nullptr);
    ASSERT_NE(drawer->FindRow("Frame"), nullptr);
    EXPECT_NE(drawer->FindRow("Frame")->ValueLabel()->GetText(), "");
    overlay.Destroy();
}

TEST_F(PanelTest, WithoutRowsTheContainerIsHidden) {
    GameObject& overlay = LoadOverlay();
    // The switch is cleared before the first frame, so the overlay starts without its counter rows
    // and hides their container.
    overlay.GetComponent<ZelboBehaviour>()->_isValuesEnabled = false;
    scenes.BindToLoop(loop);
    loop.RunFrame();
    EXPECT_FALSE(Platform::Ui::UiDocument::Q(overlay, "ResourceMeterContainer")->IsActiveSelf());
}

TEST_F(PanelTest, RowsScaleTheirBarsAndSameNamedRowsShareTheLaterDrawer) {
    GameObject& overlay = LoadOverlay();
    // The cast to a reference throws if the template uses another drawer, so the test cannot go on
    // with a wrong type.
    auto& drawer = dynamic_cast<VisualElementsZelboDrawer&>(*overlay.GetComponent<ZelboBehaviour>()->_drawer);
    ZelboValues values{std::make_shared<FixedValue>("Twin", std::vector<float>{4}),
                       std::make_shared<FixedValue>("Twin", std::vector<float>{2})};
    // The drawer is called directly and the loop is never bound, so the two rows counted below are
    // the ones made from this list.
    drawer.Create(values);
    GameObject* container = Platform::Ui::UiDocument::Q(overlay, "ResourceMeterContainer");
    EXPECT_EQ(container->GetTransform().GetChildCount(), 2);
    const auto& row = *drawer.FindRow("Twin");
    // The ten bars exist from the start and have no height until a value arrives.
    EXPECT_EQ(Heights(row), std::vector<float>(10, 0.0f));
    drawer.UpdateValues(values);
    // Both values went to the later row: 4 then 2, newest on the last bar.
    std::vector<float> expected(10, 0.0f);
    // Heights are relative to the largest value shown: 4 / 4 = 1 and 2 / 4 = 0.5. The 4 came
    // first, so it has moved one bar to the left.
    expected[8] = 1.0f;
    expected[9] = 0.5f;
    EXPECT_EQ(Heights(row), expected);
    EXPECT_EQ(row.ValueLabel()->GetText(), "2");
    // The first row's label stays empty because a lookup by name finds the later row.
    EXPECT_EQ(
        Platform::Ui::UiDocument::Q<Label>(container->GetTransform().GetChild(0).GetGameObject(), "Value")->GetText(),
        "");

    // All values below 0.01 are drawn as they are.
    ZelboValues small{std::make_shared<FixedValue>("Small", std::vector<float>{0.005f})};
    drawer.Create(small);
    drawer.UpdateValues(small);
    EXPECT_FLOAT_EQ(Heights(*drawer.FindRow("Small")).back(), 0.005f);
}

TEST_F(PanelTest, OverlayDocumentsNameTheirPartsOrFail) {
    Platform::DocumentContext ctx("test");
    // Builds one overlay component from a JSON text. The object is inactive so that a component
    // read without error would not wake, and each call uses a new object.
    const auto read = [&](const char* fields) -> Platform::Component& {
        GameObject& object = scenes.CreateGameObject("Overlay");
        object.SetActive(false);
        return Platform::ComponentRegistry::Global().Create("ZelboBehaviour", object, nlohmann::json::parse(fields),
                                                            ctx);
    };
    // The drawer is complete here, so the sample count of 0 is what the reader refuses.
    EXPECT_THROW(read(R"({"fpsSamples": 0, "drawer": {"document": "x"}})"), Platform::DocumentError);
    // An unknown kind of row is an error and is not skipped. The next case shows the same for an
    // unknown category.
    EXPECT_THROW(read(R"({"drawer": {"document": "x"}, "values": [{"kind": "Peak"}]})"), Platform::DocumentError);
    EXPECT_THROW(read(R"({"drawer": {"document": "x"}, "values": [{"category": "Graphics"}]})"),
                 Platform::DocumentError);
    // A drawer that names no document is refused while reading, before anything could try to draw
    // with it.
    EXPECT_THROW(read(R"({"drawer": {}})"), Platform::DocumentError);
}

}  // namespace
