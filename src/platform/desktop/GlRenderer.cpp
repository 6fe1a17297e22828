/*
 * Draws a frame's world and then its interface through OpenGL, sending as little as it can to a
 * software rasterizer. BeginFrame takes the camera and empties the lists, the Draw calls upload
 * what changed and record the rest, and EndFrame issues meshes, lines and particles in that order.
 * CollectUi turns the canvases into one array of quads cut into batches, and DrawUi draws it,
 * collecting first if that has not happened. Collected before the world is drawn, the opaque quads
 * go into the depth buffer first and keep the world under them from being shaded. Meshes and
 * code-made textures are cached by id and version.
 */
#include "platform/desktop/GlRenderer.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>

#include <epoxy/gl.h>

#include "platform/core/Log.hpp"
#include "platform/core/Texture2D.hpp"
#include "platform/core/Vector4.hpp"
#include "platform/desktop/GlProgram.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/ParticleSystem.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/scene/Scene.hpp"
#include "platform/scene/SceneManager.hpp"
#include "platform/text/Font.hpp"
#include "platform/text/RichText.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Graphics.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/ScrollRect.hpp"

namespace Platform::Desktop {
namespace {

// Light is worked out per vertex: every face of a block or a figure is flat, so its corners light it
// as a pixel would, and the fragment programs stay a texture fetch and a multiply (the software
// rasterizer's time goes to the fragments).
const char* MeshVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aUv;
layout(location = 4) in vec4 iModel0;
layout(location = 5) in vec4 iModel1;
layout(location = 6) in vec4 iModel2;
layout(location = 7) in vec4 iModel3;
layout(location = 8) in float iFlash;
uniform mat4 uViewProj;
uniform vec3 uTowardsSun;
uniform vec3 uSun;
uniform vec3 uSky;
uniform vec3 uGround;
out vec4 vColor;
out vec2 vUv;
void main() {
    mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
    gl_Position = uViewProj * (model * vec4(aPos, 1.0));
    vec3 n = mat3(model) * aNormal;
    float len = length(n);
    n = len > 1e-6 ? n / len : vec3(0.0, 1.0, 0.0);
    vec3 light = mix(uGround, uSky, n.y * 0.5 + 0.5) + uSun * max(dot(n, uTowardsSun), 0.0);
    vColor = vec4(mix(aColor.rgb * light, vec3(1.0), iFlash), aColor.a);
    vUv = aUv;
})";

const char* TexturedFragment = R"(#version 330 core
in vec4 vColor;
in vec2 vUv;
uniform sampler2D uTexture;
out vec4 outColor;
void main() { outColor = vColor * texture(uTexture, vUv); })";

// Apart, because a program that may discard keeps the rasterizer from testing depth before shading.
const char* CutoutFragment = R"(#version 330 core
in vec4 vColor;
in vec2 vUv;
uniform sampler2D uTexture;
out vec4 outColor;
void main() {
    vec4 c = vColor * texture(uTexture, vUv);
    if (c.a < 0.5) discard;
    outColor = c;
})";

const char* ColoredFragment = R"(#version 330 core
in vec4 vColor;
in vec2 vUv;
out vec4 outColor;
void main() { outColor = vColor; })";

const char* LineVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec4 aColor;
uniform mat4 uViewProj;
out vec4 vColor;
void main() { gl_Position = uViewProj * vec4(aPos, 1.0); vColor = aColor; })";

const char* LineFragment = R"(#version 330 core
in vec4 vColor;
out vec4 outColor;
void main() { outColor = vColor; })";

// `uDepthStep`: the interface's depth per quad in the [0, 1] range, 16 steps of the depth buffer.
const char* UiVertex = R"(#version 330 core
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aMode;
uniform vec2 uScreen;
uniform float uQuads;
uniform float uDepthStep;
out vec2 vUv;
out vec4 vColor;
flat out int vMode;
void main() {
    // Later quads nearer: one that hides what is under it keeps the quads drawn before it off its pixels.
    float depth = (uQuads - float(gl_VertexID / 6)) * 2.0 * uDepthStep - 1.0;
    gl_Position = vec4(aPos / uScreen * 2.0 - 1.0, depth, 1.0);
    vUv = aUv;
    vColor = aColor;
    vMode = int(aMode + 0.5);
})";

// The quads that hide what is under them, at their depth and a half step farther, so that each still
// draws itself and nothing drawn before it (the world included) is shaded under it.
const char* UiDepthVertex = R"(#version 330 core
layout(location = 0) in vec2 aPos;
uniform vec2 uScreen;
uniform float uQuads;
uniform float uDepthStep;
void main() {
    float depth = (uQuads - float(gl_VertexID / 6) + 0.5) * 2.0 * uDepthStep - 1.0;
    gl_Position = vec4(aPos / uScreen * 2.0 - 1.0, depth, 1.0);
})";

const char* UiDepthFragment = R"(#version 330 core
void main() {})";

const char* UiFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
flat in int vMode;
uniform sampler2D uTexture;
out vec4 outColor;
void main() {
    vec4 t = texture(uTexture, vUv);
    outColor = vMode == 1 ? vColor * t : vMode == 2 ? vec4(vColor.rgb, vColor.a * t.r) : vColor;
})";

}  // namespace

// A mesh program with its uniform locations, looked up once after linking. A uniform the program
// does not use stays at -1: the coloured fragment stage samples nothing, so `texture` is -1 there
// and UseMeshProgram leaves it unset.
struct MeshProgram {
    GLuint id = 0;
    GLint viewProj = -1, towardsSun = -1, sun = -1, sky = -1, ground = -1, texture = -1;
    void Make(const char* fragment) {
        id = LinkProgram(MeshVertex, fragment);
        viewProj = glGetUniformLocation(id, "uViewProj");
        towardsSun = glGetUniformLocation(id, "uTowardsSun");
        sun = glGetUniformLocation(id, "uSun");
        sky = glGetUniformLocation(id, "uSky");
        ground = glGetUniformLocation(id, "uGround");
        texture = glGetUniformLocation(id, "uTexture");
    }
};

// Bare GL names without a destructor of their own: the renderer's constructor makes them and its
// destructor deletes them one by one, so a name added here needs a line in both.
struct GlState {
    // By draw kind: textured, coloured, cut out, blended (coloured again).
    MeshProgram textured, cutout, colored;
    GLuint line = 0, ui = 0, uiDepth = 0;
    GLint lineViewProj = -1, uiScreen = -1, uiTexture = -1, uiQuads = -1, uiStep = -1;
    GLint uiDepthScreen = -1, uiDepthQuads = -1, uiDepthStep = -1;
    GLuint lineVao = 0, lineVbo = 0, uiVao = 0, uiVbo = 0, uiOpaqueIbo = 0, instanceVbo = 0;
};

// The GL copy of one mesh at one version. Its indices are not in the mesh's order: SortByFacing
// regroups the triangles so that DrawFacing can leave out whole ranges of them.
struct GlRenderer::GpuMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei count = 0;
    // The triangles sorted by the way they face in the mesh's space: +X, -X, +Y, -Y, +Z, -Z, then the
    // rest. `first[g]` is group g's first index (first[FaceGroups] the count); `plane[g]` the nearest
    // coordinate along its axis that one of its faces lies at (least for +, greatest for -).
    std::array<GLsizei, FaceGroups + 1> first{};
    std::array<float, 6> plane{};
    // A large mesh's groups are each cut into cells of its box across X and Z, so that the part of a
    // chunk out of view is not handed over: `cellFirst[g * cells + c]` is where cell c of group g
    // starts (the last entry the count), `cellBox[c]` the box (min x y z, max x y z) of the cell's
    // triangles.
    int cells = 1;
    std::vector<GLsizei> cellFirst;
    std::vector<std::array<float, 6>> cellBox;
    GLenum indexType = GL_UNSIGNED_INT;
    // `version` is the mesh version that was uploaded, compared by Uploaded; `lastFrame` is the
    // frame of the last Draw, compared by Collect.
    std::uint64_t version = 0;
    std::uint64_t lastFrame = 0;
    // Needs the GL context current. GL ignores the name 0, so a copy whose buffers were not made
    // yet can be destroyed too.
    ~GpuMesh() {
        glDeleteBuffers(1, &vbo);
        glDeleteBuffers(1, &ibo);
        glDeleteVertexArrays(1, &vao);
    }
};

// One mesh drawn this frame, kept until EndFrame: its transform and wash are its instance's data.
struct GlRenderer::Item {
    // A plain pointer into the `_meshes` cache, which keeps ownership.
    GpuMesh* mesh = nullptr;
    GLuint texture = 0;
    int kind = 0;
    // Distance in front of the camera, used for sorting and not sent to GL.
    float depth = 0.0f;
    // Sixteen floats of the model matrix, then the wash towards white at index 16, in the order
    // the instance attributes 4 to 8 read them.
    std::array<float, GlRenderer::InstanceFloats> instance{};
};

// Items drawn in one call: same kind, texture and mesh, their instances side by side.
struct GlRenderer::Batch {
    GpuMesh* mesh = nullptr;
    GLuint texture = 0;
    int kind = 0;
    float depth = 0.0f;
    // `first` counts instances, not floats or bytes: it indexes the sorted items, and times
    // InstanceFloats it is the batch's place in `_instanceData`.
    int first = 0, count = 0;
};

// Owns one GL texture; the size is kept for turning pixel rectangles into texture coordinates.
struct GlRenderer::Texture {
    GLuint id = 0;
    int width = 0, height = 0;
    ~Texture() { glDeleteTextures(1, &id); }
};

namespace {
std::unique_ptr<GlRenderer::Texture> MakeTexture(int width, int height, GLenum format, const void* pixels, bool smooth);
}

