/*
 * Rasterises meshes on the CPU into a RenderTexture, a colour buffer paired with a depth buffer.
 * RenderToTexture clears the camera's target if asked and runs RenderScene with a backend bound to
 * it; Draw then projects, culls, shades and depth-tests each triangle straight into the buffers.
 * Textures come from the draw call or else from a process-wide table keyed by material, which has
 * to be filled before drawing. ReadPixels copies the finished colours out.
 */
#include "platform/render/SoftwareRenderer.hpp"

#include <algorithm>
#include <cmath>
#include <map>
#include <stdexcept>
#include <string>

#include "platform/scene/SceneManager.hpp"

namespace Platform::Render {

// The size is checked before the buffers are allocated, so a bad size throws without reserving
// memory. Depth starts at 1, the far end of the range.
RenderTexture::RenderTexture(int width, int height) : _width(width), _height(height) {
    if (width < 1 || height < 1 || width > 4096 || height > 4096)
        throw std::invalid_argument("render target size " + std::to_string(width) + " x " + std::to_string(height) +
                                    " is outside 1..4096");
    const auto n = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    _colors.assign(n, Color::Clear());
    _depth.assign(n, 1.0f);
}

void RenderTexture::Clear(Color color) {
    std::fill(_colors.begin(), _colors.end(), color);
    std::fill(_depth.begin(), _depth.end(), 1.0f);
}

namespace MaterialTextures {
namespace {
// Built on first use, so code that runs during static initialisation can already register
// textures.
std::map<int, std::shared_ptr<const Texture2D>>& Table() {
    static std::map<int, std::shared_ptr<const Texture2D>> table;
    return table;
}
}  // namespace
// A null texture removes the entry, so the table never stores null and a lookup finds either a
// texture or nothing.
void Set(int material, std::shared_ptr<const Texture2D> texture) {
    if (texture)
        Table()[material] = std::move(texture);
    else
        Table().erase(material);
}
// The pointer is good only while the table or another owner holds the texture; a caller that keeps
// it takes GetShared instead.
const Texture2D* Get(int material) {
    const auto it = Table().find(material);
    return it == Table().end() ? nullptr : it->second.get();
}
std::shared_ptr<const Texture2D> GetShared(int material) {
    const auto it = Table().find(material);
    return it == Table().end() ? nullptr : it->second;
}
void Clear() { Table().clear(); }
}  // namespace MaterialTextures

// The target is left as it is, which lets a second camera draw over the first one's picture.
void SoftwareRenderBackend::BeginFrame(const Camera& camera) {
    _viewProjection = camera.GetProjectionMatrix() * camera.GetWorldToCameraMatrix();
    _triangles = 0;
}

namespace {

struct Corner {
    float x, y, z;    // target pixels, depth in 0..1
    float invW;       // 1 / clip w, for perspective-correct attributes
    Vector2 uv;       // divided by w
    Color color;      // divided by w
    float light = 1;  // divided by w
};

// Takes the nearest texel and repeats the texture outside 0..1: u = -0.25 wraps to 0.75, which is
// column 12 of 16. The min is needed because a tiny negative u can round to exactly 1 after
// wrapping, one column past the end.
Color Sample(const Texture2D& texture, Vector2 uv) {
    const float u = uv.x - std::floor(uv.x), v = uv.y - std::floor(uv.y);
    const int x = std::min(texture.Width() - 1, static_cast<int>(u * static_cast<float>(texture.Width())));
    const int y = std::min(texture.Height() - 1, static_cast<int>(v * static_cast<float>(texture.Height())));
    return texture.GetPixels()[static_cast<std::size_t>(x) + static_cast<std::size_t>(texture.Width()) * y];
}

}  // namespace

void SoftwareRenderBackend::Draw(const DrawCall& call, const Mesh& mesh) {
    // The call's own texture wins over the material's; with neither, the vertex colours are drawn
    // alone.
    const Texture2D* texture = call.texture != nullptr ? call.texture : MaterialTextures::Get(call.material);
    // Only the cutout material drops texels; a cutoff of -1 lets any alpha from 0 up pass.
    const float cutoff = call.material == 1 ? 0.5f : -1.0f;
    const Matrix4x4 mvp = _viewProjection * call.localToWorld;
    const Vector3 lightDirection = Vector3{0.4f, 1.0f, 0.25f}.Normalized();
    const int width = _target.Width(), height = _target.Height();
    auto& colors = _target.Colors();
    auto& depth = _target.Depth();
    const auto& v = mesh.vertices;
    for (std::size_t t = 0; t + 2 < mesh.triangles.size(); t += 3) {
        Corner corner[3];
        bool behind = false;
        for (int k = 0; k < 3; ++k) {
            const auto i = static_cast<std::size_t>(mesh.triangles[t + k]);
            const Vector4 clip = mvp * Vector4{v[i], 1.0f};
            // One corner at or behind the camera plane drops the whole triangle, as there is no
            // clipping. Dividing by such a w would blow up or mirror the position.
            if (clip.w <= 1e-6f) {
                behind = true;
                break;
            }
            const float invW = 1.0f / clip.w;
            const Vector3 normal = i < mesh.normals.size()
                                       ? call.localToWorld.MultiplyVector(mesh.normals[i]).Normalized()
                                       : Vector3::Up();
            // Light runs from 0.55 facing away to 1 facing the light. An upward normal, also the
            // fallback for a mesh without normals, gets about 0.55 + 0.45 * 0.904 = 0.957.
            const float light = 0.55f + 0.45f * std::max(Vector3::Dot(normal, lightDirection), 0.0f);
            const Color color = i < mesh.colors.size() ? mesh.colors[i].ToColor() : Color::White();
            const Vector2 uv = i < mesh.uv0.size() ? mesh.uv0[i] : Vector2{};
            // Maps -1..1 after the divide to pixels and to depth 0..1: x = 0 on a target 256 wide
            // lands at 128. Row 0 is the bottom of the picture.
            corner[k] = {(clip.x * invW * 0.5f + 0.5f) * static_cast<float>(width),
                         (clip.y * invW * 0.5f + 0.5f) * static_cast<float>(height),
                         clip.z * invW * 0.5f + 0.5f,
                         invW,
                         uv * invW,
                         color * invW,
                         light * invW};
        }
        if (behind) continue;
        const Corner &a = corner[0], &b = corner[1], &c = corner[2];
        // Twice the signed area: corners (0,0), (0,2), (2,0) give 0 - 2 * 2 = -4, a front face.
        // The negated test below also rejects zero and NaN, so the divisions by area are never by
        // zero.
        const float area = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
        // Clockwise on screen (negative area with y up) is the front.
        if (!(area < 0.0f)) continue;
        ++_triangles;
        // The pixel box is clamped to the target; a triangle wholly off screen ends up with an
        // empty range and draws nothing.
        const int x0 = std::max(0, static_cast<int>(std::floor(std::min({a.x, b.x, c.x}))));
        const int x1 = std::min(width - 1, static_cast<int>(std::ceil(std::max({a.x, b.x, c.x}))));
        const int y0 = std::max(0, static_cast<int>(std::floor(std::min({a.y, b.y, c.y}))));
        const int y1 = std::min(height - 1, static_cast<int>(std::ceil(std::max({a.y, b.y, c.y}))));
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                const float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
                // Barycentric weights; all of one sign inside (the area's sign).
                const float wa = ((b.x - px) * (c.y - py) - (b.y - py) * (c.x - px)) / area;
                // With the corners (0,0), (0,2), (2,0), the centre of pixel (0,0) gets wa = -2 /
                // -4 = 0.5 and wb = -1 / -4 = 0.25, leaving 0.25 for wc.
                const float wb = ((c.x - px) * (a.y - py) - (c.y - py) * (a.x - px)) / area;
                const float wc = 1.0f - wa - wb;
                if (wa < 0.0f || wb < 0.0f || wc < 0.0f) continue;
                // Depth was already divided by w and is linear on screen, so it is blended without
                // the correction the attributes need.
                const float z = wa * a.z + wb * b.z + wc * c.z;
                const std::size_t at = static_cast<std::size_t>(x) + static_cast<std::size_t>(width) * y;
                // Cuts at the near and far planes per pixel. The comparison is strict, so at equal
                // depth the earlier triangle stays.
                if (z < 0.0f || z > 1.0f || z >= depth[at]) continue;
                // Attributes over w are linear on screen, so they are blended and then divided by
                // the blended 1/w. Halfway between u = 0 at w = 1 and u = 1 at w = 3, that is
                // (1/6) / (2/3) = 0.25, not 0.5.
                const float invW = wa * a.invW + wb * b.invW + wc * c.invW;
                const float w = 1.0f / invW;
                Color color = (a.color * wa + b.color * wb + c.color * wc) * w;
                if (texture != nullptr) color = color * Sample(*texture, (a.uv * wa + b.uv * wb + c.uv * wc) * w);
                // Has to come before the depth write, or a cut-out texel would hide what is drawn
                // behind it later.
                if (color.a < cutoff) continue;
                const float light = (a.light * wa + b.light * wb + c.light * wc) * w;
                depth[at] = z;
                colors[at] = {color.r * light, color.g * light, color.b * light, color.a};
            }
    }
}

// Without clear, both colour and depth stay, so the new draws are still hidden by nearer surfaces
// from earlier ones. No gizmos are passed on.
void RenderToTexture(const SceneManager& scenes, const Camera& camera, bool clear, Color clearColor) {
    if (!camera.targetTexture) throw std::logic_error("camera '" + camera.GetName() + "' has no target texture");
    if (clear) camera.targetTexture->Clear(clearColor);
    SoftwareRenderBackend backend(*camera.targetTexture);
    RenderScene(scenes, camera, backend);
}

void ReadPixels(const RenderTexture& target, Texture2D& texture) {
    // Both sides are compared, not the pixel count: 2 x 8 and 4 x 4 hold equally many pixels, but
    // the rows would be scrambled.
    if (target.Width() != texture.Width() || target.Height() != texture.Height())
        throw std::invalid_argument("texture and render target differ in size");
    texture.SetPixels(target.Colors());
}

}  // namespace Platform::Render
