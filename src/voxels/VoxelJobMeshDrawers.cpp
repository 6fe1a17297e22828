/*
 * Turns voxels of a chunk snapshot into vertices and triangles appended to a MeshData. For each
 * visible face the solid drawer joins fixed corners, the block's texture coordinates, a random
 * tint and shading from the eight cells around the cell in front. The generic drawer copies
 * ready-made side meshes and adds detached parts once a side is drawn. Visibility bits must be set
 * before drawing, and VerticesCountCache must grow with the vertices, because triangle indices are
 * based on it. The solid drawer keeps scratch arrays and a random state, so its tints depend on
 * the order of calls.
 */
#include "voxels/VoxelJobMeshDrawers.hpp"

#include "voxels/AmbientOcclusion.hpp"
#include "voxels/VoxelErrors.hpp"

namespace Voxels {

namespace {

// Keeps the low 16 bits, so index 65540 becomes 4.
int32_t Wrap16(int32_t index) { return static_cast<int32_t>(static_cast<uint32_t>(index) & 0xFFFFu); }

bool Occupied(const Voxel& voxel) { return voxel.Id != 0; }

}  // namespace

// Looks at bits 2, 3 and 4 only, at four vertices each: 0b011100 gives 12 and 0b100011 gives 0.
int32_t SolidVoxelJobMeshDrawer::VertexCount(Voxel voxel) {
    // Three bits, counted without a library call on processors that lack a population count.
    const unsigned v = voxel.Visibility;
    return 4 * static_cast<int32_t>((v >> 2 & 1) + (v >> 3 & 1) + (v >> 4 & 1));
}

// Counts the six low bits, so 0b111111 gives 24.
int32_t SolidVoxelJobMeshDrawer::AllFacesVertexCount(Voxel voxel) {
    const unsigned v = voxel.Visibility;
    return 4 * static_cast<int32_t>((v & 1) + (v >> 1 & 1) + (v >> 2 & 1) + (v >> 3 & 1) + (v >> 4 & 1) + (v >> 5 & 1));
}

namespace {

// The faces of a cell in drawing order, the job's three first, as offsets from the cell's centre: the
// corners FaceCorners gives, the face's normal, its table position and its visibility bit.
struct JobFace {
    std::array<float3, 4> Corners;
    float3 Normal;
    // Also selects the ring offsets and the block's texture coordinates, which start at Side * 4.
    int32_t Side;
    uint8_t Bit;
};
constexpr float H = 0.5f;
// Order matters twice. Draw takes only the leading entries, so the job's faces must stay in front.
// Each entry's corners must follow the order FaceCorners uses for that side, because the
// constructor derives the ring offsets from FaceCorners while DrawFace pairs corner k with texture
// coordinate k and shade k.
constexpr std::array<JobFace, 6> CellFaces{{
    {{float3{-H, -H, -H}, float3{-H, H, -H}, float3{H, H, -H}, float3{H, -H, -H}},
     float3{0, 0, -1},
     0,
     static_cast<uint8_t>(EDirectionFlags::Back)},
    {{float3{-H, -H, H}, float3{-H, H, H}, float3{-H, H, -H}, float3{-H, -H, -H}},
     float3{-1, 0, 0},
     3,
     static_cast<uint8_t>(EDirectionFlags::Left)},
    {{float3{-H, H, H}, float3{H, H, H}, float3{H, H, -H}, float3{-H, H, -H}},
     float3{0, 1, 0},
     5,
     static_cast<uint8_t>(EDirectionFlags::Up)},
    {{float3{-H, -H, -H}, float3{H, -H, -H}, float3{H, -H, H}, float3{-H, -H, H}},
     float3{0, -1, 0},
     1,
     static_cast<uint8_t>(EDirectionFlags::Down)},
    {{float3{H, -H, H}, float3{H, H, H}, float3{-H, H, H}, float3{-H, -H, H}},
     float3{0, 0, 1},
     2,
     static_cast<uint8_t>(EDirectionFlags::Forward)},
    {{float3{H, -H, -H}, float3{H, H, -H}, float3{H, H, H}, float3{H, -H, H}},
     float3{1, 0, 0},
     4,
     static_cast<uint8_t>(EDirectionFlags::Right)},
}};

template <size_t Count>
void DrawCellFaces(SolidVoxelJobMeshDrawer& drawer, MeshData& mesh, const ChunkSnapshot& chunk, Voxel voxel, int4 index,
                   const BlockJobCache& blockData) {
    const float3 cell{static_cast<float>(index.x), static_cast<float>(index.y), static_cast<float>(index.z)};
    for (size_t i = 0; i < Count; ++i) {
        const JobFace& face = CellFaces[i];
        // A hidden face takes no random number either, so a change in visibility alters the tints
        // of the faces drawn after it.
        if ((voxel.Visibility & face.Bit) == 0) continue;
        std::array<float3, 4> corners;
        // Cells are centred on whole coordinates: the left face of cell (2, 0, 0) lies at x = 1.5.
        for (size_t k = 0; k < 4; ++k) corners[k] = cell + face.Corners[k];
        drawer.DrawFace(mesh, chunk, index, blockData, face.Side, corners, face.Normal);
    }
}

[[noreturn]] void ThrowNoUv(const BlockJobCache& block, int32_t side) {
    throw IndexOutOfRangeError("Block " + block.Id.ToString() + " has no texture coordinates for side " +
                               std::to_string(side));
}

}  // namespace

// The same quads AddFaceVertices, AddNormals, AddFaceUv, AddFaceTriangles and AddFaceColors build one
// after another, written in one pass per face: this runs for every visible face of every chunk.
void SolidVoxelJobMeshDrawer::Draw(MeshData& mesh, const ChunkSnapshot& chunk, Voxel voxel, int4 index,
                                   const BlockJobCache& blockData) {
    DrawCellFaces<JobFacePositions.size()>(*this, mesh, chunk, voxel, index, blockData);
}

void SolidVoxelJobMeshDrawer::DrawAllFaces(MeshData& mesh, const ChunkSnapshot& chunk, Voxel voxel, int4 index,
                                           const BlockJobCache& blockData) {
    DrawCellFaces<CellFaces.size()>(*this, mesh, chunk, voxel, index, blockData);
}

// Chooses faces by the caller's mask instead of a voxel's Visibility, and only among
// OuterFacePositions. Corners and normals are computed here from the direction table.
void SolidVoxelJobMeshDrawer::DrawOuterFaces(MeshData& mesh, const ChunkSnapshot& chunk, int4 index,
                                             const BlockJobCache& blockData, uint8_t faces) {
    for (const int32_t p : OuterFacePositions) {
        const DirectionConst& d = VoxelsConstants::DirectionConsts[static_cast<size_t>(p)];
        if ((faces & static_cast<uint8_t>(d.Flag)) == 0) continue;
        const float3 normal{static_cast<float>(d.Vector.x), static_cast<float>(d.Vector.y),
                            static_cast<float>(d.Vector.z)};
        DrawFace(mesh, chunk, index, blockData, p, FaceCorners(d.Id, index), normal);
    }
}

namespace {

// The eight cells around a face's front cell in its plane, as bits of a ring mask: bit k the cell
// across corner k, bit 4 + k the cell beside both corner k and corner k + 1 (corners go round the quad).
// A corner shades by the cells beside it and the one across it; both beside count as three.
struct CornerTable {
    std::array<uint16_t, 256> Entries{};  // bits 2k..2k+1 corner k's shading, bit 8 the other diagonal
    // Worked out at compile time for every ring mask. Take mask 0x90, bits 4 and 7: corner 0 has
    // both cells beside it filled and gets 3, corners 1 and 3 have one each and get 1, corner 2
    // gets 0. Corners 0 and 2 then total 3 against 2, so bit 8 is set and the entry is 0x147.
    constexpr CornerTable() {
        for (int mask = 0; mask < 256; ++mask) {
            std::array<int, 4> shade{};
            uint16_t entry = 0;
            for (int k = 0; k < 4; ++k) {
                // Bit 4 + k lies between corners k and k + 1, so the cell before corner k belongs
                // to corner k - 1; adding 3 modulo 4 steps back without going negative.
                const bool across = (mask >> k & 1) != 0, before = (mask >> (4 + (k + 3) % 4) & 1) != 0,
                           after = (mask >> (4 + k) & 1) != 0;
                shade[static_cast<size_t>(k)] =
                    before && after ? 3 : static_cast<int>(before) + static_cast<int>(after) + static_cast<int>(across);
                entry = static_cast<uint16_t>(entry | shade[static_cast<size_t>(k)] << (2 * k));
            }
            // On a tie the bit stays clear and the quad keeps the diagonal from corner 0 to corner
            // 2.
            if (shade[0] + shade[2] > shade[1] + shade[3]) entry = static_cast<uint16_t>(entry | 0x100);
            Entries[static_cast<size_t>(mask)] = entry;
        }
    }
};
constexpr CornerTable Corners;

// Each tint darkened for 0 to 3 shading cells, rounded as the per-corner product always was.
std::array<std::array<Color32, 4>, 11> MakeShadedTints() {
    std::array<std::array<Color32, 4>, 11> out{};
    for (size_t t = 0; t < out.size(); ++t)
        for (size_t s = 0; s < 4; ++s) {
            const Color32 c = SolidVoxelJobMeshDrawer::RandomColors[t];
            const float light = SolidVoxelJobMeshDrawer::CornerLight(static_cast<int32_t>(s));
            // The cast truncates, so the added half rounds to nearest: 255 * 0.56 is 142.8 and
            // becomes 143, not 142. Alpha is not darkened.
            out[t][s] = Color32{static_cast<uint8_t>(c.r * light + 0.5f), static_cast<uint8_t>(c.g * light + 0.5f),
                                static_cast<uint8_t>(c.b * light + 0.5f), c.a};
        }
    return out;
}
const std::array<std::array<Color32, 4>, 11> ShadedTints = MakeShadedTints();

}  // namespace

// Works out once, for each of the six sides, how far the front cell and its eight ring cells lie
// apart in the shading grid, so that DrawFace needs only additions.
SolidVoxelJobMeshDrawer::SolidVoxelJobMeshDrawer(const VoxelIndexCalculator& calculator) : _calculator(calculator) {
    const int3 size = calculator.Size;
    // The grid has one extra cell on both ends of each axis, so a face at the chunk's edge can
    // still read its ring. A chunk of 16 by 16 by 16 gives steps of 324, 18 and 1.
    const int3 step{(size.y + 2) * (size.z + 2), size.z + 2, 1};  // ChunkSnapshot::ShadingCell's strides
    for (size_t p = 0; p < 6; ++p) {
        const DirectionConst& d = VoxelsConstants::DirectionConsts[p];
        // u and v are the two axes in the face's plane; axis 1 gives u = 2 and v = 0.
        const int axis = d.Component, u = (axis + 1) % 3, v = (axis + 2) % 3;
        const std::array<float3, 4> corners = FaceCorners(d.Id, int4{0, 0, 0, 0});
        std::array<int3, 4> sides;  // each corner's side of the cell along u and v
        for (size_t k = 0; k < 4; ++k) {
            sides[k] = int3{0, 0, 0};
            // The corners of cell 0 lie at plus or minus a half, so their signs give steps of one
            // cell.
            sides[k][u] = corners[k][u] > 0 ? 1 : -1;
            sides[k][v] = corners[k][v] > 0 ? 1 : -1;
        }
        auto offset = [&](int3 c) { return c.x * step.x + c.y * step.y + c.z * step.z; };
        RingOffsets& ring = _rings[p];
        ring.Front = offset(d.Vector);
        for (size_t k = 0; k < 4; ++k) {
            const int3 next = sides[(k + 1) % 4];
            int3 beside{0, 0, 0};
            // Neighbouring corners differ along one in-plane axis, and the side they share points
            // to the cell beside both. Corners 0 and 1 of the back face share x = -1, so that cell
            // is one step to the left.
            if (sides[k][u] == next[u])
                beside[u] = sides[k][u];
            else
                beside[v] = sides[k][v];
            // Relative to the front cell, not to the cell being drawn; DrawFace adds Front first.
            ring.Cells[k] = offset(sides[k]);
            ring.Cells[4 + k] = offset(beside);
        }
    }
}

void SolidVoxelJobMeshDrawer::DrawFace(MeshData& mesh, const ChunkSnapshot& chunk, int4 index,
                                       const BlockJobCache& blockData, int32_t side,
                                       const std::array<float3, 4>& corners, float3 normal) {
    const auto first = static_cast<size_t>(side) * 4;
    // Checked before the mesh or the random state changes, so a throw leaves no half-written face.
    // Side 5 needs 24 coordinates.
    if (first + 4 > blockData.Uv.size()) ThrowNoUv(blockData, side);
    const float2* uv = blockData.Uv.data() + first;
    // Taken before the count grows, so offsets 0 to 3 reach exactly the vertices pushed below.
    const int32_t n = mesh.VerticesCountCache;
    mesh.VerticesCountCache = n + 4;
    // One random number per face. The mask makes it non-negative, and since 231 is a multiple of
    // 11, a masked value of 30 gives 6, then 237, then tint 6. Changing the formula here but not
    // in AddFaceColors would make the two paths differ.
    const std::array<Color32, 4>& tint = ShadedTints[static_cast<size_t>(((NextRandom() & 255) % 24 + 231) % 11)];
    const RingOffsets& ring = _rings[static_cast<size_t>(side)];
    const uint8_t* front = chunk.ShadingGrid() + chunk.ShadingCell(int3{index.x, index.y, index.z}) + ring.Front;
    unsigned mask = 0;
    // Each grid byte must be 0 or 1: a larger value would set bits of other ring cells or push the
    // mask past the table's 256 entries.
    for (size_t i = 0; i < 8; ++i) mask |= static_cast<unsigned>(front[ring.Cells[i]]) << i;
    const uint16_t shading = Corners.Entries[mask];
    for (size_t k = 0; k < 4; ++k) {
        mesh.Vertices.push_back(corners[k]);
        mesh.Normals.push_back(normal);
        mesh.Uv.push_back(uv[k]);
        // Reads bits 2k and 2k + 1, so even corner 3 stays clear of the diagonal flag in bit 8.
        mesh.Colors.push_back(tint[shading >> (2 * k) & 3]);
    }
    // Split along the other diagonal when this one's corners are the darker pair.
    static constexpr int32_t Split[2][6] = {{0, 1, 2, 0, 2, 3}, {1, 2, 3, 1, 3, 0}};
    // The entry has nine bits, so the shift yields 0 or 1. Both splits run round the quad in the
    // same direction, so the face does not flip.
    for (const int32_t k : Split[shading >> 8]) mesh.Triangles.push_back(Wrap16(n + k));
}

// Clamps its argument, so -1 gives full light and 5 gives 0.56.
float SolidVoxelJobMeshDrawer::CornerLight(int32_t blocked) {
    static constexpr float Light[4] = {1.0f, 0.82f, 0.68f, 0.56f};
    return Light[blocked < 0 ? 0 : blocked > 3 ? 3 : blocked];
}

// The corners go round each quad so that the cross product of corner 1 - corner 0 and corner 2 -
// corner 0 points out of the cell: (0, 0, -1) for Back. Triangles, texture coordinates and shading
// rely on this order.
std::array<float3, 4> FaceCorners(Direction direction, int4 index) {
    const float x = static_cast<float>(index.x), y = static_cast<float>(index.y), z = static_cast<float>(index.z);
    const float l = x - 0.5f, r = x + 0.5f, d = y - 0.5f, u = y + 0.5f, b = z - 0.5f, f = z + 0.5f;
    switch (direction) {
        case Direction::Forward:
            return {float3{r, d, f}, float3{r, u, f}, float3{l, u, f}, float3{l, d, f}};
        case Direction::Right:
            return {float3{r, d, b}, float3{r, u, b}, float3{r, u, f}, float3{r, d, f}};
        case Direction::Back:
            return {float3{l, d, b}, float3{l, u, b}, float3{r, u, b}, float3{r, d, b}};
        case Direction::Left:
            return {float3{l, d, f}, float3{l, u, f}, float3{l, u, b}, float3{l, d, b}};
        case Direction::Up:
            return {float3{l, u, f}, float3{r, u, f}, float3{r, u, b}, float3{l, u, b}};
        case Direction::Down:
            return {float3{l, d, b}, float3{r, d, b}, float3{r, d, f}, float3{l, d, f}};
    }
    // Reached only by a value outside the enumeration, since each named case returns.
    throw ArgumentOutOfRangeError("direction", std::to_string(static_cast<int32_t>(direction)));
}

// Must run before AddFaceTriangles, which counts back from the total raised here.
void SolidVoxelJobMeshDrawer::AddFaceVertices(MeshData& mesh, Direction direction, int4 index) {
    _verticesFaceCache = FaceCorners(direction, index);
    mesh.Vertices.insert(mesh.Vertices.end(), _verticesFaceCache.begin(), _verticesFaceCache.end());
    mesh.VerticesCountCache += 4;
}

void SolidVoxelJobMeshDrawer::AddNormals(MeshData& mesh, float3 normal) {
    _verticesNormalCache.fill(normal);
    mesh.Normals.insert(mesh.Normals.end(), _verticesNormalCache.begin(), _verticesNormalCache.end());
}

void SolidVoxelJobMeshDrawer::AddFaceUv(const BlockJobCache& cache, MeshData& mesh, int32_t side) {
    const size_t first = static_cast<size_t>(side) * 4;
    if (side < 0 || first + 4 > cache.Uv.size())
        throw IndexOutOfRangeError("Block " + cache.Id.ToString() + " has no texture coordinates for side " +
                                   std::to_string(side));
    mesh.Uv.insert(mesh.Uv.end(), cache.Uv.begin() + static_cast<std::ptrdiff_t>(first),
                   cache.Uv.begin() + static_cast<std::ptrdiff_t>(first + 4));
}

// Joins the last four vertices along the diagonal from corner 0 to corner 2: with a count of 8 the
// indices are 4, 5, 6, 4, 6, 7.
void SolidVoxelJobMeshDrawer::AddFaceTriangles(MeshData& mesh) {
    const int32_t n = mesh.VerticesCountCache;
    _trianglesFaceCache = {Wrap16(n - 4), Wrap16(n - 3), Wrap16(n - 2), Wrap16(n - 4), Wrap16(n - 2), Wrap16(n - 1)};
    mesh.Triangles.insert(mesh.Triangles.end(), _trianglesFaceCache.begin(), _trianglesFaceCache.end());
}

int32_t SolidVoxelJobMeshDrawer::NextRandom() {
    // Wrapping 32-bit arithmetic, then a remainder that keeps the sign; the state runs on across chunks.
    const auto r = static_cast<int32_t>(static_cast<uint32_t>(_random) * 39293u + 660397451u);
    // The result may be negative. The callers here mask it with 255, which turns -1 into 255 and
    // keeps their ranges valid.
    _random = r % 2147483647;
    return _random;
}

// Picks the tint by DrawFace's formula and also uses up one random number, but applies no corner
// shading.
void SolidVoxelJobMeshDrawer::AddFaceColors(MeshData& mesh) {
    const int32_t lightness = (NextRandom() & 255) % 24 + 231;
    _faceColors.fill(RandomColors[static_cast<size_t>(lightness % 11)]);
    mesh.Colors.insert(mesh.Colors.end(), _faceColors.begin(), _faceColors.end());
}

uint8_t SolidVoxelJobMeshDrawer::GetRandomLightness() { return static_cast<uint8_t>((NextRandom() & 255) % 24 + 231); }

uint8_t SolidVoxelJobMeshDrawer::GetRandom() { return static_cast<uint8_t>(NextRandom() & 255); }

// Fills _aob with four flags per side, each set when either of two neighbouring cells is filled.
// The next call overwrites them.
void SolidVoxelJobMeshDrawer::BakeAo(const ChunkSnapshot& chunk, const Voxel&, int4 index, const BlockJobCache&) {
    _iii += 53;
    const auto& faces = AmbientOcclusion::FacesOffsetByDirections();
    const auto& voxels = chunk.Voxels();
    auto at = [&](int3 offset) {
        const int3 p{index.x + offset.x, index.y + offset.y, index.z + offset.z};
        for (int axis = 0; axis < 3; ++axis)
            if (p[axis] < 0 || p[axis] >= _calculator.Size[axis]) return Voxel{};
        return voxels[static_cast<size_t>(_calculator.GetIndexFromPosition(p))];
    };
    for (size_t p = 0; p < 6; ++p) {
        const auto& offsets = faces[p];
        // Only these four slots of _n are refreshed; the flags below read no others.
        for (const size_t k : {size_t{1}, size_t{3}, size_t{4}, size_t{6}}) _n[k] = at(offsets[k]);
        _aob[p] = {Occupied(_n[1]) || Occupied(_n[3]), Occupied(_n[4]) || Occupied(_n[1]),
                   Occupied(_n[3]) || Occupied(_n[6]), Occupied(_n[6]) || Occupied(_n[4])};
    }
}

// Levels run from 3, fully open, down to 0. When both sides are filled the corner no longer
// matters; one side with the corner gives 1, and either alone gives 2.
int32_t SolidVoxelJobMeshDrawer::GetAmbientLightLevel(bool a, bool corner, bool b, uint8_t) {
    if (a && b) return 0;
    if ((a || b) && corner) return 1;
    if (a || b || corner) return 2;
    return 3;
}

void SolidVoxelJobMeshDrawer::AddAmbientOcclussion(MeshData& mesh, const Voxel&, int32_t i) {
    const auto& order =
        VoxelsConstants::Triangles.at(static_cast<size_t>(i)) ? FrontSideAoIndexesA : FrontSideAoIndexesB;
    // Uses the levels standing in _ao, so they must belong to this face; order places each colour
    // at its vertex.
    for (size_t k = 0; k < 4; ++k) _faceColors[static_cast<size_t>(order[k])] = _colors[static_cast<size_t>(_ao[k])];
    // Takes the last four vertices in the mesh, so the face's vertices must already be there.
    AddFaceTriangles(mesh);
    mesh.Colors.insert(mesh.Colors.end(), _faceColors.begin(), _faceColors.end());
}

Color32 SolidVoxelJobMeshDrawer::Luminosity(int32_t level) {
    // Level 0 gives 16 and level 14 gives 240. Level 15 would give 256, which wraps to 0 in a
    // byte, so it is set to 255.
    const int32_t grey = level >= 15 ? 255 : 16 * (level + 1);
    return Color32{static_cast<uint8_t>(grey), static_cast<uint8_t>(grey), static_cast<uint8_t>(grey), 255};
}

// Lights the whole face by the neighbour's skylight; torchlight plays no part.
void SolidVoxelJobMeshDrawer::AddFaceColors(MeshData& mesh, const Voxel&, const Voxel& neighbour) {
    _faceColors.fill(Luminosity(neighbour.Skylight()));
    mesh.Colors.insert(mesh.Colors.end(), _faceColors.begin(), _faceColors.end());
}

void GenericVoxelJobMeshDrawer::BakeVisibility(const ChunkSnapshot& chunk, Voxel& voxel, int4 index,
                                               const BlockJobCache& block, EMeshFaces faces) const {
    // Starts from zero and replaces the old value, so a face not named in faces ends up hidden
    // even if it was visible before.
    uint8_t visibility = 0;
    for (const int32_t p : FacePositions(faces)) {
        const DirectionConst& d = VoxelsConstants::DirectionConsts[static_cast<size_t>(p)];
        if (chunk.CalculateVisibility(index, d).IsVisibleForMesh(d, block.Id, block.Transparency))
            visibility |= static_cast<uint8_t>(d.Flag);
    }
    voxel.Visibility = visibility;
}

void GenericVoxelJobMeshDrawer::AppendFace(const FaceMesh& face, MeshData& mesh, int4 index) {
    const float3 cell{static_cast<float>(index.x), static_cast<float>(index.y), static_cast<float>(index.z)};
    for (const float3& v : face.Vertices) mesh.Vertices.push_back(v + cell);
    mesh.Normals.insert(mesh.Normals.end(), face.Normals.begin(), face.Normals.end());
    mesh.Colors.insert(mesh.Colors.end(), face.Vertices.size(), Light);
    for (const float4& uv : face.Uv) mesh.Uv.push_back(float2{uv.x, uv.y});
    // Triangle indices in a FaceMesh start at 0, so they are raised by the count before this face:
    // with 10 vertices present, index 2 becomes 12.
    const int32_t base = mesh.VerticesCountCache;
    for (const int32_t i : face.Triangles) mesh.Triangles.push_back(Wrap16(i + base));
    mesh.VerticesCountCache += static_cast<int32_t>(face.Vertices.size());
}

void GenericVoxelJobMeshDrawer::Draw(MeshData& mesh, const ChunkSnapshot&, Voxel voxel, int4 index,
                                     const BlockJobCache& blockData) {
    DrawFaces(mesh, voxel, index, blockData, EMeshFaces::CameraFacing);
}

void GenericVoxelJobMeshDrawer::DrawFaces(MeshData& mesh, Voxel voxel, int4 index, const BlockJobCache& blockData,
                                          EMeshFaces faces) {
    if (!blockData.Mesh) return;
    bool drawn = false;
    for (const int32_t p : FacePositions(faces)) {
        const DirectionConst& d = VoxelsConstants::DirectionConsts[static_cast<size_t>(p)];
        if ((voxel.Visibility & static_cast<uint8_t>(d.Flag)) == 0) continue;
        AppendFace(blockData.Mesh->Sides[static_cast<size_t>(p)], mesh, index);
        drawn = true;  // an empty side still counts, so detached parts follow
    }
    // Called once per voxel after the loop, so detached parts are not repeated for each visible
    // side.
    if (drawn) AddDetached(*blockData.Mesh, mesh, index);
}

// Goes by the caller's mask and leaves out the detached parts.
void GenericVoxelJobMeshDrawer::DrawOuterFaces(MeshData& mesh, int4 index, const BlockJobCache& blockData,
                                               uint8_t faces) {
    if (!blockData.Mesh) return;
    for (const int32_t p : OuterFacePositions)
        if ((faces & static_cast<uint8_t>(VoxelsConstants::DirectionConsts[static_cast<size_t>(p)].Flag)) != 0)
            AppendFace(blockData.Mesh->Sides[static_cast<size_t>(p)], mesh, index);
}

void GenericVoxelJobMeshDrawer::AddDetached(const MeshPrefab& geometry, MeshData& mesh, int4 index) {
    for (const FaceMesh& face : geometry.Detached)
        if (!face.Vertices.empty()) AppendFace(face, mesh, index);
}

// Follows DrawFaces' selection, with detached parts counted once: two visible sides of 4 vertices
// and a detached part of 8 give 16.
void GenericVoxelJobMeshDrawer::Count(Voxel voxel, const BlockJobCache& blockData, int32_t& vertices, int32_t& indices,
                                      EMeshFaces faces) {
    // The outputs are reset rather than added to, so a caller that wants a total sums them itself.
    vertices = 0;
    indices = 0;
    if (!blockData.Mesh || (voxel.Visibility & FaceBits(faces)) == 0) return;
    for (const int32_t p : FacePositions(faces)) {
        if ((voxel.Visibility & static_cast<uint8_t>(VoxelsConstants::DirectionConsts[static_cast<size_t>(p)].Flag)) ==
            0)
            continue;
        const FaceMesh& face = blockData.Mesh->Sides[static_cast<size_t>(p)];
        vertices += static_cast<int32_t>(face.Vertices.size());
        indices += static_cast<int32_t>(face.Triangles.size());
    }
    for (const FaceMesh& face : blockData.Mesh->Detached) {
        vertices += static_cast<int32_t>(face.Vertices.size());
        indices += static_cast<int32_t>(face.Triangles.size());
    }
}

}  // namespace Voxels