// Needs the window's GL context current and its framebuffer bound for drawing, as the depth size
// is read from it. Programs come first: a shader that fails to build throws out of here.
GlRenderer::GlRenderer() : _gl(std::make_unique<GlState>()) {
    _gl->textured.Make(TexturedFragment);
    _gl->cutout.Make(CutoutFragment);
    _gl->colored.Make(ColoredFragment);
    _gl->line = LinkProgram(LineVertex, LineFragment);
    _gl->lineViewProj = glGetUniformLocation(_gl->line, "uViewProj");
    _gl->ui = LinkProgram(UiVertex, UiFragment);
    _gl->uiScreen = glGetUniformLocation(_gl->ui, "uScreen");
    _gl->uiTexture = glGetUniformLocation(_gl->ui, "uTexture");
    _gl->uiQuads = glGetUniformLocation(_gl->ui, "uQuads");
    _gl->uiStep = glGetUniformLocation(_gl->ui, "uDepthStep");
    _gl->uiDepth = LinkProgram(UiDepthVertex, UiDepthFragment);
    _gl->uiDepthScreen = glGetUniformLocation(_gl->uiDepth, "uScreen");
    _gl->uiDepthQuads = glGetUniformLocation(_gl->uiDepth, "uQuads");
    _gl->uiDepthStep = glGetUniformLocation(_gl->uiDepth, "uDepthStep");
    // Sixteen steps of the window's depth buffer a quad, and none finer than a float's steps near the
    // near plane tell apart (a 32-bit buffer has more than the vertex's depth carries); without a depth
    // buffer the interface hides nothing.
    GLint depthBits = 0;
    glGetFramebufferAttachmentParameteriv(GL_DRAW_FRAMEBUFFER, GL_DEPTH, GL_FRAMEBUFFER_ATTACHMENT_DEPTH_SIZE,
                                          &depthBits);
    // The query raises a GL error when the framebuffer cannot answer it. Emptying the error queue
    // keeps that from being taken for the failure of a later call; `depthBits` then stays 0.
    while (glGetError() != GL_NO_ERROR) {}
    // With 24 bits a quad's step is 16 / 2^24 = 2^-20, with 16 bits 2^-12. CollectUi gives the
    // quads at most half the depth range, so these steps allow for about 524,000 and 2,000 quads.
    // More than 24 bits count as 24, fewer than 8 as no depth buffer.
    _uiDepthStep = depthBits >= 8 ? std::ldexp(16.0f, -std::min(depthBits, 24)) : 0.0f;
    glGenBuffers(1, &_gl->instanceVbo);
    glGenVertexArrays(1, &_gl->lineVao);
    glGenBuffers(1, &_gl->lineVbo);
    // Vertices of seven floats, position then colour. Gizmo lines and particles share this layout
    // and buffer. The vertex array remembers the buffer bound at each pointer call, so EndFrame
    // can refill it without setting the pointers again.
    glBindVertexArray(_gl->lineVao);
    glBindBuffer(GL_ARRAY_BUFFER, _gl->lineVbo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 7 * sizeof(float), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, 7 * sizeof(float), reinterpret_cast<void*>(3 * sizeof(float)));
    glGenVertexArrays(1, &_gl->uiVao);
    glGenBuffers(1, &_gl->uiVbo);
    glBindVertexArray(_gl->uiVao);
    glBindBuffer(GL_ARRAY_BUFFER, _gl->uiVbo);
    // Nine floats a vertex: position 2, texture coordinates 2, colour 4, mode 1. PushQuad writes
    // them in this order, and the divisions by 9 in FlushQuads and PushUiQuad depend on it.
    const GLsizei stride = 9 * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(2 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(4 * sizeof(float)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(8 * sizeof(float)));
    glGenBuffers(1, &_gl->uiOpaqueIbo);
    // The index buffer binding is part of the vertex array's state, so it has to be made while
    // `uiVao` is bound; DrawUiDepth afterwards binds just the vertex array.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _gl->uiOpaqueIbo);
    glBindVertexArray(0);
    // The atlas keeps its pixels in main memory; DrawLabel copies them to a texture when the atlas
    // version changes.
    _atlas = std::make_unique<Text::GlyphAtlas>(Text::Font::Default(), 1024);
}

// The context must still be current: the cached meshes and textures delete their GL objects in
// their destructors, and the names in GlState are deleted by hand.
GlRenderer::~GlRenderer() {
    _meshes.clear();
    _codeTextures.clear();
    _materials.clear();
    _sprites.reset();
    _glyphs.reset();
    glDeleteBuffers(1, &_gl->lineVbo);
    glDeleteBuffers(1, &_gl->uiVbo);
    glDeleteBuffers(1, &_gl->uiOpaqueIbo);
    glDeleteBuffers(1, &_gl->instanceVbo);
    glDeleteVertexArrays(1, &_gl->lineVao);
    glDeleteVertexArrays(1, &_gl->uiVao);
    glDeleteProgram(_gl->textured.id);
    glDeleteProgram(_gl->cutout.id);
    glDeleteProgram(_gl->colored.id);
    glDeleteProgram(_gl->line);
    glDeleteProgram(_gl->ui);
    glDeleteProgram(_gl->uiDepth);
}

namespace {
// Leaves the new texture bound on the active unit, so code that draws afterwards has to bind its
// own.
std::unique_ptr<GlRenderer::Texture> MakeTexture(int width, int height, GLenum format, const void* pixels,
                                                 bool smooth) {
    auto t = std::make_unique<GlRenderer::Texture>();
    t->width = width;
    t->height = height;
    glGenTextures(1, &t->id);
    glBindTexture(GL_TEXTURE_2D, t->id);
    // GL expects rows padded to four bytes by default. The rows here are packed, and a one-channel
    // row 5 pixels wide would otherwise be read as 8 bytes, skewing the picture.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // One-channel data is read back through the red channel, which the interface's fragment
    // program takes as coverage in mode 2.
    glTexImage2D(GL_TEXTURE_2D, 0, format == GL_RED ? GL_R8 : GL_RGBA8, width, height, 0, format, GL_UNSIGNED_BYTE,
                 pixels);
    // There are no mipmaps, and GL's default minifying filter wants them: without a plain filter
    // the texture would be incomplete and sample as black.
    const GLint filter = smooth ? GL_LINEAR : GL_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return t;
}
}  // namespace

// Replaces the material's earlier texture and frees it. The size is checked before anything is
// touched, so a mismatch leaves the old texture in place. Rows are expected top row first,
// matching the flipped v that Uploaded writes.
void GlRenderer::SetMaterialTexture(int material, int width, int height, const std::vector<std::uint8_t>& rgba) {
    if (rgba.size() != static_cast<size_t>(width) * height * 4) throw std::invalid_argument("texture size mismatch");
    _materials[material] = MakeTexture(width, height, GL_RGBA, rgba.data(), false);
}

// Returns the GL name of the texture's current version, converting and uploading its pixels when
// it is new or has changed. Both the world's draw calls and the interface's raw images come
// through here.
unsigned GlRenderer::Upload(const Texture2D& texture) {
    CodeTexture& slot = _codeTextures[texture.Id()];
    // Stamped on a cache hit as well, or Collect would drop a texture that is in use but does not
    // change.
    slot.lastFrame = _frame;
    if (slot.texture && slot.version == texture.Version()) return slot.texture->id;
    // Rows go up top row first, the way the sprite sheet and the atlas are uploaded.
    const int w = texture.Width(), h = texture.Height();
    // The scratch stays with the slot, so a texture that changes often reuses its memory.
    slot.scratch.resize(static_cast<std::size_t>(w) * h * 4);
    const auto& pixels = texture.GetPixels();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const Color32 c = Color32::FromColor(pixels[static_cast<std::size_t>(x) + static_cast<std::size_t>(w) * y]);
            // The source has its bottom row first, so row y goes to row h - 1 - y: in a texture 4
            // high, row 0 lands in row 3.
            std::uint8_t* out = &slot.scratch[(static_cast<std::size_t>(h - 1 - y) * w + x) * 4];
            out[0] = c.r;
            out[1] = c.g;
            out[2] = c.b;
            out[3] = c.a;
        }
    slot.texture = MakeTexture(w, h, GL_RGBA, slot.scratch.data(), false);
    slot.version = texture.Version();
    return slot.texture->id;
}

// Takes the sheet and its named rectangles, and prepares a table that lets SpriteOpaque judge a
// rectangle in four reads whatever its size.
void GlRenderer::SetSpriteSheet(int width, int height, const std::vector<std::uint8_t>& rgba,
                                const std::map<std::string, Sprite>& sprites) {
    if (rgba.size() != static_cast<size_t>(width) * height * 4)
        throw std::invalid_argument("sprite sheet size mismatch");
    _sprites = MakeTexture(width, height, GL_RGBA, rgba.data(), true);
    _spriteRects = {sprites.begin(), sprites.end()};
    // Texels short of full alpha, summed over every rectangle from the sheet's top-left.
    const std::size_t row = static_cast<std::size_t>(width) + 1;
    // One row and one column more than the sheet, all zero, so that a rectangle touching the top
    // or left edge needs no special case.
    _spriteSeeThrough.assign(row * (static_cast<std::size_t>(height) + 1), 0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // The entry for texel (x, y) sits one row and one column further on. It adds the sums
            // to the left and above, takes off their overlap, and counts the texel itself. A sheet
            // 2 wide and 1 high with alphas 255 and 128 gets 0 and 1 in its second row.
            const std::size_t at = (static_cast<std::size_t>(y) + 1) * row + x + 1;
            _spriteSeeThrough[at] = _spriteSeeThrough[at - 1] + _spriteSeeThrough[at - row] -
                                    _spriteSeeThrough[at - row - 1] +
                                    (rgba[(static_cast<std::size_t>(y) * width + x) * 4 + 3] < 255 ? 1u : 0u);
        }
}

