// Debug graphs: a context (size, data, colours) and an ordered list of layers, each drawing the data
// with the gizmo pass. Data providers hand out columns in two reused buffers: a layer may hold the
// previous column while it reads the next, never older ones.
#pragma once

#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "debug/graffen/Noise.hpp"
#include "platform/core/Color.hpp"
#include "platform/core/Vector2.hpp"
#include "platform/core/Vector3.hpp"
#include "platform/render/Renderer.hpp"
#include "platform/tween/AnimationCurve.hpp"
#include "platform/tween/Gradient.hpp"

namespace Tolvar::Extensions::Graffen {

enum class EValue : std::int32_t { Exact = 0, Percentage = 1 };

struct GraphContext;

struct GraphValue {
    EValue Type = EValue::Exact;
    float Value = 0;
    float GetWidth(const GraphContext& context) const;
    float GetHeight(const GraphContext& context) const;
};

class IGraphDataProvider {
public:
    virtual ~IGraphDataProvider() = default;
    virtual int Points() const = 0;
    virtual int Length() const = 0;
    // Starts an enumeration of the Length columns (each provider's own step runs here).
    virtual void Begin() = 0;
    // Column i of the running enumeration: Points values, one per series.
    virtual std::span<const GraphValue> Column(int i) = 0;
};

class IColorProvider {
public:
    virtual ~IColorProvider() = default;
    virtual Platform::Color Get(const GraphContext& context, int i, float amount) = 0;
};

class IGraphValueProvider {
public:
    virtual ~IGraphValueProvider() = default;
    virtual GraphValue Get() = 0;
};

struct GraphContext {
    Platform::Vector2 Size;
    std::shared_ptr<IGraphDataProvider> Data;
    std::shared_ptr<IColorProvider> Color;
};

class IGraphLayer {
public:
    virtual ~IGraphLayer() = default;
    virtual void Draw(const GraphContext& context) = 0;
};

// ---------------------------------------------------------------- colours

class ExactColorProvider final : public IColorProvider {
public:
    explicit ExactColorProvider(Platform::Color color) : _color(color) {}
    Platform::Color Get(const GraphContext&, int, float) override { return _color; }

private:
    Platform::Color _color;
};

class GradientColorProvider final : public IColorProvider {
public:
    explicit GradientColorProvider(Platform::Tweening::Gradient gradient) : _gradient(std::move(gradient)) {}
    Platform::Color Get(const GraphContext&, int, float amount) override { return _gradient.Evaluate(amount); }

private:
    Platform::Tweening::Gradient _gradient;
};

// A random hue per series, kept until Clear; brightness follows the amount, at least `minimum`.
class RandomColorProvider final : public IColorProvider {
public:
    explicit RandomColorProvider(float minimum) : _minimum(minimum) {}
    Platform::Color Get(const GraphContext& context, int i, float amount) override;
    void Clear() { _colors.clear(); }

private:
    std::map<int, float> _colors;
    float _minimum;
};

// ---------------------------------------------------------------- data

// A ring of Length values per series; Add overwrites a series' oldest value.
class FixedSizeArrayGraphDataProvider final : public IGraphDataProvider {
public:
    explicit FixedSizeArrayGraphDataProvider(EValue type);
    int Points() const override { return _points; }
    int Length() const override { return _length; }
    void SetPoints(int points) { _points = points < 1 ? 1 : points; }
    void SetLength(int length) { _length = length < 2 ? 2 : length; }
    EValue Type() const { return _type; }
    Platform::Vector2 Range;

    void Clear();
    void Add(float value) { Add(0, value); }
    // Fails with "Point index [p] exceeds array size of [Points]!" outside [0, Points).
    void Add(int point, float value);
    std::vector<GraphValue>& GetBuffer(int index) { return (index & 1) == 0 ? _bufferA : _bufferB; }
    void CheckBuffers();
    void Begin() override { CheckBuffers(); }
    std::span<const GraphValue> Column(int i) override;

private:
    int _points = 0;
    int _length = 0;
    EValue _type;
    std::vector<GraphValue> _bufferA, _bufferB;
    std::vector<int> _lastAddIndex;
    std::vector<float> _values;
};

// A Length × Points grid of heights: cell (x, y) is column x of series y.
class HeightmapDataProvider final : public IGraphDataProvider {
public:
    explicit HeightmapDataProvider(EValue type);
    int Points() const override { return _points; }
    int Length() const override { return _length; }
    void SetPoints(int points) { _points = points < 1 ? 1 : points; }
    void SetLength(int length) { _length = length < 2 ? 2 : length; }
    EValue Type() const { return _type; }

    void Clear();
    // Fails with std::out_of_range outside the grid.
    void Set(int x, int y, float value);
    std::vector<GraphValue>& GetBuffer(int index) { return (index & 1) == 0 ? _bufferA : _bufferB; }
    void CheckBuffers();
    void Begin() override { CheckBuffers(); }
    std::span<const GraphValue> Column(int i) override;

private:
    int _points = 0;
    int _length = 0;
    EValue _type;
    std::vector<GraphValue> _bufferA, _bufferB;
    std::vector<float> _values;
};

// Scrolling simplex noise shaped by a curve; every enumeration moves the noise on.
class RandomGraphDataProvider final : public IGraphDataProvider {
public:
    int Points() const override { return _points; }
    int Length() const override { return _length; }
    void SetPoints(int points) { _points = points < 2 ? 2 : points; }
    void SetLength(int length) { _length = length < 2 ? 2 : length; }
    EValue Type = EValue::Exact;
    Platform::Vector2 Range;
    float Speed = 0;
    Platform::Tweening::AnimationCurve Curve;

