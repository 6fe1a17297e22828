// The worker-thread meshers of one chunk job: full blocks as unit quads with a per-face grey tint, and
// mesh blocks from their prepared shape.
//
// The game meshes only the Back, Left and Up faces (table positions 0, 3 and 5): its camera keeps one
// fixed orientation that never sees a Down, Forward or Right face. Those three are drawn only on the
// level's outside, where no chunk lies beyond, so the level is closed from every side. The developer
// tools' free camera sees every side, so their worlds mesh all six faces (EMeshFaces). A full block's face is
// shaded at each corner by the blocks around it on the face's side (ambient occlusion: the two beside
// the corner and the one across it), multiplying its tint, and split along the diagonal whose corners
// are alike. Each job owns one instance
// of each mesher; an instance is used by one thread at a time. Drawing appends whole ranges to buffers
// that keep their capacity, so it allocates nothing once the buffers have grown. Indices are reduced
// modulo 65536 because chunk meshes are uploaded with 16-bit indices.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "voxels/BlockCache.hpp"
#include "voxels/ChunkSnapshot.hpp"
#include "voxels/MeshData.hpp"
#include "voxels/VoxelIndexCalculator.hpp"

namespace Voxels {

class IVoxelJobMeshDrawer {
public:
    virtual ~IVoxelJobMeshDrawer() = default;
    virtual void Draw(MeshData& mesh, const ChunkSnapshot& chunk, Voxel voxel, int4 index,
                      const BlockJobCache& blockData) = 0;
};

// The four corners of a cell's face towards direction, in the order the quads' triangles use; cell
// centres sit on integer coordinates. Throws ArgumentOutOfRangeError naming "direction" for a value
// outside 0..5.
std::array<float3, 4> FaceCorners(Direction direction, int4 index);

// The table positions the job path meshes, in drawing order, and their visibility bits.
inline constexpr std::array<int32_t, 3> JobFacePositions{0, 3, 5};
inline constexpr uint8_t JobFaceBits =
    static_cast<uint8_t>(EDirectionFlags::Back | EDirectionFlags::Left | EDirectionFlags::Up);
// The other three (Down, Forward, Right), drawn only where a chunk's face has no chunk beyond it: the
// level's outer walls and floor, which a free camera (the tools' scene view) would otherwise see through.
inline constexpr std::array<int32_t, 3> OuterFacePositions{1, 2, 4};
// Every face, the job's three first.
inline constexpr std::array<int32_t, 6> AllFacePositions{0, 3, 5, 1, 2, 4};

// Which faces a chunk job bakes and draws.
enum class EMeshFaces : uint8_t {
    CameraFacing,  // Back, Left and Up, and the other three on the level's outside (the game)
    All,           // all six wherever no neighbour hides them (the tools' free camera)
};
constexpr std::span<const int32_t> FacePositions(EMeshFaces faces) {
    return faces == EMeshFaces::All ? std::span<const int32_t>(AllFacePositions)
                                    : std::span<const int32_t>(JobFacePositions);
}
constexpr uint8_t FaceBits(EMeshFaces faces) {
    return faces == EMeshFaces::All ? static_cast<uint8_t>(EDirectionFlags::All) : JobFaceBits;
}

class SolidVoxelJobMeshDrawer final : public IVoxelJobMeshDrawer {
public:
    static constexpr std::array<Color32, 11> RandomColors{
        Color32{255, 255, 255, 255}, Color32{253, 253, 253, 255}, Color32{252, 252, 252, 255},
        Color32{249, 249, 249, 255}, Color32{246, 246, 246, 255}, Color32{243, 243, 243, 255},
        Color32{241, 241, 241, 255}, Color32{240, 240, 240, 255}, Color32{237, 237, 237, 255},
        Color32{234, 234, 234, 255}, Color32{232, 232, 232, 255}};
    static constexpr std::array<Color32, 4> FaceColors{Color32{255, 255, 255, 255}, Color32{255, 255, 255, 255},
                                                       Color32{255, 255, 255, 255}, Color32{255, 255, 255, 255}};
    static constexpr std::array<int32_t, 4> FrontSideAoIndexesA{1, 2, 0, 3};
    static constexpr std::array<int32_t, 4> FrontSideAoIndexesB{2, 1, 3, 0};

    explicit SolidVoxelJobMeshDrawer(const VoxelIndexCalculator& calculator);

    void Draw(MeshData& mesh, const ChunkSnapshot& chunk, Voxel voxel, int4 index,
              const BlockJobCache& blockData) override;
    // Draws the faces of OuterFacePositions whose flags are set in faces, shaded as the others.
    void DrawOuterFaces(MeshData& mesh, const ChunkSnapshot& chunk, int4 index, const BlockJobCache& blockData,
                        uint8_t faces);
    // Writes the voxel's visibility byte: Back 4, Left 8, Up 16 for each face that a neighbour does not hide.
    void BakeVisibility(const ChunkSnapshot& chunk, Voxel& voxel, int4 index, const BlockJobCache&) const {
        // A face is visible unless the neighbour is a solid block whose face turned back towards it is solid.
        voxel.Visibility = static_cast<uint8_t>(JobFaceBits & ~chunk.HiddenJobFaces(index));
    }
    // The same for all six faces.
    void BakeAllVisibility(const ChunkSnapshot& chunk, Voxel& voxel, int4 index) const {
        voxel.Visibility = static_cast<uint8_t>(FaceBits(EMeshFaces::All) & ~chunk.HiddenFaces(index));
    }
    // Vertices the voxel's visible Back, Left and Up faces add.
    static int32_t VertexCount(Voxel voxel);
    // Vertices its visible faces of all six add.
    static int32_t AllFacesVertexCount(Voxel voxel);
    // Draw for all six faces: the three Draw draws, then Down, Forward and Right.
    void DrawAllFaces(MeshData& mesh, const ChunkSnapshot& chunk, Voxel voxel, int4 index,
                      const BlockJobCache& blockData);

