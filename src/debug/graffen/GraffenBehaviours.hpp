// The graph library's scene components: a procedural grid mesh and a demonstration graph of scrolling
// noise drawn in the gizmo pass.
#pragma once

#include <memory>

#include "debug/graffen/Graffen.hpp"
#include "platform/scene/ComponentRegistry.hpp"

namespace Tolvar::Extensions::Graffen {

// Builds an xSize × ySize grid mesh in the object's mesh filter when the object is created.
class Grid : public Platform::Behaviour {
public:
    std::string TypeName() const override { return "Grid"; }
    int xSize = 0;
    int ySize = 0;
    std::shared_ptr<Platform::Render::Mesh> mesh;
    std::vector<Platform::Vector3> vertices;
    void Awake() override;
};

class TestGraffenBehaviour : public Platform::Behaviour {
public:
    std::string TypeName() const override { return "TestGraffenBehaviour"; }
    std::shared_ptr<GraffenGraphBuilder> _graph;
    int _points = 4;
    int _length = 32;
    Platform::Vector2 _size{16, 9};
    EValue _type = EValue::Exact;
    float _speed = 0;
    float _zLength = 0.1f;
    Platform::Tweening::AnimationCurve _curve;
    std::shared_ptr<SerializedGraphValueProvider> _a = std::make_shared<SerializedGraphValueProvider>();
    std::shared_ptr<SerializedGraphValueProvider> _b = std::make_shared<SerializedGraphValueProvider>();
    bool _restart = false;
    bool _addLineLayer = false;
    bool _addPointLayer = false;
    bool _addWireMeshLayer = false;
    bool _addSurfaceLayer = false;

    void Build();
    void Awake() override { Build(); }
    void OnDrawGizmos() override;
};

// "Grid" (fields "xSize", "ySize") and "TestGraffenBehaviour" (fields "points", "length", "size",
// "type" "Exact" or "Percentage", "speed", "zLength", "curve" as [time, value] keys, "a" and "b" as
// {"type", "value"}, and the five switches "restart", "addLineLayer", "addPointLayer",
// "addWireMeshLayer", "addSurfaceLayer").
void RegisterGraffenComponents(Platform::ComponentRegistry& registry);

}  // namespace Tolvar::Extensions::Graffen
