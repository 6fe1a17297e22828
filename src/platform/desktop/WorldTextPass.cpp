/*
 * Draw walks the scenes, gathers the quads of all visible texts in one world-space vertex list and
 * issues them in one blended call. Walk finds the texts, Place refreshes a text's cached layout if
 * needed and appends its quads, and Layout fills that cache through the glyph atlas. Cached
 * layouts are keyed by the component's address and carry the frame that last used them and the
 * atlas generation they were built from. The atlas can change during the walk, so its texture is
 * uploaded only after the quads are placed.
 */
#include "platform/desktop/WorldTextPass.hpp"

#include <algorithm>
#include <cmath>

#include <epoxy/gl.h>

#include "platform/desktop/GlProgram.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/EngineComponents.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/scene/Scene.hpp"
#include "platform/scene/SceneManager.hpp"
#include "platform/text/Font.hpp"

namespace Platform::Desktop {
namespace {

const char* TextVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
out vec2 vUv;
out vec4 vColor;
void main() { gl_Position = uViewProj * vec4(aPos, 1.0); vUv = aUv; vColor = aColor; })";

// The atlas's red channel is glyph coverage and scales the vertex alpha: coverage 0.5 on a shadow
// of alpha 0.6 blends at 0.3.
const char* TextFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 outColor;
void main() {
    float a = vColor.a * texture(uTexture, vUv).r;
    if (a < 0.02) discard;
    outColor = vec4(vColor.rgb, a);
})";

// Glyphs are rasterised once at this size and scaled with the text: signs are seen from a few metres,
// where a line spans tens of pixels, and linear filtering keeps the smaller ones smooth.
constexpr float RasterPixels = 48.0f;
constexpr int AtlasPixels = 512;
// Position 3, uv 2, colour 4. This must match both the attribute offsets set in the constructor
// and the order in which Place appends the floats.
constexpr int VertexFloats = 9;
// The shadow, in lines: down and to the right, as light from above would cast it.
constexpr float ShadowOffset = 0.05f;
constexpr float ShadowAlpha = 0.6f;

}  // namespace

// Defined here so that the header needs no GL types.
struct WorldTextPass::Gl {
    GLuint program = 0, vao = 0, vbo = 0, texture = 0;
    GLint viewProj = -1, sampler = -1;
};

WorldTextPass::WorldTextPass()
    : _gl(std::make_unique<Gl>()), _atlas(std::make_unique<Text::GlyphAtlas>(Text::Font::Default(), AtlasPixels)) {
    _gl->program = LinkProgram(TextVertex, TextFragment);
    _gl->viewProj = glGetUniformLocation(_gl->program, "uViewProj");
    _gl->sampler = glGetUniformLocation(_gl->program, "uTexture");
    glGenVertexArrays(1, &_gl->vao);
    glGenBuffers(1, &_gl->vbo);
    glBindVertexArray(_gl->vao);
    glBindBuffer(GL_ARRAY_BUFFER, _gl->vbo);
    const GLsizei stride = VertexFloats * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(5 * sizeof(float)));
    glBindVertexArray(0);
    // Only the name is made here; Draw gives the texture its storage and filters when it uploads
    // the atlas.
    glGenTextures(1, &_gl->texture);
}

WorldTextPass::~WorldTextPass() {
    glDeleteTextures(1, &_gl->texture);
    glDeleteBuffers(1, &_gl->vbo);
    glDeleteVertexArrays(1, &_gl->vao);
    glDeleteProgram(_gl->program);
}