    // Throws ArgumentOutOfRangeError naming "direction" for a value outside 0..5.
    void AddFaceVertices(MeshData& mesh, Direction direction, int4 index);
    void AddNormals(MeshData& mesh, float3 normal);
    // Throws IndexOutOfRangeError when the block carries no texture coordinates for that side.
    void AddFaceUv(const BlockJobCache& cache, MeshData& mesh, int32_t side);
    void AddFaceTriangles(MeshData& mesh);
    void AddFaceColors(MeshData& mesh);
    uint8_t GetRandomLightness();
    uint8_t GetRandom();
    // How much light a corner keeps with 0 to 3 shading blocks (both sides shading count as 3).
    static float CornerLight(int32_t blocked);

    // Corner shading and light colours; the game's meshes use none of them.
    void BakeAo(const ChunkSnapshot& chunk, const Voxel& voxel, int4 index, const BlockJobCache& block);
    static bool GetAo(bool a, bool b) { return !(a && b); }
    static int32_t GetAmbientLightLevel(bool a, bool corner, bool b, uint8_t baseColor);
    void AddAmbientOcclussion(MeshData& mesh, const Voxel& self, int32_t i);
    void AddFaceColors(MeshData& mesh, const Voxel& self, const Voxel& neighbour);
    // Corner flags of the last BakeAo for table position p, and how many bakes ran (53 per bake).
    const std::array<bool, 4>& CornerFlags(int32_t p) const { return _aob.at(static_cast<size_t>(p)); }
    int32_t BakeCounter() const { return _iii; }
    static Color32 Luminosity(int32_t level);

    // One tinted, corner-shaded quad of the block's texture side at the given corners, shaded as the
    // face of the cell at index (from the snapshot's shading grid, which must be built).
    void DrawFace(MeshData& mesh, const ChunkSnapshot& chunk, int4 index, const BlockJobCache& blockData, int32_t side,
                  const std::array<float3, 4>& corners, float3 normal);

private:
    // Where a face's front cell and the eight cells around it lie in the shading grid: Front from the
    // face's cell, Cells from the front cell, in the ring order of the corner table.
    struct RingOffsets {
        int32_t Front = 0;
        std::array<int32_t, 8> Cells{};
    };

    int32_t NextRandom();

    VoxelIndexCalculator _calculator;
    std::array<RingOffsets, 6> _rings{};  // by table position
    std::array<float3, 4> _verticesFaceCache{};
    std::array<float3, 4> _verticesNormalCache{};
    std::array<int32_t, 6> _trianglesFaceCache{};
    std::array<Color32, 4> _faceColors = FaceColors;
    int32_t _random = 0;
    // Kept per instance rather than shared, so jobs on two workers never write the same flags.
    std::array<std::array<bool, 4>, 6> _aob{};
    std::array<int32_t, 4> _ao{};
    int32_t _iii = 0;
    std::array<Color32, 4> _colors{Color32{255, 0, 0, 255}, Color32{0, 255, 0, 255}, Color32{0, 0, 255, 255},
                                   Color32{255, 0, 255, 255}};
    std::array<Voxel, 8> _n{};
};

class GenericVoxelJobMeshDrawer final : public IVoxelJobMeshDrawer {
public:
    static constexpr Color32 Light{255, 255, 255, 255};

    explicit GenericVoxelJobMeshDrawer(const VoxelIndexCalculator& calculator) : _calculator(calculator) {}

    // Appends the shape's Back, Left and Up sides the voxel sees, and when any of those is set, every
    // detached part once.
    void Draw(MeshData& mesh, const ChunkSnapshot& chunk, Voxel voxel, int4 index,
              const BlockJobCache& blockData) override;
    // The same for the sides of faces.
    void DrawFaces(MeshData& mesh, Voxel voxel, int4 index, const BlockJobCache& blockData, EMeshFaces faces);
    void AddDetached(const MeshPrefab& geometry, MeshData& mesh, int4 index);
    // Appends the shape's sides of OuterFacePositions whose flags are set in faces.
    static void DrawOuterFaces(MeshData& mesh, int4 index, const BlockJobCache& blockData, uint8_t faces);
    void BakeVisibility(const ChunkSnapshot& chunk, Voxel& voxel, int4 index, const BlockJobCache& block,
                        EMeshFaces faces = EMeshFaces::CameraFacing) const;
    // Vertices and indices DrawFaces would append for the voxel.
    static void Count(Voxel voxel, const BlockJobCache& blockData, int32_t& vertices, int32_t& indices,
                      EMeshFaces faces = EMeshFaces::CameraFacing);

    // Appends one face of a shape at the cell: positions offset by the cell, the normals, Light colours,
    // the texture coordinates' x and y, and the indices offset by the buffer's vertex count.
    static void AppendFace(const FaceMesh& face, MeshData& mesh, int4 index);

private:
    VoxelIndexCalculator _calculator;
};

}  // namespace Voxels
