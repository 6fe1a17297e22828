/*
 * Turns voxel shapes into shaded meshes, packs meshes into a binary file and back, and keeps the
 * loaded ones by name. MeshVoxels runs MeshDirection for each of the six axis directions, and
 * every run appends to the same mesh and index list, so a quad's indices start from the vertices
 * already there. WriteModelFile and ReadModelFile have to agree on field order, byte order and the
 * Normals table, so a change to one needs the same change in the other. Reader signals malformed
 * bytes by throwing, and ModelLibrary::Load turns that exception into an empty library with a
 * message.
 */
#include "platform/render/VoxelModels.hpp"

#include <array>
#include <cmath>
#include <cstring>

#include "platform/core/Log.hpp"
#include "platform/files/ResourceStore.hpp"

namespace Platform::Render {

namespace {

// A face of one cell as the merge sees it: its colour and the shading of its four corners, by corner
// (-u -v), (+u -v), (+u +v), (-u +v) of the face's plane.
struct FaceKey {
    // Zero means there is no face to draw: the cell is empty, its face is covered, or a quad has
    // already taken it.
    std::uint8_t color = 0;
    std::array<std::uint8_t, 4> blocked{};
    bool operator==(const FaceKey&) const = default;
};

// The position in this table is the normal's byte in the model file, so reordering the entries
// would change what existing files mean.
const Vector3 Normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};

int NormalIndex(Vector3 n) {
    for (int i = 0; i < 6; ++i)
        if (Normals[i] == n) return i;
    return -1;
}

// The merged quads of one direction: `axis` the normal's axis, `sign` its way.
void MeshDirection(const VoxelShape& shape, int axis, int sign, Mesh& mesh, std::vector<FaceKey>& mask,
                   std::vector<std::int32_t>& triangles) {
    // The two in-plane axes follow the normal's axis cyclically: for axis 1 (y), u is 2 (z) and v
    // is 0 (x). The corner numbering of FaceKey depends on this order.
    const int u = (axis + 1) % 3, v = (axis + 2) % 3;
    const int su = shape.size[u], sv = shape.size[v];
    Vector3 normal;
    normal[axis] = static_cast<float>(sign);
    // The screen right and up of a viewer facing the face, as the engine's boxes have them: corners
    // (-1,-1), (-1,1), (1,1), (1,-1) along them wind clockwise from outside.
    const Vector3 up = std::fabs(normal.y) > 0.5f ? Vector3::Forward() : Vector3::Up();
    const Vector3 right = Vector3::Cross(up, normal * -1.0f);
    auto filled = [&](int3 c) { return shape.At(c.x, c.y, c.z) != 0; };
    // One slot per cell of a layer, at i + su * j. The caller's buffer is reused, so six
    // directions need not mean six allocations.
    mask.assign(static_cast<std::size_t>(su) * sv, FaceKey{});
    for (int layer = 0; layer < shape.size[axis]; ++layer) {
        // The faces of this layer that look into an empty cell, with their corners' shading.
        for (int j = 0; j < sv; ++j)
            for (int i = 0; i < su; ++i) {
                int3 cell;
                cell[axis] = layer;
                cell[u] = i;
                cell[v] = j;
                FaceKey& key = mask[static_cast<std::size_t>(i + su * j)];
                key = {};
                const std::uint8_t color = shape.At(cell.x, cell.y, cell.z);
                int3 front = cell;
                front[axis] += sign;
                // At gives 0 outside the box, so faces on the shape's border count as open and are
                // kept, while a face between two filled cells is dropped.
                if (color == 0 || filled(front)) continue;
                key.color = color;
                const int du[4] = {-1, 1, 1, -1}, dv[4] = {-1, -1, 1, 1};
                for (int k = 0; k < 4; ++k) {
                    // The three cells touching this corner in the layer in front of the face: a
                    // beside it along u, b beside it along v, and d diagonally across.
                    int3 a = front, b = front, d = front;
                    a[u] += du[k];
                    b[v] += dv[k];
                    d[u] += du[k];
                    d[v] += dv[k];
                    const bool sa = filled(a), sb = filled(b), sd = filled(d);
                    // Two filled sides hide the corner completely, so they give 3 whether or not
                    // the diagonal is filled. Otherwise the filled cells are counted: one side and
                    // the diagonal give 2, the diagonal alone gives 1.
                    key.blocked[static_cast<std::size_t>(k)] =
                        static_cast<std::uint8_t>(sa && sb ? 3 : static_cast<int>(sa) + sb + sd);
                }
            }
        // Greedy merge: widest run along u, then as many rows along v as match it whole.
        for (int j = 0; j < sv; ++j)
            for (int i = 0; i < su;) {
                // Taken by value, because the mask slot is wiped below while the key's colour and
                // shading are still needed for the vertices.
                const FaceKey key = mask[static_cast<std::size_t>(i + su * j)];
                if (key.color == 0) {
                    ++i;
                    continue;
                }
                int w = 1;
                while (i + w < su && mask[static_cast<std::size_t>(i + w + su * j)] == key) ++w;
                int h = 1;
                // A row is added only if all w of its faces equal the key. With w = 3 and a third
                // row matching in just two places, growth stops at h = 2 and those two faces are
                // left for later quads.
                for (; j + h < sv; ++h) {
                    bool row = true;
                    for (int k = 0; k < w && row; ++k) row = mask[static_cast<std::size_t>(i + k + su * (j + h))] == key;
                    if (!row) break;
                }
                // Emptying the covered slots keeps the scan from emitting the same faces again
                // when it reaches the later rows.
                for (int y = 0; y < h; ++y)
                    for (int x = 0; x < w; ++x) mask[static_cast<std::size_t>(i + x + su * (j + y))] = FaceKey{};
                // The quad in model units: the face's plane, and its extent along u and v.
                Vector3 lo, hi;
                // The face's plane: a cell in layer 2 has its positive face at 3 and its negative
                // face at 2. Since lo and hi are equal here, the quad has no thickness along the
                // normal.
                lo[axis] = hi[axis] = static_cast<float>(layer + (sign > 0 ? 1 : 0));
                lo[u] = static_cast<float>(i);
                hi[u] = static_cast<float>(i + w);
                lo[v] = static_cast<float>(j);
                hi[v] = static_cast<float>(j + h);
                const Vector3 centre = (lo + hi) * 0.5f, half = (hi - lo) * 0.5f;
                const Color32 base = shape.colors[static_cast<std::size_t>(key.color - 1)];
                const int first = static_cast<int>(mesh.vertices.size());
                std::array<int, 4> shade{};
                int corner = 0;
                for (const auto& [a, b] : {std::pair{-1.0f, -1.0f}, {-1.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, -1.0f}}) {
                    // right and up are unit vectors along axes, so each component picks the half
                    // extent of its own axis. This works whichever of u and v happens to be the
                    // screen's right.
                    const Vector3 offset{right.x * a * half.x + up.x * b * half.x, right.y * a * half.y + up.y * b * half.y,
                                         right.z * a * half.z + up.z * b * half.z};
                    const Vector3 p = centre + offset;
                    // Translates the winding order's corner into FaceKey's order by the signs of
                    // its offset. For an upward face, u is z and v is x, so the corner at low x
                    // and high z is k = 1. Both offsets are nonzero because w and h are at least
                    // 1.
                    const int k = offset[u] < 0 ? (offset[v] < 0 ? 0 : 3) : (offset[v] < 0 ? 1 : 2);
                    shade[static_cast<std::size_t>(corner++)] = key.blocked[static_cast<std::size_t>(k)];
                    const float light = CornerLight(key.blocked[static_cast<std::size_t>(k)]);
                    mesh.vertices.push_back(shape.origin + p * shape.voxel);
                    mesh.normals.push_back(normal);
                    // The light is baked into the vertex colour and never exceeds 1, so the result
                    // fits a byte: 200 at light 0.65 becomes 130. Alpha is left as it is.
                    mesh.colors.push_back({static_cast<std::uint8_t>(std::lround(base.r * light)),
                                           static_cast<std::uint8_t>(std::lround(base.g * light)),
                                           static_cast<std::uint8_t>(std::lround(base.b * light)), base.a});
                }
                // Split along the diagonal whose corners are alike, so the shading does not streak.
                if (shade[0] + shade[2] > shade[1] + shade[3]) {
                    // With shades 3, 0, 0, 0 the sum 3 exceeds 0, so the cut runs from corner 1 to
                    // corner 3 and the dark corner 0 touches one triangle only. Both splits keep
                    // the same winding.
                    for (const int t : {1, 2, 3, 1, 3, 0}) triangles.push_back(first + t);
                } else {
                    for (const int t : {0, 1, 2, 0, 2, 3}) triangles.push_back(first + t);
                }
                i += w;
            }
    }
}

// Low byte first, whatever the machine's own order; Reader::U16 puts it together the same way.
void Put16(std::vector<std::uint8_t>& out, std::uint16_t v) {
    out.push_back(static_cast<std::uint8_t>(v & 0xFF));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}

void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>((v >> (8 * i)) & 0xFF));
}