// Whether a quad showing `uv` of the sheet covers everything under it, as far as its texels go;
// PushUiQuad checks the vertex colours. Without a sheet the answer is no.
bool GlRenderer::SpriteOpaque(const Rect& uv) const {
    if (!_sprites || _spriteSeeThrough.empty()) return false;
    const int w = _sprites->width, h = _sprites->height;
    // Every texel a linear sample anywhere over the rectangle can read, clamped to the edge as the sheet is.
    auto span = [](float a, float b, int size, int& lo, int& hi) {
        // Linear filtering mixes two neighbouring texels along each axis. For 0.1 to 0.2 of 100
        // texels, the edges 10 and 20 give lo = floor(9.499) = 9 and hi = floor(19.501) + 1 = 20,
        // so a see-through neighbour just outside the rectangle counts too. The odd thousandth
        // leaves room for rounding.
        const float from = std::min(a, b) * static_cast<float>(size), to = std::max(a, b) * static_cast<float>(size);
        lo = std::clamp(static_cast<int>(std::floor(from - 0.501f)), 0, size - 1);
        hi = std::clamp(static_cast<int>(std::floor(to - 0.499f)) + 1, 0, size - 1);
    };
    int x0, x1, y0, y1;
    span(uv.xMin(), uv.xMax(), w, x0, x1);
    span(uv.yMin(), uv.yMax(), h, y0, y1);
    const std::size_t row = static_cast<std::size_t>(w) + 1;
    auto at = [&](int x, int y) { return _spriteSeeThrough[static_cast<std::size_t>(y) * row + x]; };
    // The sum up to the far corner, less the parts above and to the left, plus the corner taken
    // off twice. Zero means that no texel in the range is see-through.
    return at(x1 + 1, y1 + 1) - at(x0, y1 + 1) - at(x1 + 1, y0) + at(x0, y0) == 0;
}

// At least one pixel each way: the interface's vertex programs divide by this size.
void GlRenderer::SetViewport(int width, int height) {
    _width = std::max(1, width);
    _height = std::max(1, height);
}

// Starts a picture as FlushMeshes does, but with no meshes to follow.
void GlRenderer::ClearFrame() {
    glViewport(0, 0, _width, _height);
    glClearColor(clearColor.r, clearColor.g, clearColor.b, 1.0f);
    // GL's clear obeys the scissor and the depth mask, so it counts on DrawUi having turned the
    // scissor off and depth writes back on.
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    DrawUiDepth();
}

// Has to come before the frame's draws: they stamp their cache entries with `_frame` and measure
// depth through `_view`.
void GlRenderer::BeginFrame(const Render::Camera& camera) {
    ++_frame;
    _cameraPosition = camera.GetTransform().GetPosition();
    _orthographic = camera.orthographic;
    _view = camera.GetWorldToCameraMatrix();
    // Points are multiplied from the right, so the view applies first and the projection second.
    _viewProjection = camera.GetProjectionMatrix() * _view;
    _items.clear();
    _lines.clear();
    _particles.clear();
}

void GlRenderer::SetLighting(const Render::SceneLighting& lighting) { _lighting = lighting; }

// Finds or makes the GL copy of a mesh. The cache holds it by pointer, so the reference stays good
// while other meshes are added.
GlRenderer::GpuMesh& GlRenderer::Uploaded(const Render::Mesh& mesh) {
    auto& slot = _meshes[mesh.GetId()];
    if (slot && slot->version == mesh.GetVersion()) return *slot;
    // A new version replaces the whole copy; assigning here deletes the old buffers.
    slot = std::make_unique<GpuMesh>();
    std::vector<float>& data = _uploadScratch;
    data.clear();
    data.reserve(mesh.vertices.size() * 12);
    for (size_t i = 0; i < mesh.vertices.size(); ++i) {
        const Vector3 p = mesh.vertices[i];
        // A mesh may lack normals, colours or texture coordinates, or have too few of them. The
        // vertices left over get an upward normal, white and (0, 0).
        const Vector3 n = i < mesh.normals.size() ? mesh.normals[i] : Vector3::Up();
        const Color32 c = i < mesh.colors.size() ? mesh.colors[i] : Color32{255, 255, 255, 255};
        const Vector2 uv = i < mesh.uv0.size() ? mesh.uv0[i] : Vector2{};
        // v is turned over because textures go up top row first: the mesh's v = 1, its top,
        // becomes 0, the first row uploaded.
        data.insert(data.end(), {p.x, p.y, p.z, n.x, n.y, n.z, c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f,
                                 uv.x, 1.0f - uv.y});
    }
    glGenVertexArrays(1, &slot->vao);
    glGenBuffers(1, &slot->vbo);
    glGenBuffers(1, &slot->ibo);
    glBindVertexArray(slot->vao);
    glBindBuffer(GL_ARRAY_BUFFER, slot->vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(), GL_STATIC_DRAW);
    const GLsizei stride = 12 * sizeof(float);
    // Floats in position, normal, colour and texture coordinates: 12 together, matching the stride
    // and the order written above.
    const int sizes[4] = {3, 3, 4, 2};
    size_t offset = 0;
    for (int a = 0; a < 4; ++a) {
        glEnableVertexAttribArray(static_cast<GLuint>(a));
        glVertexAttribPointer(static_cast<GLuint>(a), sizes[a], GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offset * sizeof(float)));
        offset += static_cast<size_t>(sizes[a]);
    }
    // The instance attributes: pointed at each batch's range of the frame's instance buffer.
    for (GLuint a = 4; a <= 8; ++a) {
        // A divisor of 1 moves these on once per instance instead of once per vertex. FlushMeshes
        // must set their pointers before it draws.
        glEnableVertexAttribArray(a);
        glVertexAttribDivisor(a, 1);
    }
    // Leaves the regrouped indices in `_sortedScratch`, which both branches below upload.
    SortByFacing(mesh, *slot);
    // 65536 vertices have 65535 as their highest index, the largest that 16 bits hold.
    const bool small = mesh.vertices.size() <= 65536;
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, slot->ibo);
    if (small) {
        // 16-bit indices halve what the rasterizer's vertex fetch reads.
        std::vector<std::uint16_t>& narrow = _narrowScratch;
        narrow.assign(_sortedScratch.begin(), _sortedScratch.end());
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(narrow.size() * sizeof(std::uint16_t)),
                     narrow.data(), GL_STATIC_DRAW);
        slot->indexType = GL_UNSIGNED_SHORT;
    } else {
        std::vector<std::uint32_t>& wide = _indexScratch;
        wide.assign(_sortedScratch.begin(), _sortedScratch.end());
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(wide.size() * sizeof(std::uint32_t)), wide.data(),
                     GL_STATIC_DRAW);
        slot->indexType = GL_UNSIGNED_INT;
    }
    // Unbound so that a later index buffer binding does not end up in this mesh's vertex array.
    glBindVertexArray(0);
    slot->count = slot->first[FaceGroups];
    slot->version = mesh.GetVersion();
    return *slot;
}

// A counting sort of the triangles into buckets of facing and cell. The first pass picks each
// triangle's bucket and counts, the running sum of the counts gives each bucket's start, and the
// second pass copies the indices there. Triangles of one bucket keep the mesh's order.
void GlRenderer::SortByFacing(const Render::Mesh& mesh, GpuMesh& gpu) {
    const auto& v = mesh.vertices;
    const auto& t = mesh.triangles;
    // A small mesh stays whole, as testing cells would gain little. DrawFacing keeps one bit per
    // cell in a 32-bit mask, so CellSide squared must not go beyond 32.
    gpu.cells = t.size() / 3 >= CellMinimumTriangles ? CellSide * CellSide : 1;
    const int cells = gpu.cells;
    std::vector<std::int64_t>& counts = _bucketScratch;
    counts.assign(static_cast<std::size_t>(FaceGroups * cells), 0);
    std::vector<std::uint16_t>& groups = _groupScratch;
    groups.assign(t.size() / 3, static_cast<std::uint16_t>((FaceGroups - 1) * cells));
    // Each plane starts at the far end of its range, so the first face of its group replaces it. A
    // group without faces keeps the start value, and DrawFacing skips it before reading the plane.
    gpu.plane = {std::numeric_limits<float>::max(), -std::numeric_limits<float>::max(),
                 std::numeric_limits<float>::max(), -std::numeric_limits<float>::max(),
                 std::numeric_limits<float>::max(), -std::numeric_limits<float>::max()};
    constexpr float Big = std::numeric_limits<float>::max();
    // Boxes start inside out, least above greatest. A cell that gets no triangle stays so, which
    // is how DrawFacing knows it is empty.
    gpu.cellBox.assign(static_cast<std::size_t>(cells), {Big, Big, Big, -Big, -Big, -Big});
    Vector3 lo{Big, Big, Big}, hi{-Big, -Big, -Big};
    for (const Vector3& p : v)
        for (int k = 0; k < 3; ++k) {
            lo[k] = std::min(lo[k], p[k]);
            hi[k] = std::max(hi[k], p[k]);
        }
    auto cellOf = [&](const Vector3& centre) {
        if (cells == 1) return 0;
        auto along = [&](int k) {
            // With a CellSide of 4, a box from 0 to 16 and a centre at x = 9, z = 5, the x part is
            // 9 / 16 * 4 = 2 and the z part 1, making cell 2 * 4 + 1 = 9. A flat box would divide
            // by zero and takes cell 0; the clamp holds a centre on the far edge in the last cell.
            const float span = hi[k] - lo[k];
            const int c = span > 0.0f ? static_cast<int>((centre[k] - lo[k]) / span * CellSide) : 0;
            return std::clamp(c, 0, CellSide - 1);
        };
        return along(0) * CellSide + along(2);
    };
    // One or two indices left at the end make no triangle and are dropped.
    for (std::size_t i = 0; i + 2 < t.size(); i += 3) {
        const auto outside = [&](std::size_t k) { return t[k] < 0 || static_cast<std::size_t>(t[k]) >= v.size(); };
        if (outside(i) || outside(i + 1) || outside(i + 2)) {
            // Drawn with the rest and never cut away: the box cannot hold it.
            gpu.cellBox[0] = {-Big, -Big, -Big, Big, Big, Big};
            groups[i / 3] = static_cast<std::uint16_t>((FaceGroups - 1) * cells);
            ++counts[groups[i / 3]];
            continue;
        }
        const Vector3 a = v[static_cast<std::size_t>(t[i])], b = v[static_cast<std::size_t>(t[i + 1])],
                      c = v[static_cast<std::size_t>(t[i + 2])];
        // Front faces wind clockwise seen from outside, so this points out of the front.
        const Vector3 n = Vector3::Cross(b - a, c - a);
        // Slanted triangles and ones without area stay in this last group, which DrawFacing does
        // not test against the camera.
        int g = FaceGroups - 1;
        for (int k = 0; k < 3; ++k)
            if (n[k] != 0.0f && n[(k + 1) % 3] == 0.0f && n[(k + 2) % 3] == 0.0f) {
                // The two other components must be exactly zero, as one plane along the axis
                // speaks for the whole group. A normal of (0, 0, -2) has k = 2 and a negative
                // sign, so g = 5, the -Z group.
                g = 2 * k + (n[k] > 0.0f ? 0 : 1);
                const float low = std::min({a[k], b[k], c[k]}), high = std::max({a[k], b[k], c[k]});
                const auto gi = static_cast<std::size_t>(g);
                // With +Y faces at heights 0 and 16 the plane is 0: a camera at or below the
                // lowest such face sees none of them from the front, while one above it may see
                // some.
                gpu.plane[gi] = g % 2 == 0 ? std::min(gpu.plane[gi], low) : std::max(gpu.plane[gi], high);
            }
        // The centre picks the cell, so a triangle lies in one cell alone even when it reaches
        // over the border. The box grows by its corners, and so neighbouring boxes may overlap.
        const int cell = cellOf((a + b + c) * (1.0f / 3.0f));
        auto& box = gpu.cellBox[static_cast<std::size_t>(cell)];
        for (const Vector3& p : {a, b, c})
            for (int k = 0; k < 3; ++k) {
                box[static_cast<std::size_t>(k)] = std::min(box[static_cast<std::size_t>(k)], p[k]);
                box[static_cast<std::size_t>(k + 3)] = std::max(box[static_cast<std::size_t>(k + 3)], p[k]);
            }
        // Facing comes first in the bucket number, which keeps all cells of one group side by side
        // and lets neighbouring ones be drawn as one range.
        groups[i / 3] = static_cast<std::uint16_t>(g * cells + cell);
        ++counts[groups[i / 3]];
    }
    gpu.cellFirst.assign(static_cast<std::size_t>(FaceGroups * cells + 1), 0);
    GLsizei at = 0;
    // Triangle counts of 2, 0 and 3 give starts of 0, 6 and 6 and a total of 15 indices. An empty
    // bucket starts where the next one does.
    for (std::size_t k = 0; k < counts.size(); ++k) {
        gpu.cellFirst[k] = at;
        at += static_cast<GLsizei>(counts[k] * 3);
    }
    gpu.cellFirst.back() = at;
    // Group g begins at its cell 0; for g = FaceGroups this reads the last entry, the index count.
    for (int g = 0; g <= FaceGroups; ++g)
        gpu.first[static_cast<std::size_t>(g)] = gpu.cellFirst[static_cast<std::size_t>(g * cells)];
    std::vector<std::int32_t>& sorted = _sortedScratch;
    sorted.resize(static_cast<std::size_t>(at));
    std::vector<GLsizei>& next = _nextScratch;
    // Where the next triangle of each bucket goes. It is a copy, because the starts themselves are
    // still needed for drawing.
    next.assign(gpu.cellFirst.begin(), gpu.cellFirst.end() - 1);
    for (std::size_t tri = 0; tri < groups.size(); ++tri) {
        GLsizei& to = next[groups[tri]];
        std::copy(t.begin() + static_cast<std::ptrdiff_t>(tri * 3),
                  t.begin() + static_cast<std::ptrdiff_t>(tri * 3 + 3), sorted.begin() + to);
        to += 3;
    }
}

