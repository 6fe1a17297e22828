/*
 * Draws debug graphs by letting an ordered list of layers read one shared context. A layer that
 * plots data calls Begin on the provider, asks for the columns in ascending order, converts each
 * value to a height with the context's size and sends coloured shapes to the gizmo pass. Providers
 * fill one of two alternating buffers per column, so a returned span stays good only until the
 * column after next is read. Changing a provider's size takes effect at its next buffer check,
 * which for stored data means starting again from zeros.
 */
#include "debug/graffen/Graffen.hpp"

#include <algorithm>
#include <stdexcept>

#include <fmt/format.h>

#include "platform/core/Errors.hpp"
#include "platform/core/PlayerLoop.hpp"
#include "platform/core/Random.hpp"
#include "platform/render/Gizmos.hpp"

namespace Tolvar::Extensions::Graffen {

using Platform::Color;
using Platform::Vector3;
namespace Gizmos = Platform::Render::Gizmos;

namespace {
// Horizontal place of column k. The width is divided by Length, not Length - 1, so the last column
// stops one step short of the right edge: width 10 with 5 columns gives 0, 2, 4, 6 and 8.
float X(const GraphContext& context, int k) {
    return static_cast<float>(k) * context.Size.x / static_cast<float>(context.Data->Length());
}

// 0 for a grid without cells along the axis, where the coordinate has no span.
float Fraction(int index, int size) { return size > 0 ? static_cast<float>(index) / static_cast<float>(size) : 0.0f; }
}  // namespace

// A percentage is a fraction of the graph's width, not a number out of 100: 0.5 with a width of 10
// gives 5. An exact value is already in graph units.
float GraphValue::GetWidth(const GraphContext& context) const {
    switch (Type) {
        case EValue::Percentage:
            return Value * context.Size.x;
        case EValue::Exact:
            return Value;
    }
    // Reached only when Type holds a number outside the enumerators, for example after a cast from
    // an integer.
    throw Platform::ArgumentOutOfRangeException("Type", std::to_string(static_cast<int>(Type)));
}

// The same rule as GetWidth, measured against the vertical size.
float GraphValue::GetHeight(const GraphContext& context) const {
    switch (Type) {
        case EValue::Percentage:
            return Value * context.Size.y;
        case EValue::Exact:
            return Value;
    }
    throw Platform::ArgumentOutOfRangeException("Type", std::to_string(static_cast<int>(Type)));
}

// ---------------------------------------------------------------- colours

Color RandomColorProvider::Get(const GraphContext&, int i, float amount) {
    // The hue is drawn once per series index and then looked up, so a series keeps its colour from
    // draw to draw.
    auto it = _colors.find(i);
    if (it == _colors.end()) it = _colors.emplace(i, Platform::Random::Shared().Value()).first;
    // With a minimum of 0.2, an amount of 0.5 gives max(0.2, 0.4) = 0.4, and an amount of 0.1
    // gives 0.08, which the minimum lifts to 0.2. The layers pass the height in graph units as the
    // amount.
    const float v = std::max(_minimum, (1.0f - _minimum) * amount);
    Color color = Color::HSVToRGB(it->second, 1.0f, v);
    color.a = 1.0f;
    return color;
}

// ---------------------------------------------------------------- data

FixedSizeArrayGraphDataProvider::FixedSizeArrayGraphDataProvider(EValue type) : _type(type) { Clear(); }

// Sizes all storage from the current Points and Length and drops the stored values. Series p owns
// the _length slots that start at p * _length. Resetting the add counters together with the values
// keeps each ring in step with its contents.
void FixedSizeArrayGraphDataProvider::Clear() {
    _bufferA.assign(static_cast<std::size_t>(_points), GraphValue{});
    _bufferB.assign(static_cast<std::size_t>(_points), GraphValue{});
    _values.assign(static_cast<std::size_t>(_points) * static_cast<std::size_t>(_length), 0.0f);
    _lastAddIndex.assign(static_cast<std::size_t>(_points), 0);
}

// The setters change only the numbers; the storage follows here. Comparing the total alone would
// miss a change from 2 × 6 to 3 × 4, both 12 values, so the buffers, which hold one entry per
// series, are compared as well.
void FixedSizeArrayGraphDataProvider::CheckBuffers() {
    const auto points = static_cast<std::size_t>(_points);
    if (_bufferA.size() != points || _bufferB.size() != points ||
        _values.size() != points * static_cast<std::size_t>(_length))
        Clear();
}

// Both sizes must be set beforehand: with no points every index is rejected, and the ring
// arithmetic divides by the length.
void FixedSizeArrayGraphDataProvider::Add(int point, float value) {
    if (point < 0 || point >= _points)
        throw Platform::IndexOutOfRangeException(
            fmt::format("Point index [{}] exceeds array size of [{}]!", point, _points));
    // Sizes changed without a Clear: start over as the next enumeration would.
    CheckBuffers();
    // Counts all adds to this series, not a slot. The remainder gives the slot: with length 4, the
    // sixth add to series 1 has added = 5 and writes to 5 % 4 + 4 = 5. After the increment the
    // counter points to the oldest value, the next to be overwritten.
    int& added = _lastAddIndex[static_cast<std::size_t>(point)];
    _values[static_cast<std::size_t>(added % _length + point * _length)] = value;
    ++added;
}

// Column 0 is the oldest value of each series and column Length - 1 the newest. The size setters
// must not run during an enumeration, because the rebuild would invalidate the spans already
// handed out.
std::span<const GraphValue> FixedSizeArrayGraphDataProvider::Column(int i) {
    CheckBuffers();
    std::vector<GraphValue>& buffer = GetBuffer(i);
    for (int p = 0; p < _points; ++p) {
        // With length 4 after 6 adds, column 0 reads slot 2, the oldest, and column 3 reads (3 +
        // 6) % 4 = 1, the newest. After a single add, columns 0 to 2 are still zero and column 3
        // has the value, so a new series enters from the right.
        const int slot = (i + _lastAddIndex[static_cast<std::size_t>(p)]) % _length + p * _length;
        buffer[static_cast<std::size_t>(p)] = {_type, _values[static_cast<std::size_t>(slot)]};
    }
    return buffer;
}

HeightmapDataProvider::HeightmapDataProvider(EValue type) : _type(type) { Clear(); }

// Each series is one row of _length heights, and all cells start again at zero.
void HeightmapDataProvider::Clear() {
    _bufferA.assign(static_cast<std::size_t>(_points), GraphValue{});
    _bufferB.assign(static_cast<std::size_t>(_points), GraphValue{});
    _values.assign(static_cast<std::size_t>(_points) * static_cast<std::size_t>(_length), 0.0f);
}

// Runs before reads and writes so that the index arithmetic matches the storage. A size change
// therefore discards the heights set before it.
void HeightmapDataProvider::CheckBuffers() {
    const auto points = static_cast<std::size_t>(_points);
    if (_bufferA.size() != points || _bufferB.size() != points ||
        _values.size() != points * static_cast<std::size_t>(_length))
        Clear();
}

// Both coordinates are checked separately, because a bad x could still give a valid index: with
// length 4, cell (4, 0) would land on index 4, which is cell (0, 1).
void HeightmapDataProvider::Set(int x, int y, float value) {
    if (x < 0 || x >= _length || y < 0 || y >= _points)
        throw Platform::IndexOutOfRangeException(fmt::format("Cell ({}, {}) is outside the heightmap.", x, y));
    CheckBuffers();
    _values[static_cast<std::size_t>(x + y * _length)] = value;
}

// Takes one cell from each row, stepping by _length. Columns stay where they were set; there is no
// ring offset here.
std::span<const GraphValue> HeightmapDataProvider::Column(int i) {
    CheckBuffers();
    std::vector<GraphValue>& buffer = GetBuffer(i);
    for (int j = 0; j < _points; ++j)
        buffer[static_cast<std::size_t>(j)] = {_type, _values[static_cast<std::size_t>(i + j * _length)]};
    return buffer;
}

// The field has one column per series and one row per graph column. Its scale shrinks as the graph
// gets longer: 0.015 for a length of 100.
void RandomGraphDataProvider::GenerateNoise() {
    _noise = Noise::Calc2DZeroOne(_offset, _points, _length, 1.5f / static_cast<float>(_length));
    Platform::PlayerLoop* loop = Platform::PlayerLoop::Current();
    // The offset moves after the field is computed, so it affects the next one. Without a running
    // player loop the elapsed time counts as 0 and the noise stands still.
    _offset += (loop ? loop->Time().DeltaTime : 0.0f) * Speed;
}

// Only Points matters here, as a buffer holds one value per series; the noise field gets its size
// when it is generated.
void RandomGraphDataProvider::CheckBuffers() {
    if (_bufferA.size() != static_cast<std::size_t>(_points)) {
        _bufferA.assign(static_cast<std::size_t>(_points), GraphValue{});
        _bufferB.assign(static_cast<std::size_t>(_points), GraphValue{});
    }
}

// Runs once for each layer that reads the data, so two such layers on one provider advance the
// noise twice in a single graph draw.
void RandomGraphDataProvider::Begin() {
    GenerateNoise();
    CheckBuffers();
}

std::span<const GraphValue> RandomGraphDataProvider::Column(int i) {
    // Covers a column read without Begin and a size changed since the last field, since At is then
    // asked for cells of the new dimensions.
    if (_noise.Width != _points || _noise.Height != _length) Begin();
    std::vector<GraphValue>& buffer = GetBuffer(i);
    // One curve sample shapes the whole column. The position runs from 0 to just below 1: with
    // length 4 it is 0, 0.25, 0.5 and 0.75.
    const float shape = Curve.Evaluate(static_cast<float>(i) / static_cast<float>(_length));
    for (int j = 0; j < _points; ++j)
        buffer[static_cast<std::size_t>(j)] = {EValue::Percentage, shape * _noise.At(j, i)};
    return buffer;
}

// ---------------------------------------------------------------- layers

void AxisGraphLayer::Draw(const GraphContext& context) {
    Gizmos::SetColor(_color);
    Gizmos::DrawLine({}, {context.Size.x, 0, 0});
    Gizmos::DrawLine({}, {0, context.Size.y, 0});
}

// The provider is asked once for each end, so the line is level when it returns the same value
// both times.
void HorizontalLineGraphLayer::Draw(const GraphContext& context) {
    Gizmos::SetColor(_color);
    const float y1 = _value->Get().GetHeight(context);
    const float y2 = _value->Get().GetHeight(context);
    Gizmos::DrawLine({0, y1, 0}, {context.Size.x, y2, 0});
}

// Reads through all columns to reach the last one. Its span remains good after the loop because no
// further column is requested, and without columns it is empty and no colour is set.
void LegendGraphLayer::Draw(const GraphContext& context) {
    IGraphDataProvider& data = *context.Data;
    data.Begin();
    std::span<const GraphValue> last;
    for (int k = 0; k < data.Length(); ++k) last = data.Column(k);
    for (int i = 0; i < static_cast<int>(last.size()); ++i)
        Gizmos::SetColor(context.Color->Get(context, i, last[static_cast<std::size_t>(i)].GetHeight(context)));
}

// Joins each column to the one before it, which gives Length - 1 segments per series. Series are
// set apart along z by _zLength.
void LineGraphLayer::Draw(const GraphContext& context) {
    IGraphDataProvider& data = *context.Data;
    data.Begin();
    std::span<const GraphValue> previous;
    for (int k = 0; k < data.Length(); ++k) {
        std::span<const GraphValue> column = data.Column(k);
        if (k > 0)
            for (int i = 0; i < static_cast<int>(column.size()); ++i) {
                const float h = column[static_cast<std::size_t>(i)].GetHeight(context);
                const float before = previous[static_cast<std::size_t>(i)].GetHeight(context);
                const float z = static_cast<float>(i) * _zLength;
                // The segment takes its colour from the height at its newer end.
                Gizmos::SetColor(context.Color->Get(context, i, h));
                Gizmos::DrawLine({X(context, k - 1), before, z}, {X(context, k), h, z});
            }
        // Copies only the view, not the values. This works because the next column is written to
        // the other buffer.
        previous = column;
    }
}

void MaximumGraphLayer::Draw(const GraphContext& context) {
    IGraphDataProvider& data = *context.Data;
    data.Begin();
    // The search starts at 0, so a series with no positive height reports 0 at column 0.
    std::vector<float> maximum(static_cast<std::size_t>(data.Points()), 0.0f);
    std::vector<int> at(static_cast<std::size_t>(data.Points()), 0);
    for (int k = 0; k < data.Length(); ++k) {
        std::span<const GraphValue> column = data.Column(k);
        for (std::size_t i = 0; i < column.size() && i < maximum.size(); ++i) {
            const float h = column[i].GetHeight(context);
            // The strict comparison keeps the first of equal maxima: heights 2, 5, 5 report column
            // 1.
            if (h > maximum[i]) {
                maximum[i] = h;
                at[i] = k;
            }
        }
    }
    // Both lists are emptied first, so they describe just this draw and their index is the series
    // number.
    _texts.clear();
    _positions.clear();
    for (int i = 0; i < static_cast<int>(maximum.size()); ++i) {
        const auto index = static_cast<std::size_t>(i);
        Draw({X(context, at[index]), maximum[index], static_cast<float>(i) * _zLength}, i, maximum[index]);
    }
}

// Appends to both lists together, which keeps a text and its position at the same index.
void MaximumGraphLayer::Draw(Vector3 position, int, float value) {
    _positions.push_back(position);
    _texts.push_back(fmt::format("{:.2f}", value));
}

// Handles each value by itself, so no earlier column has to be kept.
void PointGraphLayer::Draw(const GraphContext& context) {
    IGraphDataProvider& data = *context.Data;
    data.Begin();
    for (int k = 0; k < data.Length(); ++k) {
        std::span<const GraphValue> column = data.Column(k);
        for (int i = 0; i < static_cast<int>(column.size()); ++i) {
            const float h = column[static_cast<std::size_t>(i)].GetHeight(context);
            Gizmos::SetColor(context.Color->Get(context, i, h));
            DrawPoint({X(context, k), h, static_cast<float>(i) * _zLength});
        }
    }
}

// Marks a point with three crossing lines, one along each axis and each twice _size long, so it
// can be seen from any direction.
void PointGraphLayer::DrawPoint(Vector3 position) const {
    Gizmos::DrawLine(position - Vector3{_size, 0, 0}, position + Vector3{_size, 0, 0});
    Gizmos::DrawLine(position - Vector3{0, 0, _size}, position + Vector3{0, 0, _size});
    Gizmos::DrawLine(position - Vector3{0, _size, 0}, position + Vector3{0, _size, 0});
}

void SurfaceHeightGraphLayer::Draw(const GraphContext& context) {
    IGraphDataProvider& data = *context.Data;
    data.Begin();
    for (int k = 0; k < data.Length(); ++k) {
        std::span<const GraphValue> column = data.Column(k);
        for (int i = 0; i < static_cast<int>(column.size()); ++i) {
            const float h = column[static_cast<std::size_t>(i)].GetHeight(context);
            Gizmos::SetColor(context.Color->Get(context, i, h));
            // The cube is centred at half its height so that it stands on y = 0: a height of 4 has
            // its centre at 2. Neighbouring columns touch when _length equals the column step,
            // such as 2 for width 10 and 5 columns.
            Gizmos::DrawCube({X(context, k), h / 2, static_cast<float>(i) * _length}, {_length, h, _length});
        }
    }
}

// Collects the heights column by column, so each graph column becomes one row of vertices.
// Converting to floats at once means no span has to outlive its buffer.
void SurfaceGraphLayer::Draw(const GraphContext& context) {
    IGraphDataProvider& data = *context.Data;
    data.Begin();
    std::vector<float> heights;
    heights.reserve(static_cast<std::size_t>(data.Points()) * static_cast<std::size_t>(data.Length()));
    for (int k = 0; k < data.Length(); ++k)
        for (const GraphValue& value : data.Column(k)) heights.push_back(value.GetHeight(context));
    // Generate counts cells, not vertices, hence the - 1: 3 series of 4 columns give 2 × 3 cells
    // and 12 vertices.
    _mesh = Generate(data.Points() - 1, data.Length() - 1, heights);
    Gizmos::DrawMesh(_mesh, {});
}

std::vector<std::int32_t> GridTriangles(int xSize, int ySize) {
    std::vector<std::int32_t> triangles;
    triangles.reserve(static_cast<std::size_t>(xSize) * static_cast<std::size_t>(ySize) * 6);
    for (int r = 0; r < ySize; ++r)
        for (int c = 0; c < xSize; ++c) {
            // The cell's first corner, given xSize + 1 vertices per row. For xSize 2, the first
            // cell yields 0, 3, 1 and 1, 3, 4: two triangles that share the edge 1-3 and wind the
            // same way.
            const int v = r * (xSize + 1) + c;
            triangles.insert(triangles.end(), {v, v + xSize + 1, v + 1, v + 1, v + xSize + 1, v + xSize + 2});
        }
    return triangles;
}

// Spaces the vertices by _zLength in both directions, so the surface's extent does not follow the
// context's width. With a single series xSize is 0, and the mesh has vertices but no triangles.
std::shared_ptr<Platform::Render::Mesh> SurfaceGraphLayer::Generate(int xSize, int ySize,
                                                                    const std::vector<float>& values) const {
    auto mesh = std::make_shared<Platform::Render::Mesh>();
    const std::size_t count = static_cast<std::size_t>(xSize + 1) * static_cast<std::size_t>(ySize + 1);
    // Checked before the loops index into the values; surplus values are ignored.
    if (values.size() < count) throw std::invalid_argument("The surface needs a height for every vertex.");
    // 16-bit indices cannot cover larger meshes: 255 × 255 cells already need 65536 vertices.
    if (count > 65535) mesh->indexFormat = Platform::Render::IndexFormat::UInt32;
    Platform::Random& random = Platform::Random::Shared();
    for (int r = 0; r <= ySize; ++r)
        for (int c = 0; c <= xSize; ++c) {
            mesh->vertices.push_back({_zLength * static_cast<float>(r),
                                      values[static_cast<std::size_t>(r * (xSize + 1) + c)],
                                      _zLength * static_cast<float>(c)});
            mesh->uv0.push_back({Fraction(c, xSize), Fraction(r, ySize)});
            mesh->tangents.push_back({1, 0, 0, -1});
            // Picked anew for each vertex, so the colours change with every generated mesh.
            mesh->colors.push_back(Platform::Color32::FromColor(random.ColorHSV()));
        }
    mesh->SetTriangles(GridTriangles(xSize, ySize));
    // Has to come after the vertices and triangles are in place, as the normals are computed from
    // them.
    mesh->RecalculateNormals();
    return mesh;
}

// ---------------------------------------------------------------- graphs

GraffenGraphBuilder::GraffenGraphBuilder(std::shared_ptr<GraphContext> context) : _context(std::move(context)) {
    // Rejecting null here lets Draw and Context dereference the pointer without a check.
    if (!_context) throw std::invalid_argument("");
}

// Layers are drawn in the order they are added, and the returned reference allows calls to be
// chained. The layer must not be null, since Draw calls it directly.
GraffenGraphBuilder& GraffenGraphBuilder::AddLayer(std::shared_ptr<IGraphLayer> layer) {
    _layers.push_back(std::move(layer));
    return *this;
}

void GraffenGraphBuilder::Draw() {
    for (const auto& layer : _layers) layer->Draw(*_context);
}

// The builder starts without layers, so nothing is drawn until AddLayer is called. All its layers
// share the one context made here.
std::shared_ptr<GraffenGraphBuilder> Graffen::Create(std::shared_ptr<IGraphDataProvider> data,
                                                     std::shared_ptr<IColorProvider> color, Platform::Vector2 size) {
    auto context = std::make_shared<GraphContext>();
    context->Size = size;
    context->Data = std::move(data);
    context->Color = std::move(color);
    return std::make_shared<GraffenGraphBuilder>(std::move(context));
}

}  // namespace Tolvar::Extensions::Graffen
