/*
 * Checks the path from OBJ text to the shape of a block. The reader turns text into an indexed
 * mesh; the prefab then moves and turns its triangles, sorts them by the way they face, maps them
 * to atlas tiles and welds equal corners. Faces on the cell's border become sides and those
 * further in become detached parts, each in groups ordered Back, Down, Forward, Left, Right, Up.
 * Some tests use the shipped shapes, others small meshes built here to hit a single limit.
 */
#include <cmath>
#include <fstream>

#include <gtest/gtest.h>

#include "platform/files/ResourceStore.hpp"
#include "platform/render/Renderer.hpp"
#include "support/TempFolder.hpp"
#include "voxels/Directions.hpp"
#include "voxels/MeshPrefab.hpp"
#include "voxels/ObjMeshFile.hpp"

using namespace Voxels;

namespace {

// Reads through the default resource store, so the shipped shapes must be reachable from where the
// tests run.
std::shared_ptr<Platform::Render::Mesh> Shipped(const char* name) {
    return ObjMeshFile::Load(Platform::Files::ResourceStore::Default(), std::string("Shapes/") + name);
}

// A mesh of one quad per entry: centre, the two edge vectors and texture coordinates 0..1.
struct Quad {
    // The order of the edges decides which way the quad faces: its normal is u x v, so u = +z and
    // v = +x face up, and swapping them would turn it over.
    float3 centre, u, v;
};

std::shared_ptr<Platform::Render::Mesh> Quads(const std::vector<Quad>& quads) {
    auto mesh = std::make_shared<Platform::Render::Mesh>();
    for (const Quad& q : quads) {
        // Taken before the corners are added, so that it points at this quad's first vertex: the
        // second quad starts at 4 and gets 4, 5, 6, 4, 6, 7.
        const auto base = static_cast<int32_t>(mesh->vertices.size());
        const float3 n = float3::Cross(q.u, q.v).Normalized();
        // Corners go round the edge of the quad, which lets the two triangles below share the
        // diagonal from the first to the third. Adding 0.5 to the factors turns -0.5..0.5 into
        // texture coordinates 0..1.
        for (const auto& [a, b] : {std::pair{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}}) {
            mesh->vertices.push_back(q.centre + q.u * a + q.v * b);
            mesh->normals.push_back(n);
            mesh->uv0.push_back(float2{a + 0.5f, b + 0.5f});
        }
        mesh->triangles.insert(mesh->triangles.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    return mesh;
}

// A horizontal quad turned to face up (normal +y) at the given height.
Quad UpQuad(float height) { return Quad{{0, height, 0}, {0, 0, 1}, {1, 0, 0}}; }

// One tile per direction, with the column equal to the group's position, so a face sorted into the
// wrong group also shows up in its texture coordinates.
std::vector<float2> Tiles() { return {{0, 1}, {1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}}; }

size_t Triangles(const FaceMesh& face) { return face.Triangles.size() / 3; }

}  // namespace

TEST(MeshShapeTest, CubeFacesLandOnTheirSidesWithWeldedCornersAndAxisEdges) {
    MeshVoxelPrefab cube("Cube", Shipped("Cube.obj"));
    const MeshPrefab prefab = cube.CreateTriangles(Tiles(), 0.0f);
    for (size_t k = 0; k < 6; ++k) {
        const FaceMesh& side = prefab.Sides[k];
        // Two triangles have six corners; welding the two on the diagonal leaves four.
        ASSERT_EQ(side.Vertices.size(), 4u) << k;
        EXPECT_EQ(Triangles(side), 2u);
        EXPECT_TRUE(prefab.Detached[k].IsEmpty()) << k;
        const int3 d = VoxelsConstants::DirectionVectors[k];
        for (size_t i = 0; i < 4; ++i) {
            // Measured along the outward direction, every corner is 0.5 from the centre, so it
            // lies exactly on the cell's face.
            EXPECT_FLOAT_EQ(float3::Dot(side.Vertices[i], float3{float(d.x), float(d.y), float(d.z)}), 0.5f);
            EXPECT_EQ(side.Normals[i], (float3{float(d.x), float(d.y), float(d.z)}));
            // Atlas tile k, column k row 1, in sixteenths.
            EXPECT_GE(side.Uv[i].x, static_cast<float>(k) * 0.0625f);
            // A tile is 1/16 = 0.0625 wide, so tile 5, for example, spans u from 0.3125 to 0.375.
            EXPECT_LE(side.Uv[i].x, static_cast<float>(k + 1) * 0.0625f);
            EXPECT_GE(side.Uv[i].y, 0.0625f);
            EXPECT_LE(side.Uv[i].y, 0.125f);
        }
    }
    // Two axis-parallel edges per triangle; the diagonals are left out.
    ASSERT_EQ(prefab.Brush.size(), 24u);
    // Six sides with two triangles of two straight edges each make the 24. An edge where two sides
    // meet is therefore listed once for each of them.
    for (const auto& [a, b] : prefab.Brush) EXPECT_TRUE(MeshVoxelPrefab::IsStraight(a, b));
}

// A plate at a given height and tilt, and whether it should count as an Up side, as a detached
// part or, with both false, as neither.
struct PlacementCase {
    const char* name;
    float height;
    float tiltDegrees;
    bool side, detached;
};

class PlacementTest : public ::testing::TestWithParam<PlacementCase> {};

TEST_P(PlacementTest, FacesNearTheCellFaceAreSidesOthersDetachedTiltedOnesDropped) {
    const PlacementCase& c = GetParam();
    const float t = c.tiltDegrees * 3.14159265f / 180.0f;
    // Tilted about z: the normal leans from +y towards -x.
    const Quad tilted{{0, c.height, 0}, {0, 0, 1}, {std::cos(t), std::sin(t), 0}};
    MeshVoxelPrefab shape("Plate", Quads({tilted}));
    const MeshPrefab prefab = shape.CreateTriangles(Tiles(), 0.0f);
    EXPECT_EQ(Triangles(prefab.Sides[5]), c.side ? 2u : 0u);
    EXPECT_EQ(Triangles(prefab.Detached[5]), c.detached ? 2u : 0u);
    // A dropped plate must not turn up under another direction either.
    for (size_t k = 0; k < 5; ++k) EXPECT_TRUE(prefab.Sides[k].IsEmpty() && prefab.Detached[k].IsEmpty()) << k;
}

// Heights 0.46 and 0.44 enclose the limit between side and detached part. For the tilt, 5 degrees
// still passes, although the plate's edges then lie about 0.04 above and below 0.5, while 10
// degrees drops the plate altogether.
INSTANTIATE_TEST_SUITE_P(Cases, PlacementTest,
                         ::testing::Values(PlacementCase{"OnTheFace", 0.5f, 0, true, false},
                                           PlacementCase{"At046", 0.46f, 0, true, false},
                                           PlacementCase{"At044", 0.44f, 0, false, true},
                                           PlacementCase{"Centre", 0.0f, 0, false, true},
                                           PlacementCase{"Tilted5", 0.5f, 5, true, false},
                                           PlacementCase{"Tilted10", 0.5f, 10, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MeshShapeTest, DetachedModelKeepsEverythingInOneGroupWithTheFirstTile) {
    // The final true asks for a detached model: its triangles are not sorted by direction but all
    // go to group 0, and so a single tile is enough.
    MeshVoxelPrefab plant("Cross", Shipped("Cross.obj"), 0.0f, {}, true);
    const MeshPrefab prefab = plant.CreateTriangles({{7, 2}}, 0.0f);
    EXPECT_EQ(Triangles(prefab.Detached[0]), 8u);
    for (size_t k = 1; k < 6; ++k) EXPECT_TRUE(prefab.Detached[k].IsEmpty());
    for (const FaceMesh& side : prefab.Sides) EXPECT_TRUE(side.IsEmpty());
    // A detached model gets no outline edges.
    EXPECT_TRUE(prefab.Brush.empty());
    for (const float4& uv : prefab.Detached[0].Uv) {
        EXPECT_GE(uv.x, 7 * 0.0625f);
        EXPECT_LE(uv.x, 8 * 0.0625f);
        EXPECT_GE(uv.y, 2 * 0.0625f);
        EXPECT_LE(uv.y, 3 * 0.0625f);
    }
    // Even a detached model needs its one tile, and a sorted one needs all six: five tiles for the
    // cube fail in the same way.
    EXPECT_THROW(plant.CreateTriangles({}, 0.0f), IndexOutOfRangeError);
    MeshVoxelPrefab cube("Cube", Shipped("Cube.obj"));
    EXPECT_THROW(cube.CreateTriangles({{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}, 0.0f), IndexOutOfRangeError);
}

TEST(MeshShapeTest, StairsTurnWithTheVariantYawAndSplitIntoSidesAndInnerFaces) {
    struct Case {
        // One part of the yaw is given to the constructor, the other to CreateTriangles. Only
        // their sum counts: 90 + 90 acts as 180 and puts the tall side at Back, entry 0.
        float rotation, angle;
        size_t tall, low;  // table positions of the full-height side and of the half-height side facing away
    };
    // A positive yaw turns +z towards +x: the tall Forward side becomes Right, then Back, then Left.
    for (const Case c : {Case{0, 0, 2, 0}, Case{0, 90, 4, 3}, Case{90, 90, 0, 2}, Case{180, 90, 3, 4}}) {
        MeshVoxelPrefab stairs("Stairs", Shipped("Stairs.obj"), c.rotation);
        const MeshPrefab prefab = stairs.CreateTriangles(Tiles(), c.angle);
        SCOPED_TRACE(c.rotation + c.angle);
        // The tall side is two quads sharing an edge: six distinct corners.
        EXPECT_EQ(prefab.Sides[c.tall].Vertices.size(), 6u);
        EXPECT_EQ(Triangles(prefab.Sides[c.tall]), 4u);
        EXPECT_EQ(prefab.Sides[c.low].Vertices.size(), 4u);
        // The riser of the step faces the low side from inside the cell, and the lower tread faces up.
        EXPECT_EQ(prefab.Detached[c.low].Vertices.size(), 4u);
        // The lower tread lies at half height, too far from the top face to be a side.
        EXPECT_EQ(prefab.Detached[5].Vertices.size(), 4u);
        // The upper tread and the bottom lie on the cell's top and bottom faces, and a turn about
        // the vertical axis leaves them there.
        EXPECT_EQ(prefab.Sides[5].Vertices.size(), 4u);
        EXPECT_EQ(prefab.Sides[1].Vertices.size(), 4u);
    }
}

TEST(MeshShapeTest, OffsetMovesTheShapeBeforeTheYaw) {
    // A plate at the centre moved up by half a cell becomes the Up side; turned, it stays there.
    MeshVoxelPrefab shape("Plate", Quads({UpQuad(0.0f)}), 0.0f, float3{0, 0.5f, 0});
    // Without the offset the plate would lie at height 0 and count as detached.
    EXPECT_EQ(Triangles(shape.CreateTriangles(Tiles(), 270.0f).Sides[5]), 2u);
    // Moved along +z it lies off-centre; turned by 90 degrees the offset points along +x.
    MeshVoxelPrefab wall("Wall", Quads({Quad{{0, 0, 0}, {0, 1, 0}, {1, 0, 0}}}), 0.0f, float3{0, 0, 0.5f});
    const MeshPrefab turned = wall.CreateTriangles(Tiles(), 90.0f);
    for (const float3& v : turned.Sides[4].Vertices) EXPECT_NEAR(v.x, 0.5f, 1e-5f);
}

TEST(MeshShapeTest, WeldingKeepsOneCornerPerPositionAndTheFirstCornersValues) {
    Triangle a{{float3{0, 0.5f, 0}, {0, 0.5f, 1}, {1, 0.5f, 1}},
               {float3{0, 1, 0}, {0, 1, 0}, {0, 1, 0}},
               {float2{0, 0}, {0, 1}, {1, 1}}};
    // Shares two positions with the first triangle but gives them other normals and texture
    // coordinates. Corners are matched by position alone, so these values are discarded; only the
    // third corner is new and becomes vertex 3.
    Triangle b{{float3{0, 0.5f, 0}, {1, 0.5f, 1}, {1, 0.5f, 0}},
               {float3{0, 9, 0}, {0, 9, 0}, {0, 9, 0}},
               {float2{5, 5}, {5, 5}, {1, 0}}};
    const std::vector<Triangle> triangles{a, b};
    // The callback maps texture coordinates; this one passes them through, so the expected values
    // can be read off the input.
    const FaceMesh face = MeshVoxelPrefab::SideToMeshPrefab(&triangles, [](float2 uv) {
        return float4{uv.x, uv.y, 0, 0};
    });
    ASSERT_EQ(face.Vertices.size(), 4u);
    EXPECT_EQ(face.Triangles, (std::vector<int32_t>{0, 1, 2, 0, 2, 3}));
    EXPECT_EQ(face.Uv[0], (float4{0, 0, 0, 0}));
    EXPECT_EQ(face.Normals[2], (float3{0, 1, 0}));
    // A direction without triangles is passed as null and gives an empty face.
    EXPECT_TRUE(MeshVoxelPrefab::SideToMeshPrefab(nullptr, [](float2) { return float4{}; }).IsEmpty());
}

TEST(MeshShapeTest, TriangleNormalCentreAndEquality) {
    // The three points lie on one line, so there is no area to take a normal from; the result is
    // zero and not NaN.
    const Triangle line{{float3{0, 0, 0}, {1, 1, 1}, {2, 2, 2}}, {}, {}};
    EXPECT_EQ(line.Normal(), (float3{0, 0, 0}));
    EXPECT_EQ(line.Center(), (float3{1, 1, 1}));
    const Triangle up{{float3{0, 0, 0}, {0, 0, 1}, {1, 0, 0}}, {float3{0, 1, 0}, {0, 1, 0}, {0, 1, 0}}, {}};
    EXPECT_EQ(up.Normal(), (float3{0, 1, 0}));
    // Normals are left out of both comparison and hash, while texture coordinates count. The two
    // must agree, because hashed containers need equal triangles to have equal hashes.
    Triangle otherNormals = up;
    otherNormals.Normals[0] = float3{1, 0, 0};
    EXPECT_EQ(up, otherNormals);
    EXPECT_EQ(up.Hash(), otherNormals.Hash());
    Triangle otherUv = up;
    otherUv.Uv[1] = float2{0.5f, 0};
    EXPECT_FALSE(up == otherUv);
}

TEST(MeshShapeTest, DefaultTextureWrapsCoordinatesKeepingTheirSign) {
    auto mesh = Quads({UpQuad(0.5f)});
    // Only the fraction is kept, with the sign of the input: 1.25 becomes 0.25 and 3 becomes 0,
    // but -0.25 stays as it is and is not moved to 0.75.
    mesh->uv0 = {float2{1.25f, 2.5f}, float2{-0.25f, 0}, float2{3, 0.75f}, float2{0, 0}};
    MeshVoxelPrefab shape("Plate", mesh);
    const FaceMesh up = shape.CreateTrianglesWithDefaultTexture(0.0f).Sides[5];
    ASSERT_EQ(up.Uv.size(), 4u);
    EXPECT_EQ(up.Uv[0], (float4{0.25f, 0.5f, 0, 0}));
    EXPECT_EQ(up.Uv[1], (float4{-0.25f, 0, 0, 0}));
    EXPECT_EQ(up.Uv[2], (float4{0, 0.75f, 0, 0}));
}

TEST(MeshShapeTest, ShippedShapesReadAndAShapeWithoutAMeshFails) {
    for (const char* name : {"Cube.obj", "Slab.obj", "Stairs.obj", "Cross.obj"}) {
        const auto mesh = Shipped(name);
        ASSERT_TRUE(mesh) << name;
        // Normals and texture coordinates are looked up with the same index as positions, so the
        // three lists must be equally long.
        EXPECT_EQ(mesh->vertices.size(), mesh->normals.size()) << name;
        EXPECT_EQ(mesh->vertices.size(), mesh->uv0.size()) << name;
        EXPECT_EQ(mesh->triangles.size() % 3, 0u) << name;
    }
    // A missing mesh is accepted by the constructor and reported only when triangles are
    // requested.
    MeshVoxelPrefab none("None", nullptr);
    EXPECT_THROW(none.CreateTriangles(Tiles(), 0.0f), VoxelError);
}

TEST(ObjMeshFileTest, ReadsCornersFansPolygonsAndFillsMissingValues) {
    // Indices start at 1, and negative ones count back from the latest vertex: with five vertices,
    // -3 -2 -1 means 3, 4 and 5. One line ends in \r\n to show that both line endings are read.
    const auto mesh = ObjMeshFile::Parse(
        "# a pentagon and a triangle\n"
        "o Thing\nv 0 0 0\nv 1 0 0\r\nv 1 1 0\nv 0.5 1.5 0\nv 0 1 0\n"
        "vt 0.25 0.75\nvn 0 0 1\n"
        "f 1/1/1 2/1/1 3/1/1 4/1/1 5/1/1\n"
        "f -3 -2 -1\n",
        "test");
    // The pentagon is cut into a fan of three triangles, which with the single one makes 4 x 3
    // indices.
    EXPECT_EQ(mesh->triangles.size(), 12u);
    // The pentagon's corners share one normal and are not repeated; the triangle's corners get their own.
    ASSERT_EQ(mesh->vertices.size(), 8u);
    EXPECT_EQ(mesh->triangles, (std::vector<int32_t>{0, 1, 2, 0, 2, 3, 0, 3, 4, 5, 6, 7}));
    EXPECT_EQ(mesh->uv0[0], (float2{0.25f, 0.75f}));
    // The second face names no texture coordinates, so its corners get zero.
    EXPECT_EQ(mesh->uv0[5], (float2{0, 0}));
    EXPECT_EQ(mesh->vertices[5], (float3{1, 1, 0}));
    EXPECT_EQ(mesh->normals[6], (float3{0, 0, 1}));  // the face normal of the second face
}

// A broken text and a part of the error message it must cause.
struct BadObjCase {
    const char* name;
    std::string_view text;
    const char* message;
};

class BadObjTest : public ::testing::TestWithParam<BadObjCase> {};

TEST_P(BadObjTest, BrokenFilesFailWithTheLine) {
    try {
        ObjMeshFile::Parse(GetParam().text, "broken.obj");
        FAIL() << "parsed";
    } catch (const MeshFileError& e) {
        // Searches for a part of the message, so a case can check the line number, the reason or
        // both.
        EXPECT_NE(std::string(e.what()).find(GetParam().message), std::string::npos) << e.what();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadObjTest,
    ::testing::Values(BadObjCase{"Empty", "", "line 1: has no faces"},
                      BadObjCase{"NoFaces", "v 0 0 0\nv 1 0 0\n", "has no faces"},
                      BadObjCase{"GarbageNumber", "v 0 abc 0\n", "line 1: 'abc' is not a finite number"},
                      BadObjCase{"NotFinite", "v 0 nan 0\n", "'nan' is not a finite number"},
                      BadObjCase{"ShortVertex", "v 0 0\n", "'v' takes 3 to 4 numbers"},
                      BadObjCase{"TwoCornerFace", "v 0 0 0\nv 1 0 0\nf 1 2\n", "line 3: a face needs at least three"},
                      BadObjCase{"IndexPastTheEnd", "v 0 0 0\nv 1 0 0\nf 1 2 3\n", "position index 3 is outside"},
                      BadObjCase{"IndexZero", "v 0 0 0\nv 1 0 0\nv 1 1 0\nf 0 1 2\n", "'0' is not a position index"},
                      BadObjCase{"NormalMissing", "v 0 0 0\nv 1 0 0\nv 1 1 0\nf 1//1 2//1 3//1\n", "normal index 1"},
                      BadObjCase{"BrokenCorner", "v 0 0 0\nv 1 0 0\nv 1 1 0\nf 1/x 2 3\n", "'x' is not a texture"},
                      BadObjCase{"UnknownStatement", "v 0 0 0\ncurv 1 2\n", "line 2: unknown statement 'curv'"},
                      BadObjCase{"Binary", std::string_view("v 0 0 0\n\0\x01", 10), "not text"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ObjMeshFileTest, OversizedAndMissingFilesFail) {
    // One byte more than the reader accepts.
    EXPECT_THROW(ObjMeshFile::Parse(std::string(ObjMeshFile::MaxBytes + 1, ' '), "big"), MeshFileError);
    TempFolder folder;
    EXPECT_THROW(ObjMeshFile::Read(folder.Path / "missing.obj"), MeshFileError);
    {
        // The inner block closes the stream, so the text is on disk before Read opens the file.
        std::ofstream out(folder.Path / "truncated.obj");
        // The text breaks off inside the face, which leaves it with two corners.
        out << "v 0 0 0\nv 1 0 0\nv 1 1 0\nf 1 2";
    }
    EXPECT_THROW(ObjMeshFile::Read(folder.Path / "truncated.obj"), MeshFileError);
    // A missing resource is reported with the same type as a broken file, so one catch covers
    // both.
    EXPECT_THROW(ObjMeshFile::Load(Platform::Files::ResourceStore::Default(), "Shapes/Missing.obj"), MeshFileError);
}