// Uploads what is new and records one item; nothing is drawn until EndFrame.
void GlRenderer::Draw(const Render::DrawCall& call, const Render::Mesh& mesh) {
    if (mesh.triangles.empty() || mesh.vertices.empty()) return;
    GpuMesh& gpu = Uploaded(mesh);
    gpu.lastFrame = _frame;
    Item& item = _items.emplace_back();
    item.mesh = &gpu;
    auto texture = _materials.find(call.material);
    // A texture given with the call goes before the material's own. With neither, the texture
    // stays 0 and the mesh is drawn in its vertex colours.
    if (call.texture != nullptr)
        item.texture = Upload(*call.texture);
    else if (texture != _materials.end())
        item.texture = texture->second->id;
    // Blended wins over everything else, and a cut-out without a texture is drawn as coloured,
    // having no texel alpha to test.
    item.kind = call.material == Render::Materials::Blended       ? KindBlended
                : item.texture == 0                               ? KindColored
                : call.material == Render::Materials::AtlasCutout ? KindCutout
                                                                  : KindTextured;
    // The blended kind uses the coloured program, which samples nothing. Dropping the texture lets
    // such items share a batch.
    if (item.kind == KindBlended) item.texture = 0;
    const Matrix4x4& m = call.localToWorld;
    // Distance in front of the camera of the object's origin: nearest first lets the depth test skip
    // the shading of what lies behind.
    const Vector3 origin{m.m[3][0], m.m[3][1], m.m[3][2]};
    // View space looks down -Z: an origin 5 units ahead has z = -5 and so a depth of 5. One behind
    // the camera comes out negative.
    item.depth = -_view.MultiplyPoint3x4(origin).z;
    std::copy(&m.m[0][0], &m.m[0][0] + 16, item.instance.begin());
    // The shader mixes towards white by this, and a value outside 0 to 1 would push the colour
    // past either end.
    item.instance[16] = std::clamp(call.flash, 0.0f, 1.0f);
}

namespace {

// A mesh gizmo as the edges of its triangles, through the matrix it was recorded with.
void AddGizmoMeshLines(const Render::GizmoPrimitive& p, std::vector<float>& lines) {
    if (p.mesh == nullptr) return;
    const std::vector<Vector3>& v = p.mesh->vertices;
    const std::vector<std::int32_t>& t = p.mesh->triangles;
    const Color& c = p.color;
    // An edge shared by two triangles is added twice.
    for (std::size_t i = 0; i + 2 < t.size(); i += 3)
        for (std::size_t e = 0; e < 3; ++e) {
            const auto from = static_cast<std::size_t>(t[i + e]), to = static_cast<std::size_t>(t[i + (e + 1) % 3]);
            // A negative index turns into a huge unsigned one, so this single comparison catches
            // both ends.
            if (from >= v.size() || to >= v.size()) continue;
            const Vector3 a = p.matrix.MultiplyPoint3x4(v[from]), b = p.matrix.MultiplyPoint3x4(v[to]);
            lines.insert(lines.end(), {a.x, a.y, a.z, c.r, c.g, c.b, c.a, b.x, b.y, b.z, c.r, c.g, c.b, c.a});
        }
}

}  // namespace

// Turns each primitive into line segments for EndFrame. The solid cube and sphere are drawn as
// outlines like their wire forms, and shapes not named here are skipped.
void GlRenderer::DrawGizmos(const std::vector<Render::GizmoPrimitive>& primitives) {
    // Points were recorded in world space through their matrix already, as the headless backend keeps
    // them; sizes and radii are as given. A mesh's vertices go through its recorded matrix here.
    auto line = [&](Vector3 a, Vector3 b, const Color& c) {
        _lines.insert(_lines.end(), {a.x, a.y, a.z, c.r, c.g, c.b, c.a, b.x, b.y, b.z, c.r, c.g, c.b, c.a});
    };
    for (const auto& p : primitives) {
        switch (p.shape) {
            case Render::GizmoShape::Line:
                line(p.a, p.b, p.color);
                break;
            case Render::GizmoShape::WireCube:
            case Render::GizmoShape::Cube: {
                const Vector3 h = p.b * 0.5f;
                // Four edges along each axis: i / 4 is the axis, and the two low bits pick the
                // side on the other two. For i = 6 the axis is y, z is on the low side and x on
                // the high side.
                for (int i = 0; i < 12; ++i) {
                    const int axis = i / 4, u = (axis + 1) % 3, v = (axis + 2) % 3;
                    Vector3 a = p.a, b = p.a;
                    a[u] += (i & 1 ? h[u] : -h[u]);
                    a[v] += (i & 2 ? h[v] : -h[v]);
                    b[u] = a[u];
                    b[v] = a[v];
                    a[axis] -= h[axis];
                    b[axis] += h[axis];
                    line(a, b, p.color);
                }
                break;
            }
            case Render::GizmoShape::WireSphere:
            case Render::GizmoShape::Sphere:
                // Three circles of 24 segments, each round one of the axes.
                for (int ring = 0; ring < 3; ++ring)
                    for (int s = 0; s < 24; ++s) {
                        const float t0 = s * 6.2831853f / 24, t1 = (s + 1) * 6.2831853f / 24;
                        Vector3 a, b;
                        a[(ring + 1) % 3] = std::cos(t0) * p.radius;
                        a[(ring + 2) % 3] = std::sin(t0) * p.radius;
                        b[(ring + 1) % 3] = std::cos(t1) * p.radius;
                        b[(ring + 2) % 3] = std::sin(t1) * p.radius;
                        line(p.a + a, p.a + b, p.color);
                    }
                break;
            case Render::GizmoShape::Mesh:
                AddGizmoMeshLines(p, _lines);
                break;
            default:
                break;
        }
    }
}

