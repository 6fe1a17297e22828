/*
 * Checks the way of a voxel model from cells to screen parts: MeshVoxels turns a shape into a
 * mesh, WriteModelFile and ReadModelFile carry named meshes through bytes, and ModelLibrary loads
 * such a file for templates to use by name. The damaged-input tests start from one valid file and
 * change a few bytes, so they depend on its exact layout. The library is one shared object, and
 * its fixture therefore loads the default resources again after each test.
 */
#include <fstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/files/ResourceStore.hpp"
#include "platform/render/RenderLoop.hpp"
#include "platform/render/VoxelModels.hpp"
#include "platform/scene/ComponentRegistry.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/scene/SceneManager.hpp"
#include "platform/scene/TemplateLibrary.hpp"
#include "support/TempFolder.hpp"

namespace Platform::Render {
namespace {

constexpr Color32 Red{200, 40, 40, 255}, Blue{40, 40, 200, 255};

// Cells are half a unit wide. Colour numbers count from one: 1 is Red, the first entry of colors,
// and 2 is Blue.
VoxelShape Shape(int3 size, std::initializer_list<std::pair<int3, std::uint8_t>> cells) {
    VoxelShape shape(size, 0.5f, {});
    shape.colors = {Red, Blue};
    for (const auto& [c, color] : cells) shape.Set(c.x, c.y, c.z, color);
    return shape;
}

// Every triangle turns its front (clockwise from outside) the way its corners' normal points.
void ExpectOutwardWinding(const Mesh& mesh) {
    for (std::size_t t = 0; t + 2 < mesh.triangles.size(); t += 3) {
        const auto a = static_cast<std::size_t>(mesh.triangles[t]), b = static_cast<std::size_t>(mesh.triangles[t + 1]),
                   c = static_cast<std::size_t>(mesh.triangles[t + 2]);
        // In this left-handed convention the cross product of the two edges points to the side
        // from which the corners run clockwise.
        const Vector3 n = Vector3::Cross(mesh.vertices[b] - mesh.vertices[a], mesh.vertices[c] - mesh.vertices[a]);
        EXPECT_GT(Vector3::Dot(n, mesh.normals[a]), 0.0f) << "triangle " << t / 3;
    }
}

TEST(VoxelMesherTest, FacesBetweenFilledAndEmptyCellsMergeWhereColourAndShadingAgree) {
    // quads is the number of merged rectangles, from which both buffer sizes follow.
    struct Case {
        const char* name;
        VoxelShape shape;
        std::size_t quads;
    };
    const Case cases[] = {
        {"one cell", Shape({1, 1, 1}, {{{0, 0, 0}, 1}}), 6},
        // Two alike cells side by side: their shared face is inside, the rest merge into six quads.
        {"a bar of one colour", Shape({2, 1, 1}, {{{0, 0, 0}, 1}, {{1, 0, 0}, 1}}), 6},
        // Of two colours the four long faces stay split at the colour change.
        {"a bar of two colours", Shape({2, 1, 1}, {{{0, 0, 0}, 1}, {{1, 0, 0}, 2}}), 10},
        {"nothing", Shape({2, 2, 2}, {}), 0},
    };
    for (const Case& c : cases) {
        const Mesh mesh = MeshVoxels(c.shape);
        // Each quad has four corners of its own and two triangles. The bar of two colours has 2
        // ends and 4 long faces cut in two: 2 + 4 * 2 = 10 quads, so 40 vertices and 60 indices.
        EXPECT_EQ(mesh.vertices.size(), c.quads * 4) << c.name;
        EXPECT_EQ(mesh.triangles.size(), c.quads * 6) << c.name;
        ExpectOutwardWinding(mesh);
    }
    // The bar spans two cells of half a unit from the origin.
    const Bounds bounds = MeshVoxels(cases[1].shape).GetBounds();
    // Two cells make a box of 1 by 0.5 by 0.5 that starts at the origin. These values are exact in
    // binary, so plain equality works.
    EXPECT_EQ(bounds.center, (Vector3{0.5f, 0.25f, 0.25f}));
    EXPECT_EQ(bounds.extents, (Vector3{0.5f, 0.25f, 0.25f}));
}

TEST(VoxelMesherTest, ACornerBesideAFilledCellIsDarkenedAndTheFaceSplitsAlongItsLikeDiagonal) {
    // A floor cell with a wall cell standing on its right neighbour: the floor's top face has its two
    // right corners against the wall.
    const Mesh mesh = MeshVoxels(Shape({2, 2, 1}, {{{0, 0, 0}, 1}, {{1, 0, 0}, 1}, {{1, 1, 0}, 2}}));
    ExpectOutwardWinding(mesh);
    int shaded = 0, lit = 0;
    for (std::size_t i = 0; i < mesh.vertices.size(); ++i) {
        const Vector3 p = mesh.vertices[i];
        // Keeps only the top face of the left floor cell, at y = 0.5 and x from 0 to 0.5. The top
        // of the wall is at y = 1 and is left out.
        if (mesh.normals[i] != Vector3::Up() || p.y != 0.5f || p.x > 0.5f) continue;
        const Color32 c = mesh.colors[i];
        if (p.x == 0.5f) {
            // One filled cell, the wall, touches these corners, hence CornerLight(1). The red
            // value is scaled and rounded the same way as in the mesher.
            EXPECT_EQ(c.r, static_cast<std::uint8_t>(std::lround(Red.r * CornerLight(1))));
            ++shaded;
        } else {
            EXPECT_EQ(c, Red);
            ++lit;
        }
    }
    // The counts make sure that the loop really met all four corners; without them an empty mesh
    // would pass.
    EXPECT_EQ(shaded, 2);
    EXPECT_EQ(lit, 2);
    // With no neighbour the colour stays as it is, and more neighbours make a corner darker.
    EXPECT_FLOAT_EQ(CornerLight(0), 1.0f);
    EXPECT_LT(CornerLight(3), CornerLight(2));
}

TEST(ModelFileTest, MeshesRoundTripByName) {
    const Mesh cell = MeshVoxels(Shape({1, 1, 1}, {{{0, 0, 0}, 2}}));
    // Three cells of changing colours keep the bar from merging into a plain box, so the file
    // carries more than the smallest mesh.
    const Mesh bar = MeshVoxels(Shape({3, 1, 1}, {{{0, 0, 0}, 1}, {{1, 0, 0}, 2}, {{2, 0, 0}, 1}}));
    const auto bytes = WriteModelFile({{"Cell", &cell}, {"Figure.Bar", &bar}});
    const auto models = ReadModelFile(bytes, "test");
    ASSERT_EQ(models.size(), 2u);
    EXPECT_EQ(models[1].name, "Figure.Bar");
    // Compared exactly, not within a tolerance: the format must give back the same positions,
    // normals, colours and indices.
    EXPECT_EQ(models[1].mesh.vertices, bar.vertices);
    EXPECT_EQ(models[1].mesh.normals, bar.normals);
    EXPECT_EQ(models[1].mesh.colors, bar.colors);
    EXPECT_EQ(models[1].mesh.triangles, bar.triangles);
    EXPECT_EQ(models[0].mesh.vertices, cell.vertices);
}

// One way to damage a valid file and a part of the error text it must lead to.
struct BadFile {
    const char* name;
    std::function<void(std::vector<std::uint8_t>&)> breakIt;
    const char* message;
};

// Googletest finds this by its name and parameter type, and the suite uses the printed text as the
// test name. Names must therefore be unique and made of letters and digits.
void PrintTo(const BadFile& c, std::ostream* os) { *os << c.name; }

class ModelFileBadInput : public ::testing::TestWithParam<BadFile> {};

// The file of one cell: header 7 bytes, name "A" 2, counts 6, 24 vertices of 17 bytes, 36 indices.
std::vector<std::uint8_t> OneCell() {
    // The whole file is 15 + 24 * 17 + 36 * 2 = 495 bytes, which the edits below rely on.
    const Mesh cell = MeshVoxels(Shape({1, 1, 1}, {{{0, 0, 0}, 1}}));
    return WriteModelFile({{"A", &cell}});
}
constexpr std::size_t FirstVertex = 7 + 2 + 6;

TEST_P(ModelFileBadInput, FailsWithAnErrorNamingTheSource) {
    auto bytes = OneCell();
    GetParam().breakIt(bytes);
    try {
        ReadModelFile(bytes, "Voxels/Broken");
        // Reached only if nothing was thrown. An exception of another type is not caught here and
        // fails the test as well.
        FAIL() << "read without an error";
    } catch (const ModelFileError& e) {
        const std::string message = e.what();
        // rfind with start 0 can only match at the very beginning, so the message must open with
        // the source name.
        EXPECT_EQ(message.rfind("Voxels/Broken: ", 0), 0u) << message;
        EXPECT_NE(message.find(GetParam().message), std::string::npos) << message;
    }
}

// Byte 4 is the version and byte 5 the model count. FirstVertex - 1 is the last byte of the
// counts, where 0x7F makes the index count enormous. A vertex starts with a position of 12 bytes,
// so FirstVertex + 12 is its normal, a number from 0 to 5 for the six directions. An index takes
// two bytes, low byte first: 24 in the last one is just past the vertices 0 to 23.
INSTANTIATE_TEST_SUITE_P(
    Cases, ModelFileBadInput,
    ::testing::Values(BadFile{"Empty", [](auto& b) { b.clear(); }, "truncated in the header"},
                      BadFile{"NotAModelFile", [](auto& b) { b[0] = 'X'; }, "not a voxel mesh file"},
                      BadFile{"NewerVersion", [](auto& b) { b[4] = 2; }, "version 2"},
                      BadFile{"CutInAVertex", [](auto& b) { b.resize(FirstVertex + 20); }, "truncated in a model's data"},
                      BadFile{"CutInTheIndices", [](auto& b) { b.pop_back(); }, "truncated in a model's data"},
                      BadFile{"MoreModelsThanWritten", [](auto& b) { b[5] = 2; }, "truncated in a model's name"},
                      BadFile{"HugeIndexCount", [](auto& b) { b[FirstVertex - 1] = 0x7F; }, "bad index count"},
                      BadFile{"BadNormal", [](auto& b) { b[FirstVertex + 12] = 6; }, "bad normal"},
                      BadFile{"NotANumber",
                              [](auto& b) {
                                  // These are the two high bytes of the first coordinate, low byte
                                  // first. 0x7FC0 at the top of a 32-bit float is a NaN whatever
                                  // the lower bytes hold.
                                  b[FirstVertex + 2] = 0xC0;
                                  b[FirstVertex + 3] = 0x7F;
                              },
                              "not finite"},
                      BadFile{"IndexPastTheVertices", [](auto& b) { b[b.size() - 2] = 24; }, "index past its vertices"},
                      BadFile{"Trailing", [](auto& b) { b.push_back(0); }, "bytes after the last model"},
                      BadFile{"TwoOfOneName",
                              [](auto& b) {
                                  // Copied out first, because a vector must not insert a range of
                                  // its own elements. The copy skips the header of 7 bytes, so the
                                  // file then holds two complete models named "A".
                                  const std::vector<std::uint8_t> model(b.begin() + 7, b.end());
                                  b.insert(b.end(), model.begin(), model.end());
                                  // The count must say two, or the second model would be reported
                                  // as trailing bytes instead.
                                  b[5] = 2;
                              },
                              "model 'A' twice"}),
    ::testing::PrintToStringParamName());

TEST(ModelFileTest, TheWriterRefusesWhatTheFormatCannotHold) {
    const Mesh cell = MeshVoxels(Shape({1, 1, 1}, {{{0, 0, 0}, 1}}));
    Mesh tilted = cell;
    // Of unit length but along no axis, so it has no number among the six directions.
    tilted.normals[0] = Vector3{0.6f, 0.8f, 0.0f};
    Mesh huge;
    // An index of two bytes reaches 65535 at most. The normals are made valid below, so that only
    // the size can be the reason for refusal.
    huge.vertices.resize(70000);
    huge.normals.assign(70000, Vector3::Up());
    huge.colors.resize(70000);
    EXPECT_THROW(WriteModelFile({{"", &cell}}), ModelFileError);
    EXPECT_THROW(WriteModelFile({{"Tilted", &tilted}}), ModelFileError);
    EXPECT_THROW(WriteModelFile({{"Huge", &huge}}), ModelFileError);
}

class ModelLibraryTest : public ::testing::Test {
protected:
    // Puts the bytes where the library looks for its file below the resource root.
    void WriteModels(const std::vector<std::uint8_t>& bytes) {
        std::filesystem::create_directories(folder.Path / "Voxels");
        // The stream is a temporary and closes at the end of the statement, so the file is
        // complete before Load reads it.
        std::ofstream(folder.Path / "Voxels" / "FigureMeshes.vvm", std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    // Without this, later tests in the same process would find the models of this temporary folder
    // in the shared library.
    void TearDown() override { ModelLibrary::Shared().Load(Files::ResourceStore::Default()); }
    TempFolder folder;
};

TEST_F(ModelLibraryTest, TemplatesNameTheLibrarysModelsAndAnUnknownOneFailsTheDocument) {
    WriteModels(OneCell());
    ModelLibrary& library = ModelLibrary::Shared();
    ASSERT_TRUE(library.Load(Files::ResourceStore({folder.Path}))) << library.LoadError();
    // Stops the test here if the model is absent, since two null pointers would compare equal
    // further down.
    ASSERT_NE(library.Find("A"), nullptr);
    SceneManager scenes;
    ComponentRegistry registry;
    RegisterRenderComponents(registry);
    TemplateLibrary templates(registry);
    // The root takes its mesh from the library by name, while the child has its shadow mesh built
    // from a radius.
    templates.Add("Figure", Json::parse(R"({"format": "vv-template", "version": 1, "root": {"components": [
        {"type": "MeshRenderer", "fields": {"model": "A"}}],
        "children": [{"name": "Shadow", "components": [{"type": "MeshRenderer", "fields": {"shadow": {"radius": 0.4}}}]}]}})"));
    GameObject& figure = templates.Instantiate("Figure", nullptr, scenes);
    const auto* body = figure.GetComponent<MeshRenderer>();
    EXPECT_EQ(body->mesh, library.Find("A")) << "shared, not copied";
    // The document names no material: a model brings the coloured one and a shadow the blended
    // one.
    EXPECT_EQ(body->material, Materials::Colored);
    const auto* shadow = figure.GetTransform().GetChild(0).GetGameObject().GetComponent<MeshRenderer>();
    EXPECT_EQ(shadow->material, Materials::Blended);
    EXPECT_FLOAT_EQ(shadow->mesh->GetBounds().extents.x, 0.4f);
    templates.Add("Missing", Json::parse(R"({"format": "vv-template", "version": 1, "root": {"components": [
        {"type": "MeshRenderer", "fields": {"model": "Nowhere"}}]}})"));
    // Caught by hand and not with EXPECT_THROW, because the message must name the unknown model.
    try {
        templates.Instantiate("Missing", nullptr, scenes);
        FAIL() << "a model that does not exist was accepted";
    } catch (const DocumentError& e) {
        EXPECT_NE(std::string(e.what()).find("no model 'Nowhere'"), std::string::npos) << e.what();
    }
}

TEST_F(ModelLibraryTest, ABrokenOrMissingFileLeavesTheLibraryEmptyAndSaysWhy) {
    ModelLibrary& library = ModelLibrary::Shared();
    // Nothing has been written yet, so the file is missing. Load reports this by returning false
    // and does not throw.
    EXPECT_FALSE(library.Load(Files::ResourceStore({folder.Path})));
    EXPECT_NE(library.LoadError().find("Voxels/FigureMeshes is missing"), std::string::npos) << library.LoadError();
    auto bytes = OneCell();
    // Cuts into the indices at the end, after a header that reads well.
    bytes.resize(bytes.size() - 5);
    WriteModels(bytes);
    EXPECT_FALSE(library.Load(Files::ResourceStore({folder.Path})));
    // A file that fails part of the way through must not leave some of its models behind.
    EXPECT_EQ(library.Count(), 0u);
    EXPECT_NE(library.LoadError().find("truncated"), std::string::npos) << library.LoadError();
}

}  // namespace
}  // namespace Platform::Render
