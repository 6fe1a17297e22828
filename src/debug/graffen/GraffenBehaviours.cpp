/*
 * Two scene components are set up here, along with the readers that fill them from a JSON
 * document. Grid generates its mesh in one pass when it wakes. TestGraffenBehaviour assembles a
 * graph from a noise provider, a color provider and a stack of layers in Build, and the gizmo pass
 * then draws the graph it kept. Both work from their public fields at the moment they build, so
 * the fields have to be filled beforehand.
 */
#include "debug/graffen/GraffenBehaviours.hpp"

#include <nlohmann/json.hpp>

#include "platform/render/EngineComponents.hpp"
#include "platform/scene/ValueFields.hpp"

namespace Tolvar::Extensions::Graffen {

using Platform::DocumentContext;
using Platform::Json;
namespace F = Platform::Fields;

// Fills the vertex, uv and tangent arrays in step, one entry per grid point, then hands the mesh
// its triangles and derives the normals.
void Grid::Awake() {
    auto* filter = GetGameObject().GetComponent<Platform::Render::MeshFilter>();
    if (filter == nullptr) filter = &GetGameObject().AddComponent<Platform::Render::MeshFilter>();
    mesh = std::make_shared<Platform::Render::Mesh>();
    filter->mesh = mesh;
    // Negative sizes count as 0. The loops below include both ends, so even a 0 × 0 grid gets one
    // vertex.
    const int columns = xSize < 0 ? 0 : xSize;
    const int rows = ySize < 0 ? 0 : ySize;
    vertices.clear();
    // Row by row, so point (x, y) has index y × (columns + 1) + x. With 3 columns and 2 rows there
    // are 4 × 3 = 12 vertices, and (1, 2) is number 9. GridTriangles receives just the two counts,
    // so its indices depend on this order.
    for (int y = 0; y <= rows; ++y)
        for (int x = 0; x <= columns; ++x) {
            vertices.push_back({static_cast<float>(x), static_cast<float>(y), 0});
            // A size of 0 has no span to spread the coordinates over.
            mesh->uv0.push_back({columns > 0 ? static_cast<float>(x) / static_cast<float>(columns) : 0.0f,
                                 rows > 0 ? static_cast<float>(y) / static_cast<float>(rows) : 0.0f});
            mesh->tangents.push_back({1, 0, 0, -1});
        }
    mesh->vertices = vertices;
    // 16-bit indices cannot number more vertices than this: 255 × 255 cells need 256 × 256 = 65536
    // vertices and switch to 32 bits, while 254 × 255 cells need 65280 and do not. The format is
    // chosen before the triangles are stored.
    if (mesh->vertices.size() > 65535) mesh->indexFormat = Platform::Render::IndexFormat::UInt32;
    mesh->SetTriangles(GridTriangles(columns, rows));
    // Comes last because normals are computed from both the positions and the triangles.
    mesh->RecalculateNormals();
}

// Builds a new graph from the current fields and replaces the one in _graph. Provider settings
// such as the speed and the curve are assigned here, so a later change to those fields shows after
// the next Build.
void TestGraffenBehaviour::Build() {
    auto data = std::make_shared<RandomGraphDataProvider>();
    // Fewer than 2 points or columns are raised to 2, zero and negative values included. The
    // fields keep what was entered.
    data->SetLength(std::max(_length, 2));
    data->SetPoints(std::max(_points, 2));
    data->Range = {0, 16};
    data->Type = _type;
    data->Speed = _speed;
    data->Curve = _curve;
    auto colors = std::make_shared<RandomColorProvider>(0.1f);
    _graph = Graffen::Create(data, colors, _size);
    // The axis and the two horizontal lines for _a and _b are part of every graph; the layers
    // after them depend on the switches.
    _graph->AddLayer(std::make_shared<AxisGraphLayer>(Platform::Color{1, 0, 1, 1}));
    _graph->AddLayer(std::make_shared<HorizontalLineGraphLayer>(_a, Platform::Color{1, 0, 0, 1}));
    _graph->AddLayer(std::make_shared<HorizontalLineGraphLayer>(_b, Platform::Color{0, 1, 0, 1}));
    // The switch names and layer classes do not pair up by name: the wire mesh switch adds
    // SurfaceGraphLayer, and the surface switch adds SurfaceHeightGraphLayer.
    if (_addWireMeshLayer) _graph->AddLayer(std::make_shared<SurfaceGraphLayer>(_zLength));
    if (_addLineLayer) _graph->AddLayer(std::make_shared<LineGraphLayer>(_zLength));
    if (_addSurfaceLayer) _graph->AddLayer(std::make_shared<SurfaceHeightGraphLayer>(_zLength));
    if (_addPointLayer) _graph->AddLayer(std::make_shared<PointGraphLayer>(_zLength * 0.5f, _zLength));
}

void TestGraffenBehaviour::OnDrawGizmos() {
    // The flag is cleared before building, so one request causes one rebuild, and the new graph is
    // drawn in this same pass. When there is no graph at all, the pass only builds it and drawing
    // starts with the next one.
    if (_restart) {
        _restart = false;
        Build();
    }
    if (_graph)
        _graph->Draw();
    else
        Build();
}

namespace {
// A missing field reads as "Exact"; an unknown word is reported with the field's name. No return
// follows Fail, so this relies on Fail not coming back.
EValue ReadType(const Json& f, const char* name, DocumentContext& ctx) {
    const std::string type = F::GetString(f, name, "Exact", ctx);
    if (type == "Exact") return EValue::Exact;
    if (type == "Percentage") return EValue::Percentage;
    ctx.Fail(std::string("field '") + name + "' has the unknown value kind '" + type + "'");
}

// The result is never null: an absent field gives a default provider, and inside an object a
// missing "type" or "value" falls back to Exact or 0.
std::shared_ptr<SerializedGraphValueProvider> ReadValue(const Json& f, const char* name, DocumentContext& ctx) {
    auto it = f.find(name);
    if (it == f.end()) return std::make_shared<SerializedGraphValueProvider>();
    if (!it->is_object()) ctx.Fail(std::string("field '") + name + "' must be an object");
    return std::make_shared<SerializedGraphValueProvider>(ReadType(*it, "type", ctx),
                                                          F::GetFloat(*it, "value", 0, ctx));
}

}  // namespace

void RegisterGraffenComponents(Platform::ComponentRegistry& registry) {
    registry.Register<Grid>("Grid", [](Grid& g, const Json& f, DocumentContext& ctx) {
        g.xSize = F::GetInt(f, "xSize", 0, ctx);
        g.ySize = F::GetInt(f, "ySize", 0, ctx);
    });
    // The fallbacks for the numbers, the size and the switches repeat the member initialisers in
    // the class. Change both together, or a component made in code will differ from one read out
    // of an empty document.
    registry.Register<TestGraffenBehaviour>("TestGraffenBehaviour",
                                            [](TestGraffenBehaviour& t, const Json& f, DocumentContext& ctx) {
                                                t._points = F::GetInt(f, "points", 4, ctx);
                                                t._length = F::GetInt(f, "length", 32, ctx);
                                                t._size = F::GetVector2(f, "size", {16, 9}, ctx);
                                                t._type = ReadType(f, "type", ctx);
                                                t._speed = F::GetFloat(f, "speed", 0, ctx);
                                                t._zLength = F::GetFloat(f, "zLength", 0.1f, ctx);
                                                // Without keys the columns keep their noise as it is.
                                                t._curve = F::ReadCurve(
                                                    f, "curve", Platform::Tweening::AnimationCurve::Constant(0, 1, 1),
                                                    ctx);
                                                t._a = ReadValue(f, "a", ctx);
                                                t._b = ReadValue(f, "b", ctx);
                                                t._restart = F::GetBool(f, "restart", false, ctx);
                                                t._addLineLayer = F::GetBool(f, "addLineLayer", false, ctx);
                                                t._addPointLayer = F::GetBool(f, "addPointLayer", false, ctx);
                                                t._addWireMeshLayer = F::GetBool(f, "addWireMeshLayer", false, ctx);
                                                t._addSurfaceLayer = F::GetBool(f, "addSurfaceLayer", false, ctx);
                                            });
}

}  // namespace Tolvar::Extensions::Graffen