// Turns each live particle into a square facing the camera, already in world space, so that
// EndFrame can draw those of all systems together. BeginFrame must have set the view.
void GlRenderer::DrawParticles(const Render::ParticleSystem& system) {
    // The camera's right and up in world space are the first two rows of the view rotation.
    const Matrix4x4& v = _view;
    const Vector3 right{v.m[0][0], v.m[1][0], v.m[2][0]}, up{v.m[0][1], v.m[1][1], v.m[2][1]};
    const Color c = system.startColor;
    for (const auto& p : system.GetParticles()) {
        // Chips shrink as they age and fade over their last third; each keeps its own shade.
        const float t = p.lifetime > 0.0f ? std::clamp(p.age / p.lifetime, 0.0f, 1.0f) : 0.0f;
        // Half the side length, falling from full size at birth to 40 percent of it at the end.
        const float h = system.startSize * 0.5f * (1.0f - 0.6f * t);
        const float shade = 0.82f + 0.18f * p.shade;
        // Stays at full alpha until t = 2/3, then falls in a straight line: at t = 5/6 it is half.
        const float alpha = c.a * std::min(1.0f, (1.0f - t) * 3.0f);
        const float r = c.r * shade, g = c.g * shade, b = c.b * shade;
        const Vector3 a = p.position - right * h - up * h, bb = p.position + right * h - up * h,
                      d = p.position + right * h + up * h, e = p.position - right * h + up * h;
        // Two triangles sharing the diagonal from `a` to `d`. They wind counter-clockwise on
        // screen, against the meshes' clockwise fronts, so EndFrame turns culling off for them.
        for (const Vector3& q : {a, bb, d, a, d, e})
            _particles.insert(_particles.end(), {q.x, q.y, q.z, r, g, b, alpha});
    }
}

// Uniform values belong to a program, so the camera and the light are set again each time a batch
// changes to another one.
void GlRenderer::UseMeshProgram(const MeshProgram& program) {
    glUseProgram(program.id);
    glUniformMatrix4fv(program.viewProj, 1, GL_FALSE, &_viewProjection.m[0][0]);
    const Vector3 l = _lighting.towardsSun.Normalized();
    glUniform3f(program.towardsSun, l.x, l.y, l.z);
    glUniform3f(program.sun, _lighting.sun.r, _lighting.sun.g, _lighting.sun.b);
    glUniform3f(program.sky, _lighting.sky.r, _lighting.sky.g, _lighting.sky.b);
    glUniform3f(program.ground, _lighting.ground.r, _lighting.ground.g, _lighting.ground.b);
    if (program.texture >= 0) glUniform1i(program.texture, 0);
}

// Sorts the recorded items into batches, uploads all their instance data at once and draws them.
// It also clears the picture and sets the depth, culling and blending state that the rest of
// EndFrame builds on.
void GlRenderer::FlushMeshes() {
    // Batches of one kind, texture and mesh; the frame's instances laid out batch by batch.
    std::sort(_items.begin(), _items.end(), [](const Item& a, const Item& b) {
        // Equal kind, texture and mesh must end up side by side for batching; comparing names and
        // pointers serves just that. Depth then orders the instances within a batch.
        if (a.kind != b.kind) return a.kind < b.kind;
        if (a.texture != b.texture) return a.texture < b.texture;
        if (a.mesh != b.mesh) return a.mesh < b.mesh;
        return a.kind == KindBlended ? a.depth > b.depth : a.depth < b.depth;
    });
    _batches.clear();
    _instanceData.clear();
    for (std::size_t i = 0; i < _items.size(); ++i) {
        const Item& item = _items[i];
        // After the sort, comparing with the last batch is enough, as an equal one cannot lie
        // further back.
        if (_batches.empty() || _batches.back().kind != item.kind || _batches.back().texture != item.texture ||
            _batches.back().mesh != item.mesh) {
            _batches.push_back({item.mesh, item.texture, item.kind, item.depth, static_cast<int>(i), 0});
        }
        Batch& batch = _batches.back();
        ++batch.count;
        // A batch stands at its nearest item if opaque and at its farthest if blended, the one
        // that should decide its turn.
        batch.depth = item.kind == KindBlended ? std::max(batch.depth, item.depth) : std::min(batch.depth, item.depth);
        _instanceData.insert(_instanceData.end(), item.instance.begin(), item.instance.end());
    }
    // Nearest first for the opaque kinds, farthest first for the blended one.
    std::sort(_batches.begin(), _batches.end(), [](const Batch& a, const Batch& b) {
        // The loop below turns depth writes off on reaching the blended kind and back on only
        // after its end, so it relies on that kind having the greatest number.
        if (a.kind != b.kind) return a.kind < b.kind;
        return a.kind == KindBlended ? a.depth > b.depth : a.depth < b.depth;
    });
    glViewport(0, 0, _width, _height);
    glClearColor(clearColor.r, clearColor.g, clearColor.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // The world is not shaded where the interface hides it.
    DrawUiDepth();
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
    glFrontFace(GL_CW);  // the engine's left-handed convention: front faces wind clockwise on screen
    glDisable(GL_BLEND);
    // Leaves only after the clear and the state changes: a frame without meshes still needs an
    // empty picture, and its lines and particles need the depth test.
    if (_batches.empty()) return;
    glBindBuffer(GL_ARRAY_BUFFER, _gl->instanceVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_instanceData.size() * sizeof(float)), _instanceData.data(),
                 GL_STREAM_DRAW);
    int kind = -1;
    // No texture has this name, so the first textured batch binds its own, whatever an upload left
    // bound.
    GLuint bound = ~0u;
    for (const Batch& batch : _batches) {
        if (batch.kind != kind) {
            kind = batch.kind;
            UseMeshProgram(kind == KindTextured ? _gl->textured : kind == KindCutout ? _gl->cutout : _gl->colored);
            if (kind == KindBlended) {
                glEnable(GL_BLEND);
                glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
                // Blended surfaces are still hidden by nearer solid ones, but do not hide what is
                // drawn after them.
                glDepthMask(GL_FALSE);
            }
        }
        if (batch.texture != 0 && batch.texture != bound) {
            glActiveTexture(GL_TEXTURE0);
            glBindTexture(GL_TEXTURE_2D, batch.texture);
            bound = batch.texture;
        }
        glBindVertexArray(batch.mesh->vao);
        const GLsizei stride = InstanceFloats * sizeof(float);
        // The attributes are pointed at the batch's own start, because OpenGL 3.3 cannot begin at
        // a given instance. At seventeen floats an instance, a batch whose first is 3 starts at
        // byte 204.
        const std::size_t base = static_cast<std::size_t>(batch.first) * InstanceFloats * sizeof(float);
        for (GLuint a = 0; a < 4; ++a)
            glVertexAttribPointer(4 + a, 4, GL_FLOAT, GL_FALSE, stride,
                                  reinterpret_cast<void*>(base + a * 4 * sizeof(float)));
        glVertexAttribPointer(8, 1, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(base + 16 * sizeof(float)));
        // A single object can leave out the sides turned away from it. Several instances are seen
        // from different sides, and an orthographic camera looks along one direction instead of
        // from a point, so those are drawn whole.
        if (batch.count == 1 && !_orthographic) {
            DrawFacing(*batch.mesh, &_instanceData[static_cast<std::size_t>(batch.first) * InstanceFloats]);
            continue;
        }
        glDrawElementsInstanced(GL_TRIANGLES, batch.mesh->count, batch.mesh->indexType, nullptr, batch.count);
        HandedOver(static_cast<std::int64_t>(batch.mesh->count / 3) * batch.count);
    }
    // Undone for the lines, which come next, and because a depth clear with writes off would do
    // nothing.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

// Counts triangles given to GL and flushes whenever FlushTriangles have gathered, so the driver
// can start on them while the rest of the frame is still being prepared.
void GlRenderer::HandedOver(std::int64_t triangles) {
    _unflushed += triangles;
    if (_unflushed < FlushTriangles) return;
    glFlush();
    _unflushed = 0;
}

void GlRenderer::DrawFacing(const GpuMesh& mesh, const float* model) {
    // One drawn object: the groups of triangles that all face away from the camera are left out, as
    // the back-face test would drop every one of them after the software rasterizer had transformed
    // their corners (the walls on the far side of a block). A mirroring transform turns faces inside
    // out and is drawn whole.
    Matrix4x4 m;
    std::copy(model, model + 16, &m.m[0][0]);
    const float det = m.m[0][0] * (m.m[1][1] * m.m[2][2] - m.m[2][1] * m.m[1][2]) -
                      m.m[1][0] * (m.m[0][1] * m.m[2][2] - m.m[2][1] * m.m[0][2]) +
                      m.m[2][0] * (m.m[0][1] * m.m[1][2] - m.m[1][1] * m.m[0][2]);
    const GLsizei indexSize = mesh.indexType == GL_UNSIGNED_SHORT ? 2 : 4;
    // Zero means the object is flattened along some direction; its matrix has no inverse, so the
    // camera could not be brought into its space.
    if (det <= 0.0f) {
        glDrawElementsInstanced(GL_TRIANGLES, mesh.count, mesh.indexType, nullptr, 1);
        HandedOver(mesh.count / 3);
        return;
    }
    // The camera in the mesh's own space, where the groups still face along the axes however the
    // object is turned.
    const Vector3 eye = m.Inverse().MultiplyPoint3x4(_cameraPosition);
    // The cells of a cut mesh that lie wholly outside one side of the view are left out: every corner
    // of the cell's box beyond the same clipping plane.
    std::uint32_t visible = ~0u;
    // A mesh of one cell is not tested against the view, and its one bit stays set.
    if (mesh.cells > 1) {
        const Matrix4x4 mvp = _viewProjection * m;
        for (int c = 0; c < mesh.cells; ++c) {
            const auto& box = mesh.cellBox[static_cast<std::size_t>(c)];
            // Its bit may stay set: the cell has no indices in any group and is passed over below.
            if (box[0] > box[3]) continue;  // empty
            int outside[6] = {};
            for (int corner = 0; corner < 8; ++corner) {
                // The three bits of `corner` choose least or greatest along x, y and z: corner 5
                // takes greatest x, least y and greatest z.
                const Vector4 p =
                    mvp * Vector4{box[corner & 1 ? 3 : 0], box[corner & 2 ? 4 : 1], box[corner & 4 ? 5 : 2], 1.0f};
                outside[0] += p.x < -p.w;
                outside[1] += p.x > p.w;
                outside[2] += p.y < -p.w;
                outside[3] += p.y > p.w;
                outside[4] += p.z < -p.w;
                outside[5] += p.z > p.w;
            }
            // All eight corners have to lie beyond the same plane. A box with corners beyond
            // different planes may still cross the view and is kept, which at worst draws too
            // much.
            for (const int o : outside)
                if (o == 8) visible &= ~(1u << c);
        }
    }
    // A face exactly edge-on is not drawn either; the margin keeps rounding from dropping one that shows.
    constexpr float margin = 1e-3f;
    // Room for the worst case, in which each cell of each group is a range of its own.
    std::array<GLsizei, FaceGroups * CellSide * CellSide> counts{};
    std::array<const void*, FaceGroups * CellSide * CellSide> offsets{};
    int runs = 0;
    GLsizei runEnd = 0;
    for (int g = 0; g < FaceGroups; ++g) {
        const auto gi = static_cast<std::size_t>(g);
        if (mesh.first[gi] == mesh.first[gi + 1]) continue;
        if (g < 6) {
            // For +X faces whose least plane is 16, a camera at x = 10 is behind them all and the
            // group is skipped. At x = 16.0005 it is still drawn, as at any x above 15.999. The -
            // groups mirror this with their greatest plane.
            const float e = eye[g / 2], p = mesh.plane[gi];
            if (g % 2 == 0 ? e <= p - margin : e >= p + margin) continue;
        }
        for (int c = 0; c < mesh.cells; ++c) {
            if ((visible & (1u << c)) == 0) continue;
            const auto k = static_cast<std::size_t>(g * mesh.cells + c);
            const GLsizei begin = mesh.cellFirst[k], end = mesh.cellFirst[k + 1];
            if (begin == end) continue;
            // Neighbouring ranges go as one.
            if (runs > 0 && runEnd == begin) {
                // Empty ranges in between do not break a run, since they start and end at the same
                // index. A group or cell left out does.
                counts[static_cast<std::size_t>(runs - 1)] += end - begin;
                runEnd = end;
                continue;
            }
            runEnd = end;
            counts[static_cast<std::size_t>(runs)] = end - begin;
            // GL wants the offset into the bound index buffer in bytes, passed as a pointer.
            offsets[static_cast<std::size_t>(runs)] =
                reinterpret_cast<const void*>(static_cast<std::uintptr_t>(begin) * indexSize);
            ++runs;
        }
    }
    if (runs == 1)
        glDrawElementsInstanced(GL_TRIANGLES, counts[0], mesh.indexType, offsets[0], 1);
    else if (runs > 1)
        glMultiDrawElements(GL_TRIANGLES, counts.data(), mesh.indexType, offsets.data(), runs);
    // What was really sent, not the mesh's full count, so that the flushes follow the true load.
    std::int64_t triangles = 0;
    for (int r = 0; r < runs; ++r) triangles += counts[static_cast<std::size_t>(r)] / 3;
    HandedOver(triangles);
}

// Issues the recorded frame. Solid meshes come first and fill the depth buffer; particles come
// last, since they blend over what is already there and leave no depth.
void GlRenderer::EndFrame() {
    FlushMeshes();
    if (!_lines.empty()) {
        glUseProgram(_gl->line);
        glUniformMatrix4fv(_gl->lineViewProj, 1, GL_FALSE, &_viewProjection.m[0][0]);
        glBindVertexArray(_gl->lineVao);
        glBindBuffer(GL_ARRAY_BUFFER, _gl->lineVbo);
        // Gives the buffer fresh storage, so the particles can refill the same one below without
        // disturbing the lines already issued.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_lines.size() * sizeof(float)), _lines.data(),
                     GL_STREAM_DRAW);
        // Seven floats make one vertex.
        glDrawArrays(GL_LINES, 0, static_cast<GLsizei>(_lines.size() / 7));
    }
    if (!_particles.empty()) {
        // Every system's particles in one draw, over the meshes, hiding none of each other.
        glDisable(GL_CULL_FACE);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        glUseProgram(_gl->line);
        glUniformMatrix4fv(_gl->lineViewProj, 1, GL_FALSE, &_viewProjection.m[0][0]);
        glBindVertexArray(_gl->lineVao);
        glBindBuffer(GL_ARRAY_BUFFER, _gl->lineVbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_particles.size() * sizeof(float)), _particles.data(),
                     GL_STREAM_DRAW);
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(_particles.size() / 7));
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
        glEnable(GL_CULL_FACE);
    }
    glBindVertexArray(0);
    // The world's last part starts drawing while the interface is handed over.
    glFlush();
    _unflushed = 0;
}

