// Debug graphs: value sizes, provider columns, layer positions, colours and the noise field.
#include <cmath>

#include <gtest/gtest.h>

#include "debug/graffen/Graffen.hpp"
#include "debug/graffen/GraffenBehaviours.hpp"
#include "platform/core/Errors.hpp"
#include "platform/render/EngineComponents.hpp"
#include "platform/render/Gizmos.hpp"
#include "platform/scene/SceneManager.hpp"

namespace {

using namespace Tolvar::Extensions::Graffen;
using Platform::Color;
using Platform::Render::GizmoRecorder;
using Platform::Render::GizmoShape;
namespace Gizmos = Platform::Render::Gizmos;

// Data may stay null for tests that need no columns, such as those on sizes or colours. The
// provider gives a fixed blue, so a layer's own colour can be told apart from it.
GraphContext Context(Platform::Vector2 size, std::shared_ptr<IGraphDataProvider> data = nullptr) {
    GraphContext context;
    context.Size = size;
    context.Data = std::move(data);
    context.Color = std::make_shared<ExactColorProvider>(Color{0, 0, 1, 1});
    return context;
}

// Takes one column across the series, so element s of the result belongs to series s. The value
// type is dropped, and tests that care about it read the column directly.
std::vector<float> Column(IGraphDataProvider& data, int i) {
    std::vector<float> values;
    for (const GraphValue& v : data.Column(i)) values.push_back(v.Value);
    return values;
}

// The unnamed namespace keeps this type apart from the fixture of the same name in GizmosTest.cpp.
// As there, the destructor must detach the recorder before it is destroyed.
class RecordingTest : public ::testing::Test {
protected:
    RecordingTest() { Gizmos::SetRecorder(&recorder); }
    ~RecordingTest() override {
        Gizmos::SetRecorder(nullptr);
        Gizmos::SetColor(Color::White());
    }
    GizmoRecorder recorder;
};

TEST(GraphValueTest, SizesAreWorldUnitsOrFractionsOfTheGraph) {
    const GraphContext context = Context({16, 9});
    struct Case {
        EValue Type;
        float Value;
        float Width;
        float Height;
    };
    const Case cases[] = {{EValue::Percentage, 0.5f, 8, 4.5f}, {EValue::Exact, 0.5f, 0.5f, 0.5f}};
    for (const Case& c : cases) {
        // A percentage is a fraction of the matching side: 0.5 of 16 is 8 and 0.5 of 9 is 4.5. An
        // exact value ignores the graph's size and stays 0.5 both ways.
        const GraphValue value{c.Type, c.Value};
        EXPECT_FLOAT_EQ(value.GetWidth(context), c.Width);
        EXPECT_FLOAT_EQ(value.GetHeight(context), c.Height);
    }
    // A type outside the enumeration must throw instead of passing for one of the known kinds.
    const GraphValue odd{static_cast<EValue>(7), 1};
    EXPECT_THROW(odd.GetHeight(context), Platform::ArgumentOutOfRangeException);
}

TEST(GraphDataTest, RingColumnsRunFromOldestToNewestOnceWrapped) {
    FixedSizeArrayGraphDataProvider data(EValue::Exact);
    data.SetPoints(2);
    data.SetLength(4);
    data.Clear();
    // Six values go into a ring of four, so 5 and 6 overwrite 1 and 2. Reading starts at the
    // oldest survivor and yields 3, 4, 5, 6. Without a series index the value goes to series 0.
    for (int i = 1; i <= 6; ++i) data.Add(static_cast<float>(i));
    // Here the first argument is the series and the second the value. Each series keeps its own
    // write position, so the six values in series 0 do not move this one.
    data.Add(1, 9);
    data.Begin();
    std::vector<float> series0;
    for (int i = 0; i < 4; ++i) series0.push_back(Column(data, i)[0]);
    EXPECT_EQ(series0, (std::vector<float>{3, 4, 5, 6}));
    // One value in series 1: it sits in the last column, the unwritten slots before it.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Column(data, i)[1], 0.0f);
    EXPECT_EQ(Column(data, 3)[1], 9.0f);

    // The exception is caught by hand because its message is checked too. The index 2 equals the
    // number of series and is the first invalid one.
    try {
        data.Add(2, 1);
        FAIL();
    } catch (const std::out_of_range& e) {
        EXPECT_STREQ(e.what(), "Point index [2] exceeds array size of [2]!");
    }
    // A negative index is rejected as well, so a check against the upper bound alone would not be
    // enough.
    EXPECT_THROW(data.Add(-1, 1), std::out_of_range);
}

// Sizes that are too small are raised, not refused. A length of 1 becomes 2 in the three
// providers, while 0 points become 1, or 2 for the noise provider.
TEST(GraphDataTest, SettersKeepTheSmallestUsableSizes) {
    FixedSizeArrayGraphDataProvider ring(EValue::Exact);
    HeightmapDataProvider heights(EValue::Exact);
    RandomGraphDataProvider noise;
    ring.SetPoints(0);
    heights.SetPoints(0);
    noise.SetPoints(0);
    ring.SetLength(1);
    heights.SetLength(1);
    noise.SetLength(1);
    EXPECT_EQ(ring.Points(), 1);
    EXPECT_EQ(heights.Points(), 1);
    EXPECT_EQ(noise.Points(), 2);
    EXPECT_EQ(ring.Length(), 2);
    EXPECT_EQ(heights.Length(), 2);
    EXPECT_EQ(noise.Length(), 2);
}

TEST(GraphDataTest, HeightmapColumnsReadAcrossTheSeries) {
    HeightmapDataProvider heights(EValue::Percentage);
    heights.SetPoints(2);
    heights.SetLength(3);
    heights.Clear();
    // The column comes first and the series second, so the value appears as element 1 of column 2,
    // after the untouched 0 of series 0.
    heights.Set(2, 1, 0.25f);
    heights.Begin();
    EXPECT_EQ(Column(heights, 2), (std::vector<float>{0, 0.25f}));
    EXPECT_EQ(heights.Column(2)[1].Type, EValue::Percentage);
    EXPECT_THROW(heights.Set(3, 0, 1), std::out_of_range);
}

using GraphLayerTest = RecordingTest;

// The step is the width divided by the number of columns, 16 / 32 = 0.5, so the last column lies
// at 31 * 0.5 = 15.5 and not at the right edge. Joining 32 columns takes 31 segments.
TEST_F(GraphLayerTest, ColumnsAreSpreadOverTheGraphWidth) {
    auto data = std::make_shared<FixedSizeArrayGraphDataProvider>(EValue::Exact);
    data->SetPoints(1);
    data->SetLength(32);
    data->Clear();
    for (int i = 0; i < 32; ++i) data->Add(static_cast<float>(i));
    const GraphContext context = Context({16, 9}, data);
    LineGraphLayer(0.1f).Draw(context);
    ASSERT_EQ(recorder.primitives.size(), 31u);
    EXPECT_FLOAT_EQ(recorder.primitives[0].a.x, 0.0f);
    EXPECT_FLOAT_EQ(recorder.primitives[0].b.x, 0.5f);
    EXPECT_FLOAT_EQ(recorder.primitives[30].b.x, 15.5f);
    EXPECT_FLOAT_EQ(recorder.primitives[30].b.y, 31.0f);

    // The indices below count from the start of the recording, so the lines of the first layer
    // must go first.
    recorder.Clear();
    PointGraphLayer(0.05f, 0.1f).Draw(context);
    // Each point is drawn with three lines, 3 * 32 = 96, so 93 to 95 belong to the last point.
    // They reach 0.05 to either side of its centre at 15.5, 31.
    ASSERT_EQ(recorder.primitives.size(), 96u);
    EXPECT_FLOAT_EQ(recorder.primitives[93].a.x, 15.5f - 0.05f);
    EXPECT_FLOAT_EQ(recorder.primitives[95].b.y, 31.05f);
}

TEST_F(GraphLayerTest, AxesLinesBoxesAndSurfaceFollowTheContext) {
    auto data = std::make_shared<HeightmapDataProvider>(EValue::Exact);
    data->SetPoints(2);
    data->SetLength(2);
    data->Clear();
    data->Set(1, 1, 2);
    const GraphContext context = Context({4, 3}, data);
    AxisGraphLayer(Color{1, 0, 1, 1}).Draw(context);
    // Half of the graph's height of 3 puts the line at 1.5. The axes have already taken primitives
    // 0 and 1, so this is number 2.
    HorizontalLineGraphLayer(std::make_shared<SerializedGraphValueProvider>(EValue::Percentage, 0.5f),
                             Color{1, 0, 0, 1})
        .Draw(context);
    ASSERT_EQ(recorder.primitives.size(), 3u);
    EXPECT_EQ(recorder.primitives[0].b, (Platform::Vector3{4, 0, 0}));
    EXPECT_EQ(recorder.primitives[1].b, (Platform::Vector3{0, 3, 0}));
    EXPECT_EQ(recorder.primitives[2].a, (Platform::Vector3{0, 1.5f, 0}));
    EXPECT_EQ(recorder.primitives[2].b, (Platform::Vector3{4, 1.5f, 0}));
    EXPECT_EQ(recorder.primitives[2].color, (Color{1, 0, 0, 1}));

    recorder.Clear();
    SurfaceHeightGraphLayer(0.5f).Draw(context);
    // Cells of height 0 get a cube too, so the 2 by 2 field gives four cubes although a single
    // value was set.
    ASSERT_EQ(recorder.Count(GizmoShape::Cube), 4);
    // For column 1 of series 1, x is 1 * 4 / 2 = 2 and z is 1 * 0.5. The cube is centred at half
    // its height of 2, so that it stands on the ground.
    EXPECT_EQ(recorder.primitives[3].a, (Platform::Vector3{2, 1, 0.5f}));
    EXPECT_EQ(recorder.primitives[3].b, (Platform::Vector3{0.5f, 2, 0.5f}));

    recorder.Clear();
    SurfaceGraphLayer surface(0.1f);
    surface.Draw(context);
    ASSERT_EQ(recorder.Count(GizmoShape::Mesh), 1);
    const auto& mesh = *surface.LastMesh();
    ASSERT_EQ(mesh.vertices.size(), 4u);
    // The two triangles of the cell share the edge between vertices 1 and 2.
    EXPECT_EQ(mesh.triangles, (std::vector<std::int32_t>{0, 2, 1, 1, 2, 3}));
    EXPECT_FLOAT_EQ(mesh.vertices[3].y, 2.0f);
    // Unlike the cubes, the surface ignores the graph's width: its vertices are 0.1 apart in x and
    // z, the size given to the layer.
    EXPECT_FLOAT_EQ(mesh.vertices[3].x, 0.1f);
    EXPECT_FLOAT_EQ(mesh.vertices[3].z, 0.1f);
}

// The search begins with 0 at column 0 and moves on a strictly larger value. Series 0 therefore
// reports the first of its two 4s, at column 1. In series 1 nothing exceeds 0, so the result stays
// at column 0 although the 0 was stored in column 2.
TEST_F(GraphLayerTest, MaximumStartsAtZeroOnTheFirstColumn) {
    auto data = std::make_shared<FixedSizeArrayGraphDataProvider>(EValue::Exact);
    data->SetPoints(2);
    data->SetLength(3);
    data->Clear();
    for (float v : {1.0f, 4.0f, 4.0f}) data->Add(0, v);
    for (float v : {-1.0f, -2.0f, 0.0f}) data->Add(1, v);
    MaximumGraphLayer layer(1);
    layer.Draw(Context({3, 1}, data));
    EXPECT_EQ(layer.Texts(), (std::vector<std::string>{"4.00", "0.00"}));
    EXPECT_EQ(layer.Positions()[0], (Platform::Vector3{1, 4, 0}));
    EXPECT_EQ(layer.Positions()[1], (Platform::Vector3{0, 0, 1}));
    EXPECT_TRUE(recorder.primitives.empty());
}

TEST(ColorProviderTest, RandomHuesStayPerSeriesAndBrightnessHasAFloor) {
    RandomColorProvider colors(0.1f);
    const GraphContext context = Context({1, 1});
    // The largest channel is the brightness of an HSV colour, so the checks hold whichever hue is
    // drawn at random.
    auto brightness = [](Color c) { return std::max(c.r, std::max(c.g, c.b)); };
    // The brightness is 0.9 times the value but at least the 0.1 given to the constructor: 0.05
    // would give 0.045 and is raised to 0.1, while 1 gives 0.9. That makes the two colours differ
    // by a factor of 9.
    const Color dim = colors.Get(context, 0, 0.05f);
    const Color bright = colors.Get(context, 0, 1.0f);
    EXPECT_NEAR(brightness(dim), 0.1f, 1e-5f);
    EXPECT_NEAR(brightness(bright), 0.9f, 1e-5f);
    EXPECT_FLOAT_EQ(dim.a, 1.0f);
    // The same hue: both colours are one another scaled.
    EXPECT_NEAR(dim.r * 9, bright.r, 1e-4f);
    EXPECT_NEAR(dim.g * 9, bright.g, 1e-4f);
    EXPECT_NEAR(dim.b * 9, bright.b, 1e-4f);
    // Above 1 the brightness is not clamped.
    EXPECT_NEAR(brightness(colors.Get(context, 0, 2.0f)), 1.8f, 1e-5f);
}

TEST(NoiseTest, ReferenceValues) {
    // With no offset the first cell has a raw noise of 0, which the mapping 0.5 + 0.5 * n turns
    // into 0.5.
    EXPECT_NEAR(Noise::Calc2DZeroOne(0, 1, 1, 1).At(0, 0), 0.5f, 1e-6f);
    EXPECT_NEAR(Noise::Calc2DZeroOne(0.7f, 1, 1, 1).At(0, 0), 0.2287f, 1e-4f);
    EXPECT_EQ(Noise::PermOriginal[0], 151);
    // The second half of the table repeats the first, so index 256 reads the same value as index
    // 0.
    EXPECT_EQ(Noise::PermOriginal[256], 151);
    EXPECT_EQ(Noise::PermOriginal[511], 180);
    const NoiseField field = Noise::Calc2DZeroOne(3.3f, 8, 16, 0.37f);
    ASSERT_EQ(field.Values.size(), 128u);
    for (float v : field.Values) {
        EXPECT_GE(v, 0.0f);
        EXPECT_LE(v, 1.0f);
    }
    // The offset moves the second coordinate and leaves the first alone. The cell indices 2 and 5
    // are multiplied by the scale of 0.37.
    EXPECT_FLOAT_EQ(field.At(2, 5), 0.5f + 0.5f * Noise::Generate(2 * 0.37f, 3.3f + 5 * 0.37f));
}

TEST(RandomGraphDataTest, ColumnsAreCurvedNoiseInFractions) {
    RandomGraphDataProvider data;
    data.SetPoints(3);
    data.SetLength(4);
    // The curve is a factor on the noise that depends on the column. It is read at i / length, so
    // column 0 gives 0 and column 2 of 4 gives 0.5.
    data.Curve = Platform::Tweening::AnimationCurve::Linear(0, 0, 1, 1);
    data.Begin();
    // The field is laid out by series first and column second, so the value in column 2 of series
    // 1 is At(1, 2).
    const NoiseField field = Noise::Calc2DZeroOne(0, 3, 4, 1.5f / 4);
    EXPECT_FLOAT_EQ(data.Column(0)[2].Value, 0.0f);
    EXPECT_FLOAT_EQ(data.Column(2)[1].Value, 0.5f * field.At(1, 2));
    EXPECT_EQ(data.Column(2)[1].Type, EValue::Percentage);
}

TEST_F(GraphLayerTest, BuilderDrawsLayersInOrderAndNeedsAContext) {
    auto data = std::make_shared<FixedSizeArrayGraphDataProvider>(EValue::Exact);
    auto graph = Graffen::Create(data, std::make_shared<ExactColorProvider>(Color::White()), {2, 2});
    graph->AddLayer(std::make_shared<AxisGraphLayer>(Color{1, 0, 0, 1}))
        .AddLayer(std::make_shared<AxisGraphLayer>(Color{0, 1, 0, 1}));
    // Each axis layer draws two lines, so primitive 3 is the last one of the second layer and
    // shows that the layers ran in the order they were added.
    graph->Draw();
    ASSERT_EQ(recorder.primitives.size(), 4u);
    EXPECT_EQ(recorder.primitives[3].color, (Color{0, 1, 0, 1}));
    EXPECT_THROW(GraffenGraphBuilder(nullptr), std::invalid_argument);
}

TEST_F(GraphLayerTest, DemonstrationGraphBuildsItsLayersAndDrawsInTheGizmoPass) {
    Platform::SceneManager scenes;
    auto& demo = scenes.CreateGameObject("Demo").AddComponent<TestGraffenBehaviour>();
    demo._addLineLayer = true;
    demo._addPointLayer = true;
    demo._addSurfaceLayer = true;
    demo._addWireMeshLayer = true;
    // The flag asks for a rebuild. The gizmo pass builds the layers and clears it, so the graph
    // can be inspected after the pass.
    demo._restart = true;
    Platform::Render::RunGizmoPass(scenes, recorder);
    ASSERT_EQ(demo._graph->Layers().size(), 7u);
    EXPECT_FALSE(demo._restart);
    EXPECT_EQ(recorder.Count(GizmoShape::Mesh), 1);
    EXPECT_EQ(recorder.Count(GizmoShape::Cube), 4 * 32);

    auto& grid = scenes.CreateGameObject("Grid").AddComponent<Grid>();
    // With both sizes at 0 the grid has (0 + 1) * (0 + 1) = 1 corner.
    EXPECT_EQ(grid.mesh->vertices.size(), 1u);  // sizes are read before the object wakes; here they stay 0
}

TEST(GridTest, GridMeshHasAVertexPerCornerAndTwoTrianglesPerCell) {
    Platform::SceneManager scenes;
    Platform::GameObject& object = scenes.CreateGameObject("Grid");
    // The mesh is built when the object wakes. Keeping the object inactive until both sizes are
    // set makes sure that they are used.
    object.SetActive(false);
    auto& grid = object.AddComponent<Grid>();
    grid.xSize = 3;
    grid.ySize = 2;
    object.SetActive(true);
    // A grid of 3 by 2 cells has 4 * 3 = 12 corners, and two triangles for each of the 6 cells
    // take 6 * 2 * 3 = 36 indices.
    ASSERT_EQ(grid.vertices.size(), 12u);
    // Rows hold four vertices, so index 5 = 1 * 4 + 1 is the second corner of the second row.
    EXPECT_EQ(grid.vertices[5], (Platform::Vector3{1, 1, 0}));
    EXPECT_EQ(grid.mesh->triangles.size(), 36u);
    EXPECT_EQ(object.GetComponent<Platform::Render::MeshFilter>()->mesh, grid.mesh);
    // Vertex 11 is the far corner, where x = 3 divided by the width of 3 gives 1.
    EXPECT_FLOAT_EQ(grid.mesh->uv0[11].x, 1.0f);
}

}  // namespace