void PutFloat(std::vector<std::uint8_t>& out, float f) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &f, 4);
    Put32(out, bits);
}

constexpr std::array<char, 4> Magic{'V', 'V', 'M', 'S'};
constexpr std::uint8_t Version = 1;
// Three floats (12), the normal's index (1) and four colour bytes (4). It must match what the
// writer puts out per vertex, since the reader's size check relies on it.
constexpr std::size_t VertexBytes = 17;
// Far above any model the game ships (a figure's part has a few hundred), far below what would hurt.
constexpr std::uint32_t MaxIndices = 393216;

// A cursor over borrowed bytes: both the data and the source name must outlive it. Each read
// checks the length first and then advances, and the `what` text ends up in the error message.
class Reader {
public:
    Reader(std::span<const std::uint8_t> bytes, std::string_view source) : _bytes(bytes), _source(source) {}
    [[noreturn]] void Fail(const std::string& what) const {
        throw ModelFileError(std::string(_source) + ": " + what + " (at byte " + std::to_string(_at) + ")");
    }
    void Need(std::size_t n, const char* what) const {
        // The subtraction cannot wrap, because _at moves only after a check has passed and so
        // never goes beyond the size. Comparing _at + n with the size instead could overflow.
        if (_bytes.size() - _at < n) Fail(std::string("truncated in ") + what);
    }
    std::uint8_t U8(const char* what) {
        Need(1, what);
        return _bytes[_at++];
    }
    std::uint16_t U16(const char* what) {
        Need(2, what);
        const auto v = static_cast<std::uint16_t>(_bytes[_at] | (_bytes[_at + 1] << 8));
        _at += 2;
        return v;
    }
    std::uint32_t U32(const char* what) {
        Need(4, what);
        std::uint32_t v = 0;
        for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(_bytes[_at + static_cast<std::size_t>(i)]) << (8 * i);
        _at += 4;
        return v;
    }
    float Float(const char* what) {
        const std::uint32_t bits = U32(what);
        float f = 0.0f;
        std::memcpy(&f, &bits, 4);
        // Refuses NaN and infinities, so no vertex position read from a file can carry them into
        // later arithmetic.
        if (!std::isfinite(f)) Fail(std::string("a number that is not finite in ") + what);
        return f;
    }
    std::string Text(std::size_t n, const char* what) {
        Need(n, what);
        std::string s(reinterpret_cast<const char*>(_bytes.data() + _at), n);
        _at += n;
        return s;
    }
    std::size_t Remaining() const { return _bytes.size() - _at; }

private:
    std::span<const std::uint8_t> _bytes;
    std::string_view _source;
    std::size_t _at = 0;
};

}  // namespace