// Frees meshes and code-made textures unused for more than `frames` frames. With 60, one last used
// in frame 100 goes when `_frame` is 161. What was used this frame has an age of 0 and stays.
void GlRenderer::Collect(int frames) {
    std::erase_if(_meshes,
                  [&](const auto& m) { return _frame - m.second->lastFrame > static_cast<std::uint64_t>(frames); });
    std::erase_if(_codeTextures,
                  [&](const auto& t) { return _frame - t.second.lastFrame > static_cast<std::uint64_t>(frames); });
}

// The UI pass.

namespace {
// Corner colours: lower-left, lower-right, upper-right, upper-left.
using Corners = std::array<Color, 4>;

// A quad over `local` (the object's local units) through `m` into screen pixels; `uv` from the texture's
// top-left.
void PushQuad(std::vector<float>& q, const Matrix4x4& m, Rect local, Rect uv, const Corners& c, float mode) {
    // Blended at alpha 0 it leaves every pixel as it was: the move joystick's screen-wide touch area would
    // otherwise cost the software rasterizer a whole blended screen every frame.
    if (c[0].a <= 0.0f && c[1].a <= 0.0f && c[2].a <= 0.0f && c[3].a <= 0.0f) return;
    const float x0 = local.xMin(), y0 = local.yMin(), x1 = local.xMax(), y1 = local.yMax();
    const float u0 = uv.xMin(), v0 = uv.yMin(), u1 = uv.xMax(), v1 = uv.yMax();
    const Vector3 p[4] = {m.MultiplyPoint3x4({x0, y0, 0}), m.MultiplyPoint3x4({x1, y0, 0}),
                          m.MultiplyPoint3x4({x1, y1, 0}), m.MultiplyPoint3x4({x0, y1, 0})};
    // v0 is the top of the texture, so the upper corners get it and the lower ones v1.
    const float t[4][2] = {{u0, v1}, {u1, v1}, {u1, v0}, {u0, v0}};
    // Six vertices to a quad, lower-left, lower-right and upper-right first. The vertex programs
    // divide the vertex number by 6 to find the quad, so this count must not change without them.
    for (const int k : {0, 1, 2, 0, 2, 3})
        q.insert(q.end(), {p[k].x, p[k].y, t[k][0], t[k][1], c[k].r, c[k].g, c[k].b, c[k].a, mode});
}

Corners Flat(Color c) { return {c, c, c, c}; }

// The graphic's vertex colours over `local`, recoloured by a modifier on its object when one applies.
Corners VertexColors(const Ui::IVertexColorModifier* modifier, const Rect& area, const Rect& local, Color color,
                     float alpha) {
    Corners c = Flat(color);
    // Asked for the corners of `local` within the whole `area`: in a sliced image the nine parts
    // then continue one gradient instead of starting it anew.
    if (modifier != nullptr) {
        c[0] = modifier->VertexColor(area, {local.xMin(), local.yMin()}, color);
        c[1] = modifier->VertexColor(area, {local.xMax(), local.yMin()}, color);
        c[2] = modifier->VertexColor(area, {local.xMax(), local.yMax()}, color);
        c[3] = modifier->VertexColor(area, {local.xMin(), local.yMax()}, color);
    }
    // Applied after the modifier, so a fading group fades recoloured graphics too.
    for (Color& k : c) k.a *= alpha;
    return c;
}

// How many screen pixels one local unit spans along x: glyphs are rasterised at the size they show.
float PixelScale(const Matrix4x4& m) {
    // The length of the matrix's x column, which stays right when the object is turned. Near zero
    // it falls back to 1, so that glyphs are not asked for at size 0.
    const float sx = std::sqrt(m.m[0][0] * m.m[0][0] + m.m[0][1] * m.m[0][1]);
    return sx > 0.01f ? sx : 1.0f;
}

// Glyphs larger than this are rasterised at it and stretched, so one never outgrows the atlas.
constexpr float LargestGlyph = 256.0f;
}  // namespace

// Closes the run of quads added since the last call as one batch with the current texture and
// clip. Code that changes either must call this first, or those quads would be drawn with the new
// one.
void GlRenderer::FlushQuads() {
    // In vertices of nine floats. With 54 floats batched and 162 in all, the batch is vertices 6
    // to 17, two quads. With no new quads there is no batch.
    const GLint first = static_cast<GLint>(_quadsBatched / 9), end = static_cast<GLint>(_quads.size() / 9);
    if (end == first) return;
    // 0 for plain colour; the fragment program ignores the sample in that mode.
    const GLuint texture = _quadTexture == 1 && _sprites  ? _sprites->id
                           : _quadTexture == 2 && _glyphs ? _glyphs->id
                           : _quadTexture == 3            ? _quadCodeTexture
                                                          : 0;
    const auto opaque = static_cast<GLsizei>(_uiOpaque.size());
    _uiBatches.push_back(
        {texture, _uiScissor, _uiScissorRect, first, end - first, _opaqueBatched, opaque - _opaqueBatched});
    _quadsBatched = _quads.size();
    _opaqueBatched = opaque;
}

void GlRenderer::PushUiQuad(const Matrix4x4& m, const Rect& local, const Rect& uv, const std::array<Color, 4>& c,
                            float mode, bool opaqueTexels) {
    // Adds one quad and, when it hides all that lies under it, lists its vertices for the depth
    // pass. `opaqueTexels` speaks for the texture alone.
    const std::size_t before = _quads.size();
    PushQuad(_quads, m, local, uv, c, mode);
    // PushQuad drops a quad that is wholly see-through, which shows in the array not having grown.
    if (_quads.size() == before || !opaqueTexels) return;
    for (const Color& k : c)
        if (k.a < 1.0f) return;
    // Indices into the same vertex buffer. An indexed draw gives the shader the index as its
    // vertex number, so both programs work out the same quad number and matching depths.
    const auto vertex = static_cast<std::uint32_t>(before / 9);
    for (std::uint32_t i = 0; i < 6; ++i) _uiOpaque.push_back(vertex + i);
    const float* q = &_quads[before];
    // Floats 0, 9 and 18 start the first three corners. The cross product of the two edges from
    // the first is the quad's area in pixels: for 10 by 20 it is 10 * 20 - 10 * 0 = 200. Overlaps
    // and clipping are not taken off.
    _uiOpaqueArea += std::abs((q[9] - q[0]) * (q[19] - q[1]) - (q[18] - q[0]) * (q[10] - q[1]));
}