    void GenerateNoise();
    std::vector<GraphValue>& GetBuffer(int index) { return (index & 1) == 0 ? _bufferA : _bufferB; }
    void CheckBuffers();
    void Begin() override;
    std::span<const GraphValue> Column(int i) override;
    float Offset() const { return _offset; }

private:
    int _points = 0;
    int _length = 0;
    std::vector<GraphValue> _bufferA, _bufferB;
    NoiseField _noise;
    float _offset = 0;
};

class SerializedGraphValueProvider final : public IGraphValueProvider {
public:
    SerializedGraphValueProvider() = default;
    SerializedGraphValueProvider(EValue type, float value) : _type(type), _value(value) {}
    GraphValue Get() override { return {_type, _value}; }

private:
    EValue _type = EValue::Exact;
    float _value = 0;
};

// ---------------------------------------------------------------- layers

class AxisGraphLayer final : public IGraphLayer {
public:
    explicit AxisGraphLayer(Platform::Color color) : _color(color) {}
    void Draw(const GraphContext& context) override;

private:
    Platform::Color _color;
};

class HorizontalLineGraphLayer final : public IGraphLayer {
public:
    HorizontalLineGraphLayer(std::shared_ptr<IGraphValueProvider> value, Platform::Color color)
        : _value(std::move(value)), _color(color) {}
    void Draw(const GraphContext& context) override;

private:
    std::shared_ptr<IGraphValueProvider> _value;
    Platform::Color _color;
};

// Sets each series' colour from its last height; shows nothing yet.
class LegendGraphLayer final : public IGraphLayer {
public:
    LegendGraphLayer(std::vector<std::string> legend, float zLength) : _legend(std::move(legend)), _zLength(zLength) {}
    void Draw(const GraphContext& context) override;

private:
    std::vector<std::string> _legend;
    float _zLength;
};

class LineGraphLayer final : public IGraphLayer {
public:
    explicit LineGraphLayer(float zLength) : _zLength(zLength) {}
    void Draw(const GraphContext& context) override;

private:
    float _zLength;
};

// Finds each series' maximum and formats it; shows nothing yet.
class MaximumGraphLayer final : public IGraphLayer {
public:
    explicit MaximumGraphLayer(float zLength) : _zLength(zLength) {}
    void Draw(const GraphContext& context) override;
    void Draw(Platform::Vector3 position, int i, float value);
    // The texts of the last draw, one per series ("{0:F2}").
    const std::vector<std::string>& Texts() const { return _texts; }
    const std::vector<Platform::Vector3>& Positions() const { return _positions; }

private:
    float _zLength;
    std::vector<std::string> _texts;
    std::vector<Platform::Vector3> _positions;
};

class PointGraphLayer final : public IGraphLayer {
public:
    PointGraphLayer(float size, float zLength) : _size(size), _zLength(zLength) {}
    void Draw(const GraphContext& context) override;
    void DrawPoint(Platform::Vector3 position) const;

private:
    float _size;
    float _zLength;
};

class SurfaceGraphLayer final : public IGraphLayer {
public:
    explicit SurfaceGraphLayer(float zLength) : _zLength(zLength) {}
    void Draw(const GraphContext& context) override;
    std::shared_ptr<Platform::Render::Mesh> Generate(int xSize, int ySize, const std::vector<float>& values) const;
    // The mesh of the last draw (a new one every draw).
    const std::shared_ptr<Platform::Render::Mesh>& LastMesh() const { return _mesh; }

private:
    float _zLength;
    std::shared_ptr<Platform::Render::Mesh> _mesh;
};

class SurfaceHeightGraphLayer final : public IGraphLayer {
public:
    explicit SurfaceHeightGraphLayer(float length) : _length(length) {}
    void Draw(const GraphContext& context) override;

private:
    float _length;
};

// ---------------------------------------------------------------- graphs

class GraffenGraphBuilder {
public:
    // Fails (with no message) without a context.
    explicit GraffenGraphBuilder(std::shared_ptr<GraphContext> context);
    GraffenGraphBuilder& AddLayer(std::shared_ptr<IGraphLayer> layer);
    void Draw();
    const GraphContext& Context() const { return *_context; }
    const std::vector<std::shared_ptr<IGraphLayer>>& Layers() const { return _layers; }

private:
    std::vector<std::shared_ptr<IGraphLayer>> _layers;
    std::shared_ptr<GraphContext> _context;
};

struct Graffen {
    static std::shared_ptr<GraffenGraphBuilder> Create(std::shared_ptr<IGraphDataProvider> data,
                                                       std::shared_ptr<IColorProvider> color, Platform::Vector2 size);
};

// The same index pattern for every grid mesh: two triangles per cell.
std::vector<std::int32_t> GridTriangles(int xSize, int ySize);

}  // namespace Tolvar::Extensions::Graffen
