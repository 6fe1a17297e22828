/*
 * Turns OBJ text into a render mesh in one pass. A store path is resolved to a file, the file is
 * read into a string, and the string is checked for size and NUL bytes before a parser made for
 * that one call walks its lines. Data lines append to pools of positions, texture coordinates and
 * normals; a face line looks its corners up in those pools at once, so data must stand above the
 * face that uses it. Failures leave as MeshFileError, and the half-built mesh goes with the
 * parser.
 */
#include "voxels/ObjMeshFile.hpp"

#include <charconv>
#include <cmath>
#include <map>
#include <tuple>
#include <vector>

#include <fmt/format.h>

#include "platform/files/FileIo.hpp"
#include "platform/files/ResourceStore.hpp"
#include "platform/render/Renderer.hpp"

namespace Voxels {

namespace {

using Platform::Vector2;
using Platform::Vector3;

// Zero-based indexes into the parser's pools, already range-checked; -1 in vt or vn means the face
// left that part out.
struct Corner {
    int32_t v = -1, vt = -1, vn = -1;
};

// Good for one Run, since the pools, line count and mesh are not reset. It keeps a view of the
// text and a reference to the name, so both must outlive it.
class Parser {
public:
    Parser(std::string_view text, const std::string& name) : _text(text), _name(name) {}

    std::shared_ptr<Platform::Render::Mesh> Run() {
        size_t start = 0;
        // The <= lets empty text, or the piece after a final newline, pass through as one empty
        // line; start then moves past the size and the loop ends.
        while (start <= _text.size()) {
            size_t end = _text.find('\n', start);
            if (end == std::string_view::npos) end = _text.size();
            ++_line;
            Statement(_text.substr(start, end - start));
            start = end + 1;
        }
        // Reported with the number of the last line, since the whole text has been walked by now.
        if (_mesh->triangles.empty()) Fail("has no faces");
        return _mesh;
    }

private:
    [[noreturn]] void Fail(const std::string& what) const {
        throw MeshFileError(fmt::format("Shape mesh '{0}' line {1}: {2}", _name, _line, what));
    }

    // Dropping '\r' here is what lets CRLF files parse, because lines are cut at '\n' alone and
    // Split does not treat '\r' as a blank.
    static std::string_view Trim(std::string_view s) {
        while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) s.remove_prefix(1);
        while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
        return s;
    }

    static std::vector<std::string_view> Split(std::string_view s) {
        std::vector<std::string_view> tokens;
        size_t i = 0;
        while (i < s.size()) {
            while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
            size_t j = i;
            while (j < s.size() && s[j] != ' ' && s[j] != '\t') ++j;
            if (j > i) tokens.push_back(s.substr(i, j - i));
            i = j;
        }
        return tokens;
    }

    float Number(std::string_view token) const {
        float value = 0.0f;
        // from_chars ignores the locale and takes no leading '+'. Comparing end with the token's
        // end rejects "1.5x", and isfinite is needed because "inf" and "nan" parse without error.
        const auto [end, error] = std::from_chars(token.data(), token.data() + token.size(), value);
        if (error != std::errc() || end != token.data() + token.size() || !std::isfinite(value))
            Fail(fmt::format("'{0}' is not a finite number", token));
        return value;
    }

    // tokens[0] is the keyword, hence the size minus one. Slots of out without a number keep the
    // caller's zeros, so "vt 0.5" yields (0.5, 0).
    void Numbers(const std::vector<std::string_view>& tokens, size_t least, size_t most, float* out) const {
        if (tokens.size() - 1 < least || tokens.size() - 1 > most)
            Fail(fmt::format("'{0}' takes {1} to {2} numbers", tokens[0], least, most));
        for (size_t i = 1; i < tokens.size() && i <= 3; ++i) out[i - 1] = Number(tokens[i]);
        // out has room for three values, so a fourth number, as in "v 1 2 3 1", must be valid but
        // is then dropped.
        for (size_t i = 4; i < tokens.size(); ++i) Number(tokens[i]);
    }

    // 1-based, or negative counting back from the last entry so far.
    int32_t Index(std::string_view token, size_t count, const char* what) const {
        int64_t value = 0;
        const auto [end, error] = std::from_chars(token.data(), token.data() + token.size(), value);
        if (error != std::errc() || end != token.data() + token.size() || value == 0)
            Fail(fmt::format("'{0}' is not a {1} index", token, what));
        // With 8 entries, 1 gives 0, 8 gives 7, -1 gives 7 and -8 gives 0; 9 and -9 fall outside
        // and fail. Zero was refused above.
        const int64_t resolved = value > 0 ? value - 1 : static_cast<int64_t>(count) + value;
        if (resolved < 0 || resolved >= static_cast<int64_t>(count))
            Fail(fmt::format("{0} index {1} is outside the {2} defined so far", what, value, count));
        return static_cast<int32_t>(resolved);
    }

    // Accepts v, v/vt, v//vn and v/vt/vn. For "5//2" the rest is "/2", so vt is empty and stays -1
    // while vn is read from "2". A further slash ends up in the normal's token and fails there.
    Corner ParseCorner(std::string_view token) const {
        Corner corner;
        const size_t a = token.find('/');
        corner.v = Index(token.substr(0, a), _positions.size(), "position");
        if (a == std::string_view::npos) return corner;
        const std::string_view rest = token.substr(a + 1);
        const size_t b = rest.find('/');
        const std::string_view vt = rest.substr(0, b);
        if (!vt.empty()) corner.vt = Index(vt, _uvs.size(), "texture coordinate");
        if (b != std::string_view::npos) corner.vn = Index(rest.substr(b + 1), _normals.size(), "normal");
        return corner;
    }