void GlRenderer::UseClip(const UiBatch& batch) {
    if (!batch.scissor) {
        glDisable(GL_SCISSOR_TEST);
        return;
    }
    glEnable(GL_SCISSOR_TEST);
    glScissor(batch.clip[0], batch.clip[1], batch.clip[2], batch.clip[3]);
}

// Lays the opaque quads into the depth buffer without touching colour. It leaves the depth test
// on, and blending and culling off, so its callers set their own state afterwards.
void GlRenderer::DrawUiDepth() {
    // Nothing to do before CollectUi has run for this frame. An empty list also means that the
    // batches' opaque ranges must not be used, as CollectUi may have emptied it after they were
    // made.
    if (!_uiCollected || _uiOpaque.empty()) return;
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glUseProgram(_gl->uiDepth);
    glUniform2f(_gl->uiDepthScreen, static_cast<float>(_width), static_cast<float>(_height));
    glUniform1f(_gl->uiDepthQuads, static_cast<float>(UiQuadCount()));
    glUniform1f(_gl->uiDepthStep, _uiDepthStep);
    glBindVertexArray(_gl->uiVao);
    // In runs of one clip, as the quads themselves are drawn.
    for (std::size_t b = 0; b < _uiBatches.size();) {
        // Batches that differ only in texture can go together, as this pass samples nothing and
        // their index ranges follow one another.
        const UiBatch& run = _uiBatches[b];
        GLsizei count = 0;
        for (; b < _uiBatches.size() && _uiBatches[b].scissor == run.scissor && _uiBatches[b].clip == run.clip; ++b)
            count += _uiBatches[b].opaqueCount;
        if (count == 0) continue;
        UseClip(run);
        glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(static_cast<std::size_t>(run.opaqueFirst) * sizeof(std::uint32_t)));
    }
    glDisable(GL_SCISSOR_TEST);
    // Without this the world and the interface would be drawn into no colour at all.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glBindVertexArray(0);
}

// Turns the canvases of all scenes into quads and uploads them. Run before the world's drawing it
// also allows FlushMeshes to skip what the interface hides; otherwise DrawUi runs it.
void GlRenderer::CollectUi(const SceneManager& scenes) {
    auto& roots = _uiRoots;
    roots.clear();
    auto collect = [&](auto&& self, GameObject& object) -> void {
        if (!object.IsActiveInHierarchy()) return;
        for (const auto& component : object.GetComponentList()) {
            if (component->GetDrawRole() != DrawRole::UiCanvas || component->IsDestroyed()) continue;
            auto* canvas = static_cast<Ui::Canvas*>(component.get());
            // A canvas nested in another is not a root of its own: DrawUiObject reaches it through
            // its parent, so the search stops at the first live root and does not go below it.
            if (canvas->IsActiveAndEnabled() && &canvas->GetRootCanvas() == canvas) {
                roots.push_back(canvas);
                return;
            }
            break;  // only the first live canvas counts, as a lookup of the object's canvas finds
        }
        const Transform& t = object.GetTransform();
        for (int i = 0; i < t.GetChildCount(); ++i) self(self, t.GetChild(i).GetGameObject());
    };
    auto each = [&](const Scene& scene) {
        for (int r = 0; r < scene.GetRootCount(); ++r) collect(collect, scene.GetRoot(r));
    };
    for (int s = 0; s < scenes.GetSceneCount(); ++s)
        if (auto scene = scenes.GetSceneAt(s)) each(*scene);
    each(scenes.GetKeepScene());
    // Higher sorting orders are drawn later and so on top. Equal ones keep the order found, with
    // the keep scene's canvases last.
    std::stable_sort(roots.begin(), roots.end(),
                     [](auto* a, auto* b) { return a->GetSortingOrder() < b->GetSortingOrder(); });
    _quads.clear();
    _quadsBatched = 0;
    _opaqueBatched = 0;
    _uiBatches.clear();
    _uiOpaque.clear();
    _uiOpaqueArea = 0.0f;
    _uiScissor = false;
    _uiClips.clear();
    for (auto* canvas : roots) DrawUiObject(canvas->GetGameObject(), 1.0f, _uiClips);
    // Closes the last run, which no change of texture or clip has ended.
    FlushQuads();
    // Past this many quads the depth steps would run out (or there is no depth buffer): every quad is
    // then drawn as it comes.
    if (_uiDepthStep <= 0.0f || static_cast<float>(UiQuadCount() + 1) * _uiDepthStep >= 0.5f) _uiOpaque.clear();
    // Bound before the uploads, because the index buffer below is reached through this vertex
    // array.
    glBindVertexArray(_gl->uiVao);
    glBindBuffer(GL_ARRAY_BUFFER, _gl->uiVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_quads.size() * sizeof(float)), _quads.data(),
                 GL_STREAM_DRAW);
    if (!_uiOpaque.empty())
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(_uiOpaque.size() * sizeof(std::uint32_t)),
                     _uiOpaque.data(), GL_STREAM_DRAW);
    glBindVertexArray(0);
    // Set until DrawUi has drawn the quads, so one frame is not collected twice.
    _uiCollected = true;
}

// Draws the collected batches over the finished world, then drops what belonged to this frame.
void GlRenderer::DrawUi(const SceneManager& scenes) {
    if (!_uiCollected) CollectUi(scenes);
    glViewport(0, 0, _width, _height);
    // Hiding the interface's quads from each other costs a clear of the depth buffer and the opaque
    // quads laid in again: worth it when they cover a good part of the screen (a window), not for a
    // few buttons of the HUD.
    if (!_uiOpaque.empty() && _uiOpaqueArea >= 0.2f * static_cast<float>(_width) * static_cast<float>(_height)) {
        // The world's depths go: only the interface's own hide its quads from each other.
        glDisable(GL_SCISSOR_TEST);
        // With depth writes off the clear would leave the world's depths in place.
        glDepthMask(GL_TRUE);
        glClear(GL_DEPTH_BUFFER_BIT);
        // Depth counts down in steps: of two quads, the first lies at 2 and the second at 1. The
        // second's depth is laid in at 1.5, so its own pixels pass and the first quad's pixels
        // under it fail.
        DrawUiDepth();
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LESS);
        // The quads test depth without writing it, so see-through ones do not cut holes into those
        // drawn later.
        glDepthMask(GL_FALSE);
    } else {
        // Drawing order alone then decides what lies on top.
        glDisable(GL_DEPTH_TEST);
    }
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(_gl->ui);
    glUniform2f(_gl->uiScreen, static_cast<float>(_width), static_cast<float>(_height));
    glUniform1f(_gl->uiQuads, static_cast<float>(UiQuadCount()));
    glUniform1f(_gl->uiStep, _uiDepthStep);
    glUniform1i(_gl->uiTexture, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(_gl->uiVao);
    for (const UiBatch& batch : _uiBatches) {
        UseClip(batch);
        // Batches go in the order they were collected, which blending needs: parents before
        // children, earlier graphics under later ones.
        glBindTexture(GL_TEXTURE_2D, batch.texture);
        glDrawArrays(GL_TRIANGLES, batch.first, batch.count);
    }
    glBindVertexArray(0);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glDisable(GL_DEPTH_TEST);
    // The next frame has to collect anew.
    _uiCollected = false;
    // The batches that named these textures have been issued by now, so they can be deleted.
    _retiredTextures.clear();
}

// Adds a label's glyphs and then its inline sprites as quads. All glyphs come before the sprites,
// so a label needs at most one change between the two textures.
void GlRenderer::DrawLabel(const Ui::Label& label, const Matrix4x4& m, const Rect& area, float alpha) {
    const Text::RichTextLayout& layout = label.GetLayout();
    if (layout.glyphs.empty() && layout.sprites.empty()) return;
    const Text::RichText& rich = label.GetRichText();
    const auto& items = rich.Items();
    const float scale = PixelScale(m);
    // The size in screen pixels. Text of size 300 at a scale of 1 is rasterised at 256 and
    // stretched. Both glyph loops must ask with this same size to find the same atlas entry.
    auto raster = [&](const Text::RichItem& item) { return std::min(item.size * scale, LargestGlyph); };
    // Every glyph into the atlas first: quads already batched draw with the atlas they saw.
    for (const auto& g : layout.glyphs) {
        const Text::RichItem& item = items[g.item];
        _atlas->Get(label.GetFace(item.face), item.codepoint, raster(item));
    }
    if (_atlas->Version() != _atlasVersion) {
        // Has to come before the texture is moved away: closing the run reads the name of the
        // glyph texture its quads were made for.
        FlushQuads();
        // Quads batched before still draw with the atlas they saw, at the end of the frame.
        if (_glyphs) _retiredTextures.push_back(std::move(_glyphs));
        _glyphs = MakeTexture(_atlas->Size(), _atlas->Size(), GL_RED, _atlas->Pixels().data(), true);
        _atlasVersion = _atlas->Version();
    }
    auto colorOf = [&](const Text::RichItem& item) {
        // A colour set in the text replaces the label's, but the label's alpha still fades it.
        Color c =
            item.tinted ? Color{item.color.r, item.color.g, item.color.b, item.color.a * label.color.a} : label.color;
        c.a *= alpha;
        return c;
    };
    // The layout's positions count from the top-left corner of the label's area.
    const Vector2 corner{area.xMin(), area.yMax()};
    if (!layout.glyphs.empty()) {
        if (_quadTexture != 2) FlushQuads();
        _quadTexture = 2;
        const float s = static_cast<float>(_atlas->Size());
        for (const auto& g : layout.glyphs) {
            const Text::RichItem& item = items[g.item];
            const float pixels = raster(item);
            const auto& e = _atlas->Get(label.GetFace(item.face), item.codepoint, pixels);
            // A glyph without a bitmap has nothing to draw. Positions come from the layout, so
            // skipping it moves no other glyph.
            if (e.width <= 0) continue;
            // The bitmap is in raster pixels; one local unit is `k` of them.
            const float k = pixels / item.size;
            const Vector2 pen = corner + g.pen;
            // y runs upwards, so the quad's lower edge is the bitmap's top less its height.
            const Rect local(pen.x + e.left / k, pen.y + (e.top - e.height) / k, e.width / k, e.height / k);
            PushUiQuad(m, local, Rect::MinMaxRect(e.x / s, e.y / s, (e.x + e.width) / s, (e.y + e.height) / s),
                       Flat(colorOf(item)), 2, false);
        }
    }
    if (!layout.sprites.empty() && _sprites) {
        if (_quadTexture != 1) FlushQuads();
        _quadTexture = 1;
        const float w = static_cast<float>(_sprites->width), h = static_cast<float>(_sprites->height);
        for (const auto& placed : layout.sprites) {
            const Text::RichItem& item = items[placed.item];
            // The sheet's rectangles are looked up by name without making a string.
            auto it = _spriteRects.find(rich.SpriteName(item));
            // A name the sheet does not have leaves its place empty.
            if (it == _spriteRects.end()) continue;
            const Rect r = it->second.rect;
            const Rect local(corner.x + placed.rect.x, corner.y + placed.rect.y, placed.rect.width, placed.rect.height);
            PushUiQuad(m, local, Rect::MinMaxRect(r.xMin() / w, r.yMin() / h, r.xMax() / w, r.yMax() / h),
                       Flat(colorOf(item)), 1, false);
        }
    }
}

