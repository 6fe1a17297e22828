#pragma once
// Small behaviours that dress objects: procedural ring, disc and arc meshes (the attack-range ring and
// the strike-cooldown arc), a curve-driven looping rotation, a world-upright rotation, an animator
// whose root motion is ignored and an effect that switches itself off after a pause.
//
// A ring or arc on an object with a MeshRenderer is drawn by it, every point in the behaviour's colour.
// Mesh layout: points lie on circles in the x-z plane; a ring keeps its outer circle at 0..sides-1
// and its inner one at sides..2*sides-1; a disc is a fan from point 0.

#include <memory>
#include <vector>

#include "platform/core/Color.hpp"
#include "platform/core/Vector2.hpp"
#include "platform/core/Vector3.hpp"
#include "platform/render/AnimatorController.hpp"
#include "platform/render/Renderer.hpp"
#include "platform/scene/Component.hpp"
#include "platform/scene/Object.hpp"
#include "platform/tween/AnimationCurve.hpp"

namespace Ecs::Game {

class CircleGeneratorBehaviour final : public Platform::Behaviour {
public:
    static constexpr float TwoPi = 6.2831855f;
    std::string TypeName() const override { return "CircleGeneratorBehaviour"; }
    void Start() override { Refresh(); }

    void Refresh();
    void Refresh(float radius, float thickness, bool filled, int sides);
    // Ignored within 0.01 of the last radius built this way.
    void RefreshRadius(float radius);

    void DrawFilled(int sides, float radius);
    void DrawHollow(int sides, float outerRadius, float innerRadius);
    static void FillCircumferencePoints(std::vector<Platform::Vector3>& points, int offset, int sides, float radius);
    static void DrawFilledTriangles(int points, std::vector<std::int32_t>& triangles);
    static void DrawHollowTriangles(int points, std::vector<std::int32_t>& triangles);
    void FillMesh();

    const std::vector<Platform::Vector3>& Vertices() const { return _vertices; }
    const std::vector<std::int32_t>& Triangles() const { return _triangles; }
    const std::shared_ptr<Platform::Render::Mesh>& GetMesh() const { return _mesh; }

    bool _filled = false;
    int _sides = 32;
    float _radius = 1.0f;
    float _thickness = 0.1f;
    Platform::Color _color = Platform::Color::White();

private:
    void Build(float radius, float thickness, bool filled, int sides);
    std::shared_ptr<Platform::Render::Mesh> _mesh;
    std::vector<Platform::Vector3> _vertices;
    std::vector<std::int32_t> _triangles;
    float _previousRadius = -1.0f;
};

class SemiCircleGeneratorBehaviour final : public Platform::Behaviour {
public:
    static constexpr float TwoPi = 6.2831855f;
    std::string TypeName() const override { return "SemiCircleGeneratorBehaviour"; }
    void Start() override { Refresh(); }

    void Refresh();
    void Refresh(float radius, float thickness, bool filled, int sides);
    void RefreshRadius(float radius);
    // Ignored within _epsilon of the current amount; otherwise rebuilds with the authored settings.
    void SetAmount(float value);

    void DrawFilled(int sides, float radius);
    void DrawHollow(int sides, float outerRadius, float innerRadius);
    void FillCircumferencePoints(int offset, int sides, float radius);
    static void DrawFilledTriangles(int points, std::vector<std::int32_t>& triangles);
    static void DrawHollowTriangles(int points, std::vector<std::int32_t>& triangles);
    void FillMesh();

    const std::vector<Platform::Vector3>& Vertices() const { return _vertices; }
    const std::vector<Platform::Vector2>& Uv() const { return _uv; }
    const std::vector<std::int32_t>& Triangles() const { return _triangles; }
    const std::shared_ptr<Platform::Render::Mesh>& GetMesh() const { return _mesh; }
    float Amount() const { return _amount; }

    bool _filled = false;
    int _sides = 32;
    float _radius = 1.0f;
    float _thickness = 0.1f;
    float _begin = 0.0f;
    float _amount = 1.0f;
    float _epsilon = 0.05f;
    Platform::Color _color = Platform::Color::White();

private:
    void Build(float radius, float thickness, bool filled, int sides);
    std::shared_ptr<Platform::Render::Mesh> _mesh;
    std::vector<Platform::Vector3> _vertices;
    std::vector<Platform::Vector2> _uv;
    std::vector<std::int32_t> _triangles;
    float _previousRadius = -1.0f;
};

class RotateBehaviour final : public Platform::Behaviour {
public:
    std::string TypeName() const override { return "RotateBehaviour"; }
    void Update() override;
    // The target's local Euler angles at a real time since start-up.
    void Apply(double realtime);

    float _duration = 1.0f;
    Platform::Tweening::AnimationCurve _curve;
    Platform::Vector3 _angle{};
    Platform::Weak<Platform::Transform> _target;
};

class StayUprightBehaviour final : public Platform::Behaviour {
public:
    std::string TypeName() const override { return "StayUprightBehaviour"; }
    void LateUpdate() override;
};

// The movement baked into animations is never applied to the object.
class ShutRootMotionBehaviour final : public Platform::Behaviour, public Platform::Render::IAnimatorMoveReceiver {
public:
    std::string TypeName() const override { return "ShutRootMotionBehaviour"; }
    void OnAnimatorMove(Platform::Render::Animator&) override {}
};

// Switches its object off `_pause` seconds of game time after each enable.
class DeactivateAfterPauseBehaviour final : public Platform::Behaviour {
public:
    std::string TypeName() const override { return "DeactivateAfterPauseBehaviour"; }
    void OnEnable() override;
    void OnDisable() override { _scheduled = false; }
    void Update() override;
    void Deactivate();

    float _pause = 1.0f;

private:
    bool _scheduled = false;
    double _at = 0.0;
};

}  // namespace Ecs::Game