    // Corners with a normal are shared through _emitted when all three indexes match. Those
    // without one get a new vertex each time, because their normal belongs to the face: a cube of
    // six quads without normals yields 24 vertices from 8 positions.
    int32_t Emit(const Corner& corner, Vector3 faceNormal) {
        if (corner.vn >= 0) {
            const auto key = std::make_tuple(corner.v, corner.vt, corner.vn);
            const auto found = _emitted.find(key);
            if (found != _emitted.end()) return found->second;
            // The current size is the index the push below will fill, so nothing may be appended
            // to vertices in between.
            _emitted.emplace(key, static_cast<int32_t>(_mesh->vertices.size()));
        }
        if (_mesh->vertices.size() >= ObjMeshFile::MaxVertices)
            Fail(fmt::format("needs more than {0} vertices", ObjMeshFile::MaxVertices));
        // The three arrays grow together, one entry each, so that one index serves them all.
        _mesh->vertices.push_back(_positions[static_cast<size_t>(corner.v)]);
        _mesh->uv0.push_back(corner.vt >= 0 ? _uvs[static_cast<size_t>(corner.vt)] : Vector2{});
        _mesh->normals.push_back(corner.vn >= 0 ? _normals[static_cast<size_t>(corner.vn)] : faceNormal);
        return static_cast<int32_t>(_mesh->vertices.size() - 1);
    }

    void Face(const std::vector<std::string_view>& tokens) {
        if (tokens.size() < 4) Fail("a face needs at least three corners");
        std::vector<Corner> corners;
        for (size_t i = 1; i < tokens.size(); ++i) corners.push_back(ParseCorner(tokens[i]));
        // The first three corners give one normal for the whole polygon, and their winding decides
        // which way it points.
        const Vector3 a = _positions[static_cast<size_t>(corners[0].v)];
        Vector3 normal = Vector3::Cross(_positions[static_cast<size_t>(corners[1].v)] - a,
                                        _positions[static_cast<size_t>(corners[2].v)] - a);
        const float length = normal.Magnitude();
        // Corners that coincide or lie on one line have no usable direction; the zero vector
        // avoids dividing by almost nothing.
        normal = length > 1e-12f ? normal / length : Vector3{};
        std::vector<int32_t> emitted;
        for (const Corner& corner : corners) emitted.push_back(Emit(corner, normal));
        // Fans out from the first corner: a quad gives (0, 1, 2) and (0, 2, 3), and n corners give
        // n - 2 triangles.
        for (size_t i = 1; i + 1 < emitted.size(); ++i)
            _mesh->triangles.insert(_mesh->triangles.end(), {emitted[0], emitted[i], emitted[i + 1]});
    }

    void Statement(std::string_view line) {
        const size_t hash = line.find('#');
        if (hash != std::string_view::npos) line = line.substr(0, hash);
        line = Trim(line);
        if (line.empty()) return;
        const auto tokens = Split(line);
        // Present because a trimmed line that is not empty holds at least one token.
        const std::string_view keyword = tokens[0];
        float n[3] = {0.0f, 0.0f, 0.0f};
        if (keyword == "v") {
            Numbers(tokens, 3, 4, n);
            _positions.push_back(Vector3{n[0], n[1], n[2]});
        } else if (keyword == "vt") {
            Numbers(tokens, 1, 3, n);
            _uvs.push_back(Vector2{n[0], n[1]});
        } else if (keyword == "vn") {
            Numbers(tokens, 3, 3, n);
            _normals.push_back(Vector3{n[0], n[1], n[2]});
        } else if (keyword == "f") {
            Face(tokens);
        } else if (keyword != "o" && keyword != "g" && keyword != "s" && keyword != "usemtl" && keyword != "mtllib") {
            Fail(fmt::format("unknown statement '{0}'", keyword));
        }
    }

    std::string_view _text;
    const std::string& _name;
    int _line = 0;
    std::vector<Vector3> _positions, _normals;
    std::vector<Vector2> _uvs;
    // (v, vt, vn) to mesh vertex index, for corners that name a normal.
    std::map<std::tuple<int32_t, int32_t, int32_t>, int32_t> _emitted;
    std::shared_ptr<Platform::Render::Mesh> _mesh = std::make_shared<Platform::Render::Mesh>();
};

}  // namespace

std::shared_ptr<Platform::Render::Mesh> ObjMeshFile::Parse(std::string_view text, const std::string& name) {
    if (text.size() > MaxBytes)
        throw MeshFileError(fmt::format("Shape mesh '{0}' is {1} bytes, more than {2}", name, text.size(), MaxBytes));
    if (text.find('\0') != std::string_view::npos)
        throw MeshFileError(fmt::format("Shape mesh '{0}' is not text", name));
    return Parser(text, name).Run();
}

std::shared_ptr<Platform::Render::Mesh> ObjMeshFile::Read(const std::filesystem::path& path) {
    std::string text;
    try {
        text = Platform::Files::ReadWholeText(path, MaxBytes);
    } catch (const std::exception& e) {
        // Gives callers one error type that names the path. Parse runs outside the try, so its own
        // messages are not wrapped a second time.
        throw MeshFileError(fmt::format("Shape mesh '{0}' cannot be read: {1}", path.string(), e.what()));
    }
    return Parse(text, path.string());
}

}  // namespace Voxels

namespace Voxels {

std::shared_ptr<Platform::Render::Mesh> ObjMeshFile::Load(const Platform::Files::ResourceStore& store,
                                                          std::string_view path) {
    const auto found = store.Find(path);
    if (!found) throw MeshFileError(fmt::format("Shape mesh '{0}' is not in the game data", path));
    // From here on, errors name the resolved file rather than the store path.
    return Read(*found);
}

}  // namespace Voxels