// Draws an object and then its children, so children lie on top. `alpha` is what the groups above
// have left, and `clips` the stack of nested viewports, which is the same on return as on entry.
void GlRenderer::DrawUiObject(const GameObject& object, float alpha, std::vector<Rect>& clips) {
    if (!object.IsActiveInHierarchy()) return;
    // The object's parts by the roles their types gave them, in one pass: the first live one of each.
    const Ui::CanvasGroup* group = nullptr;
    const Ui::RectTransform* rect = nullptr;
    const Ui::ScrollRect* scroll = nullptr;
    const Ui::IVertexColorModifier* modifier = nullptr;
    for (const auto& component : object.GetComponentList()) {
        const Component* c = component.get();
        switch (c->GetDrawRole()) {
            case DrawRole::UiCanvasGroup:
                if (group == nullptr && !c->IsDestroyed()) group = static_cast<const Ui::CanvasGroup*>(c);
                break;
            case DrawRole::UiRect:
                if (rect == nullptr && !c->IsDestroyed()) rect = static_cast<const Ui::RectTransform*>(c);
                break;
            case DrawRole::UiScrollRect:
                if (scroll == nullptr && !c->IsDestroyed()) scroll = static_cast<const Ui::ScrollRect*>(c);
                break;
            case DrawRole::UiVertexColors:
                if (auto* mod = static_cast<const Ui::VertexColorModifier*>(c);
                    modifier == nullptr && mod->ModifiesVertices())
                    modifier = mod;
                break;
            default:
                break;
        }
    }
    // Groups multiply on the way down: 0.5 inside 0.5 shows at 0.25.
    if (group != nullptr) alpha *= group->alpha;
    // Nothing below could show either, so the whole branch is skipped.
    if (alpha <= 0.0f) return;
    auto applyClip = [&] {
        // The quads so far belong to the old clip and are closed before it changes.
        FlushQuads();
        _uiScissor = !clips.empty();
        if (!_uiScissor) return;
        const Rect c = clips.back();
        _uiScissorRect = {static_cast<GLint>(c.xMin()), static_cast<GLint>(c.yMin()),
                          static_cast<GLint>(std::max(0.0f, c.width)), static_cast<GLint>(std::max(0.0f, c.height))};
    };
    // An object without a rectangle draws nothing itself, but its children are still visited.
    if (rect != nullptr) {
        const Matrix4x4 m = object.GetTransform().GetLocalToWorldMatrix();
        const Rect area = rect->GetRect();
        auto setTexture = [&](int texture) {
            if (_quadTexture != texture) FlushQuads();
            _quadTexture = texture;
        };
        // In component order, so a later graphic on the same object lies over an earlier one.
        for (const auto& component : object.GetComponentList()) {
            const DrawRole role = component->GetDrawRole();
            if (role != DrawRole::UiGraphic && role != DrawRole::UiImage && role != DrawRole::UiRawImage &&
                role != DrawRole::UiLabel)
                continue;
            auto* graphic = static_cast<const Ui::Graphic*>(component.get());
            if (!graphic->IsActiveAndEnabled()) continue;
            if (role == DrawRole::UiLabel) {
                DrawLabel(*static_cast<const Ui::Label*>(graphic), m, area, alpha);
                continue;
            }
            Color color = graphic->color;
            const auto* image = role == DrawRole::UiImage ? static_cast<const Ui::Image*>(graphic) : nullptr;
            if (const auto* raw = role == DrawRole::UiRawImage ? static_cast<const Ui::RawImage*>(graphic) : nullptr;
                raw && raw->texture) {
                const unsigned id = Upload(*raw->texture);
                // All code-made textures share the number 3, so the GL name has to be compared as
                // well.
                if (_quadTexture != 3 || _quadCodeTexture != id) FlushQuads();
                _quadTexture = 3;
                _quadCodeTexture = id;
                // Not counted as hiding what is under it, as nothing here has looked at the
                // texture's alpha.
                PushUiQuad(m, area, Rect(0, 0, 1, 1), VertexColors(modifier, area, area, color, alpha), 1, false);
                continue;
            }
            // An image with no sprite, or with a name the sheet lacks, goes on to the plain quad
            // at the end.
            if (image && _sprites && !image->GetSprite().empty()) {
                auto it = _spriteRects.find(image->GetSprite());
                if (it != _spriteRects.end()) {
                    setTexture(1);
                    const float w = static_cast<float>(_sprites->width), h = static_cast<float>(_sprites->height);
                    const Rect r = it->second.rect;
                    Rect local = area;
                    if (image->type == Ui::Image::Type::Filled) local.width *= image->GetFillAmount();
                    // At most half of either side, so opposite corners meet but do not cross: a
                    // slice of 12 in an image 16 wide gives k = 8 and a middle without width.
                    const float k = std::min({it->second.slice, local.width * 0.5f, local.height * 0.5f});
                    if (image->type == Ui::Image::Type::Sliced && k > 0.0f) {
                        // Nine parts: corners keep their pixels, edges stretch one way, the middle both.
                        const float sx[4] = {local.xMin(), local.xMin() + k, local.xMax() - k, local.xMax()};
                        // Top to bottom, to match the sheet's rows in `t`, which count from its
                        // top.
                        const float sy[4] = {local.yMax(), local.yMax() - k, local.yMin() + k, local.yMin()};
                        // The sheet side keeps the full slice even where `k` was cut down, so
                        // tight corners shrink instead of losing a part.
                        const float kx = it->second.slice / w, ky = it->second.slice / h;
                        const float u[4] = {r.xMin() / w, r.xMin() / w + kx, r.xMax() / w - kx, r.xMax() / w};
                        const float t[4] = {r.yMin() / h, r.yMin() / h + ky, r.yMax() / h - ky, r.yMax() / h};
                        for (int row = 0; row < 3; ++row)
                            for (int col = 0; col < 3; ++col) {
                                const Rect part = Rect::MinMaxRect(sx[col], sy[row + 1], sx[col + 1], sy[row]);
                                const Rect uv = Rect::MinMaxRect(u[col], t[row], u[col + 1], t[row + 1]);
                                PushUiQuad(m, part, uv, VertexColors(modifier, area, part, color, alpha), 1,
                                           SpriteOpaque(uv));
                            }
                    } else {
                        const Rect uv = Rect::MinMaxRect(r.xMin() / w, r.yMin() / h, r.xMax() / w, r.yMax() / h);
                        PushUiQuad(m, local, uv, VertexColors(modifier, area, local, color, alpha), 1,
                                   SpriteOpaque(uv));
                    }
                    continue;
                }
            }
            // Plain colour: no texels to doubt, so the corner colours alone decide whether the
            // quad hides what is under it.
            setTexture(0);
            Rect local = area;
            if (image && image->type == Ui::Image::Type::Filled) local.width *= image->GetFillAmount();
            PushUiQuad(m, local, {}, VertexColors(modifier, area, local, color, alpha), 0, true);
        }
    }
    // A scroll rect shows its content only inside its viewport.
    bool clipped = false;
    if (scroll && scroll->IsActiveAndEnabled()) {
        if (auto* viewport = scroll->GetViewport()) {
            // Corner 0 gives the least and corner 2 the greatest x and y; the clip is an upright
            // rectangle in screen pixels.
            const auto c = viewport->GetWorldCorners();
            Rect r = Rect::MinMaxRect(c[0].x, c[0].y, c[2].x, c[2].y);
            // An inner viewport can narrow the outer one but not reach beyond it.
            if (!clips.empty()) {
                const Rect outer = clips.back();
                r = Rect::MinMaxRect(std::max(r.xMin(), outer.xMin()), std::max(r.yMin(), outer.yMin()),
                                     std::min(r.xMax(), outer.xMax()), std::min(r.yMax(), outer.yMax()));
            }
            // Pushed after the object's own graphics were added, so the clip holds for its
            // children alone.
            clips.push_back(r);
            clipped = true;
            applyClip();
        }
    }
    const Transform& t = object.GetTransform();
    for (int i = 0; i < t.GetChildCount(); ++i) DrawUiObject(t.GetChild(i).GetGameObject(), alpha, clips);
    if (clipped) {
        // Back to the outer clip, or to none, before the siblings that follow are drawn.
        clips.pop_back();
        applyClip();
    }
}

}  // namespace Platform::Desktop