VoxelShape::VoxelShape(int3 size_, float voxel_, Vector3 origin_) : size(size_), voxel(voxel_), origin(origin_) {
    // At the limit there are 1024 * 1024 * 1024 = 1073741824 cells, so the int arithmetic in At
    // and Set still holds every index. A zero size is allowed and gives no cells.
    if (size.x < 0 || size.y < 0 || size.z < 0 || size.x > 1024 || size.y > 1024 || size.z > 1024)
        throw std::invalid_argument("a voxel shape is 0 to 1024 cells along each axis");
    cells.assign(static_cast<std::size_t>(size.x) * size.y * size.z, 0);
}

float CornerLight(int blocked) {
    static constexpr float Light[4] = {1.0f, 0.8f, 0.65f, 0.5f};
    // Clamping keeps the lookup inside the table for any int; MeshDirection itself passes only 0
    // to 3.
    return Light[std::clamp(blocked, 0, 3)];
}

Mesh MeshVoxels(const VoxelShape& shape) {
    // Checked before any meshing, since MeshDirection indexes the palette with color - 1
    // unchecked. A value equal to the palette's size is valid, because 0 stands for empty.
    for (const std::uint8_t c : shape.cells)
        if (c > shape.colors.size()) throw std::invalid_argument("a voxel names a colour the shape does not have");
    Mesh mesh;
    std::vector<FaceKey> mask;
    std::vector<std::int32_t> triangles;
    for (int axis = 0; axis < 3; ++axis)
        for (const int sign : {1, -1}) MeshDirection(shape, axis, sign, mesh, mask, triangles);
    // 65536 vertices still fit 16-bit indices, the highest being 65535. The file's limit is one
    // vertex lower, because there the count itself takes 16 bits.
    mesh.indexFormat = mesh.vertices.size() > 65536 ? IndexFormat::UInt32 : IndexFormat::UInt16;
    mesh.SetTriangles(std::move(triangles));
    return mesh;
}