// Rebuilds the quads of laid.text, measuring in raster pixels and dividing by the line height, so
// Place can scale them to any size without a new layout. Every run counts in _layouts, including
// those after an atlas restart.
void WorldTextPass::Layout(Laid& laid) {
    ++_layouts;
    laid.glyphs.clear();
    const Text::Font& font = *Text::Font::Default();
    const Text::TextLayout layout = font.Layout(laid.text, RasterPixels);
    const float line = font.LineHeight(RasterPixels), ascender = font.Ascender(RasterPixels);
    const float s = static_cast<float>(_atlas->Size());
    const float height = line * static_cast<float>(layout.lines.size());
    for (std::size_t i = 0; i < layout.lines.size(); ++i) {
        const Text::TextLine& l = layout.lines[i];
        // Starting half its own width left of zero centres each line separately.
        float pen = -l.width * 0.5f;
        // y runs up from the box's lower edge. With two lines of height 60 and an ascender of 45,
        // the box is 120 tall and the baselines lie at 75 and 15.
        const float baseline = height - line * static_cast<float>(i) - ascender;
        for (std::size_t at = l.begin; at < l.end;) {
            // NextCodepoint moves `at` past the bytes it read, which is why the loop header has no
            // step.
            const char32_t c = Text::NextCodepoint(laid.text, at);
            const Text::GlyphAtlas::Entry& e = _atlas->Get(font, c, RasterPixels);
            // A glyph without pixels adds no quad but still moves the pen below.
            if (e.width > 0 && e.height > 0) {
                const float x0 = pen + e.left, y1 = baseline + e.top;
                // Atlas rows run downwards from a glyph's top, so the quad's lower edge takes the
                // larger v.
                laid.glyphs.push_back({x0 / line, (y1 - e.height) / line, (x0 + e.width) / line, y1 / line, e.x / s,
                                       (e.y + e.height) / s, (e.x + e.width) / s, e.y / s});
            }
            pen += e.advance;
        }
    }
    laid.atlasGeneration = _atlas->Generation();
}

// Appends one text's quads to _vertices. Empty or fully transparent texts return before their
// entry is marked as used, so Draw drops it at the end of the frame.
void WorldTextPass::Place(const Render::TextMesh& mesh) {
    if (mesh.text.empty() || mesh.color.a <= 0.0f) return;
    auto [it, added] = _laid.try_emplace(&mesh);
    Laid& laid = it->second;
    laid.lastFrame = _frame;
    // A layout depends on the text alone, so comparing the text is enough; moving, recolouring or
    // resizing a sign costs no new layout.
    if (added || laid.text != mesh.text) {
        laid.text = mesh.text;
        Layout(laid);
    }
    if (laid.glyphs.empty()) return;
    const Matrix4x4 m = mesh.GetGameObject().GetTransform().GetLocalToWorldMatrix();
    // Matrices are indexed m[column][row]: m[3] holds the translation, m[0] and m[1] the object's
    // axes with its scale.
    const Vector3 origin{m.m[3][0], m.m[3][1], m.m[3][2]};
    const Vector3 axisX{m.m[0][0], m.m[0][1], m.m[0][2]}, axisY{m.m[1][0], m.m[1][1], m.m[1][2]};
    Vector3 right, up;
    if (mesh.faceCamera) {
        // The camera's right and up in world space: the first two rows of the view's rotation.
        const Vector3 camRight{_view.m[0][0], _view.m[1][0], _view.m[2][0]},
            camUp{_view.m[0][1], _view.m[1][1], _view.m[2][1]};
        right = camRight * (axisX.Magnitude() * mesh.characterSize);
        up = camUp * (axisY.Magnitude() * mesh.characterSize);
    } else {
        right = axisX * mesh.characterSize;
        up = axisY * mesh.characterSize;
    }
    const Color c = mesh.color;
    auto push = [&](const Glyph& g, float dx, float dy, float r, float gr, float b, float a) {
        const Vector3 p00 = origin + right * (g.x0 + dx) + up * (g.y0 + dy);
        const Vector3 p10 = origin + right * (g.x1 + dx) + up * (g.y0 + dy);
        const Vector3 p11 = origin + right * (g.x1 + dx) + up * (g.y1 + dy);
        const Vector3 p01 = origin + right * (g.x0 + dx) + up * (g.y1 + dy);
        const Vector3* corners[4] = {&p00, &p10, &p11, &p01};
        const float uv[4][2] = {{g.u0, g.v0}, {g.u1, g.v0}, {g.u1, g.v1}, {g.u0, g.v1}};
        // Two triangles sharing the p00-p11 diagonal; corners repeat because the draw uses no
        // index buffer.
        for (const int k : {0, 1, 2, 0, 2, 3}) {
            const Vector3& p = *corners[k];
            _vertices.insert(_vertices.end(), {p.x, p.y, p.z, uv[k][0], uv[k][1], r, gr, b, a});
        }
    };
    // All shadows of a text before its letters: nothing writes depth, so later quads lie on top.
    for (const Glyph& g : laid.glyphs) push(g, ShadowOffset, -ShadowOffset, 0.0f, 0.0f, 0.0f, c.a * ShadowAlpha);
    for (const Glyph& g : laid.glyphs) push(g, 0.0f, 0.0f, c.r, c.g, c.b, c.a);
    ++_drawn;
}