// Builds the whole file in memory and throws at the first model that does not fit, so the caller
// never receives a partial file. The limits on names and counts come from the width of their
// fields: one byte for a name's length, two for the vertex count.
std::vector<std::uint8_t> WriteModelFile(const std::vector<std::pair<std::string, const Mesh*>>& models) {
    if (models.size() > 65535) throw ModelFileError("a model file holds at most 65535 models");
    std::vector<std::uint8_t> out(Magic.begin(), Magic.end());
    out.push_back(Version);
    Put16(out, static_cast<std::uint16_t>(models.size()));
    for (const auto& [name, mesh] : models) {
        if (name.empty() || name.size() > 255) throw ModelFileError("model name '" + name + "' is not 1 to 255 bytes");
        const std::size_t vertices = mesh->vertices.size();
        if (vertices == 0 || vertices > 65535) throw ModelFileError("model '" + name + "' has not 1 to 65535 vertices");
        if (mesh->triangles.size() % 3 != 0 || mesh->triangles.size() > MaxIndices)
            throw ModelFileError("model '" + name + "' has an index count the file cannot hold");
        if (mesh->normals.size() != vertices || mesh->colors.size() != vertices)
            throw ModelFileError("model '" + name + "' lacks a normal or a colour per vertex");
        out.push_back(static_cast<std::uint8_t>(name.size()));
        out.insert(out.end(), name.begin(), name.end());
        Put16(out, static_cast<std::uint16_t>(vertices));
        Put32(out, static_cast<std::uint32_t>(mesh->triangles.size()));
        for (std::size_t i = 0; i < vertices; ++i) {
            const int normal = NormalIndex(mesh->normals[i]);
            // The file stores a normal as one index into Normals, so slanted ones have no
            // encoding.
            if (normal < 0) throw ModelFileError("model '" + name + "' has a normal that is not along an axis");
            PutFloat(out, mesh->vertices[i].x);
            PutFloat(out, mesh->vertices[i].y);
            PutFloat(out, mesh->vertices[i].z);
            out.push_back(static_cast<std::uint8_t>(normal));
            const Color32 c = mesh->colors[i];
            out.insert(out.end(), {c.r, c.g, c.b, c.a});
        }
        for (const std::int32_t index : mesh->triangles) Put16(out, static_cast<std::uint16_t>(index));
    }
    return out;
}

std::vector<NamedMesh> ReadModelFile(std::span<const std::uint8_t> bytes, std::string_view source) {
    Reader in(bytes, source);
    if (in.Text(4, "the header") != std::string(Magic.begin(), Magic.end())) in.Fail("not a voxel mesh file");
    if (const std::uint8_t version = in.U8("the header"); version != Version)
        in.Fail("version " + std::to_string(version) + ", expected " + std::to_string(Version));
    const std::uint16_t count = in.U16("the header");
    std::vector<NamedMesh> models;
    for (std::uint16_t m = 0; m < count; ++m) {
        const std::uint8_t length = in.U8("a model's name");
        if (length == 0) in.Fail("a model without a name");
        NamedMesh model{in.Text(length, "a model's name"), {}};
        // Names are the library's keys, and its emplace would silently drop a second model of the
        // same name.
        for (const NamedMesh& other : models)
            if (other.name == model.name) in.Fail("model '" + model.name + "' twice");
        const std::uint16_t vertices = in.U16("a model's counts");
        const std::uint32_t indices = in.U32("a model's counts");
        if (vertices == 0) in.Fail("model '" + model.name + "' has no vertices");
        if (indices % 3 != 0 || indices > MaxIndices) in.Fail("model '" + model.name + "' has a bad index count");
        // Both counts come from the file, so the bytes they promise must be present before
        // anything is reserved: 24 vertices and 36 indices need 24 * 17 + 36 * 2 = 480 bytes.
        in.Need(vertices * VertexBytes + static_cast<std::size_t>(indices) * 2, "a model's data");
        Mesh& mesh = model.mesh;
        mesh.vertices.reserve(vertices);
        mesh.normals.reserve(vertices);
        mesh.colors.reserve(vertices);
        for (std::uint16_t v = 0; v < vertices; ++v) {
            const float x = in.Float("a vertex"), y = in.Float("a vertex"), z = in.Float("a vertex");
            const std::uint8_t normal = in.U8("a vertex");
            if (normal >= 6) in.Fail("model '" + model.name + "' has a bad normal");
            Color32 c;
            c.r = in.U8("a vertex");
            c.g = in.U8("a vertex");
            c.b = in.U8("a vertex");
            c.a = in.U8("a vertex");
            mesh.vertices.push_back({x, y, z});
            mesh.normals.push_back(Normals[normal]);
            mesh.colors.push_back(c);
        }
        std::vector<std::int32_t> triangles;
        triangles.reserve(indices);
        for (std::uint32_t i = 0; i < indices; ++i) {
            const std::uint16_t index = in.U16("the indices");
            // Keeps every triangle within the model's own vertices, so code that draws the mesh
            // can index them directly.
            if (index >= vertices) in.Fail("model '" + model.name + "' has an index past its vertices");
            triangles.push_back(index);
        }
        mesh.SetTriangles(std::move(triangles));
        models.push_back(std::move(model));
    }
    // Leftover bytes mean the counts and the content disagree, so the file is refused rather than
    // partly accepted.
    if (in.Remaining() != 0) in.Fail("bytes after the last model");
    return models;
}

ModelLibrary& ModelLibrary::Shared() {
    static ModelLibrary library;
    library.EnsureLoaded();
    return library;
}

void ModelLibrary::EnsureLoaded() {
    if (_loaded) return;
    // Set before loading, so a missing or broken file is tried and logged once, not again on each
    // call to Shared.
    _loaded = true;
    if (!Load(Files::ResourceStore::Default())) Log::Error("Models: " + _error);
}

// The old models are dropped before the store is read, so a failure does not bring them back.
// Meshes handed out earlier live on through their shared pointers.
bool ModelLibrary::Load(const Files::ResourceStore& store) {
    _loaded = true;
    _models.clear();
    _error.clear();
    try {
        const auto bytes = store.Load(ShippedPath);
        if (!bytes) {
            _error = std::string(ShippedPath) + " is missing";
            return false;
        }
        for (NamedMesh& model : ReadModelFile(*bytes, ShippedPath))
            _models.emplace(std::move(model.name), std::make_shared<const Mesh>(std::move(model.mesh)));
    } catch (const std::exception& e) {
        // Removes models already added when the exception came, so a failed load never leaves half
        // a library.
        _models.clear();
        _error = e.what();
        return false;
    }
    return true;
}

void ModelLibrary::Add(std::string name, std::shared_ptr<const Mesh> mesh) {
    _loaded = true;
    // Replaces a model of the same name; whoever already holds the old mesh keeps it until they
    // call Find again.
    _models[std::move(name)] = std::move(mesh);
}

void ModelLibrary::Clear() {
    // Stays marked as loaded, so the next call to Shared does not bring the default file's models
    // back.
    _loaded = true;
    _models.clear();
    _error.clear();
}

std::shared_ptr<const Mesh> ModelLibrary::Find(std::string_view name) const {
    // The map's transparent comparator lets a string_view be looked up without building a
    // std::string.
    const auto it = _models.find(name);
    return it == _models.end() ? nullptr : it->second;
}

}  // namespace Platform::Render