// Goes depth first. An inactive object ends its whole branch, while a layer the camera masks out
// hides only the object's own text: its children are tested by their own layers.
void WorldTextPass::Walk(const GameObject& object, int cullingMask) {
    if (!object.IsActiveInHierarchy()) return;
    const int layer = object.GetLayer();
    // Layers outside 0..31 have no mask bit and count as seen; checking the range first also
    // avoids an undefined shift. Layer 5 tests bit value 32.
    const bool seen = layer < 0 || layer > 31 || (static_cast<unsigned>(cullingMask) & (1u << layer)) != 0;
    if (seen)
        if (const auto* mesh = object.GetComponent<Render::TextMesh>()) Place(*mesh);
    const Transform& t = object.GetTransform();
    for (int i = 0; i < t.GetChildCount(); ++i) Walk(t.GetChild(i).GetGameObject(), cullingMask);
}

// GL state is left at fixed values rather than restored: depth test and writes on, GL_LESS,
// blending off, culling on. With nothing to draw it returns before touching any GL state.
void WorldTextPass::Draw(const SceneManager& scenes, const Render::Camera& camera, int width, int height) {
    ++_frame;
    _drawn = 0;
    _vertices.clear();
    // Must be set before the walk, as Place reads it for texts that face the camera.
    _view = camera.GetWorldToCameraMatrix();
    // Taken before the walk so that an atlas restart during it shows up as a difference
    // afterwards.
    const std::uint64_t generation = _atlas->Generation();
    auto each = [&](const Scene& scene) {
        for (int r = 0; r < scene.GetRootCount(); ++r) Walk(scene.GetRoot(r), camera.cullingMask);
    };
    auto walk = [&] {
        for (int s = 0; s < scenes.GetSceneCount(); ++s)
            if (auto scene = scenes.GetSceneAt(s)) each(*scene);
        each(scenes.GetKeepScene());
    };
    walk();
    if (_atlas->Generation() != generation) {
        // The atlas filled up and started again: texts laid out before point at glyphs it no longer
        // holds, so they are laid out again and the frame placed once more.
        for (auto& [mesh, laid] : _laid)
            if (laid.atlasGeneration != _atlas->Generation()) Layout(laid);
        // Quads from the first walk may carry uvs from before the restart, so all are dropped; the
        // second walk finds the texts unchanged and only places them.
        _drawn = 0;
        _vertices.clear();
        walk();
    }
    // Drops texts not placed this frame, such as destroyed, inactive or masked ones, so the map
    // cannot keep growing. One that returns is laid out anew.
    std::erase_if(_laid, [&](const auto& entry) { return entry.second.lastFrame != _frame; });
    if (_vertices.empty()) return;
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, _gl->texture);
    if (_uploadedVersion != _atlas->Version()) {
        // Rows are packed at one byte per texel, so an alignment of 1 fits any atlas width.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, _atlas->Size(), _atlas->Size(), 0, GL_RED, GL_UNSIGNED_BYTE,
                     _atlas->Pixels().data());
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        _uploadedVersion = _atlas->Version();
    }
    // The view applies first, then the projection; vertices are already in world space, so there
    // is no model matrix.
    const Matrix4x4 viewProjection = camera.GetProjectionMatrix() * _view;
    glViewport(0, 0, std::max(1, width), std::max(1, height));
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(_gl->program);
    glUniformMatrix4fv(_gl->viewProj, 1, GL_FALSE, &viewProjection.m[0][0]);
    glUniform1i(_gl->sampler, 0);
    glBindVertexArray(_gl->vao);
    glBindBuffer(GL_ARRAY_BUFFER, _gl->vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_vertices.size() * sizeof(float)), _vertices.data(),
                 GL_STREAM_DRAW);
    // A letter with its shadow is two quads: 12 vertices, or 108 floats.
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(_vertices.size() / VertexFloats));
    glBindVertexArray(0);
    // glClear obeys the depth mask, so leaving it off would keep a later clear from resetting the
    // depth buffer.
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LESS);
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
}

}  // namespace Platform::Desktop
