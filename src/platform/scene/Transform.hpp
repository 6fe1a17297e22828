// The transform of a game object: its place in the hierarchy (parent, ordered children) and its pose.
//
// Children are owned by their parent's transform, root objects by their scene. Reparenting moves that
// ownership and raises activation callbacks when the object's active-in-hierarchy state changes.
// World values are computed from the parent chain on each call (cost: depth of the object), never cached.
// Sibling indices follow the engine rules the game relies on: an index past the end, or a negative one,
// means "last". `Find` takes a slash-separated path of direct-child names ("A/B/C").
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Matrix4x4.hpp"
#include "platform/core/Quaternion.hpp"
#include "platform/core/Vector3.hpp"
#include "platform/scene/Component.hpp"

namespace Platform {

class Transform : public Component {
public:
    std::string TypeName() const override { return "Transform"; }

    Transform* GetParent() const { return _parent; }
    // Moves the object under `parent` (nullptr: a root of the parent's former scene), as the last child.
    // Fails with std::invalid_argument when `parent` is this transform or one of its descendants.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    Transform& GetRoot();
    bool IsChildOf(const Transform& ancestor) const;

    int GetChildCount() const { return static_cast<int>(_children.size()); }
    // Fails with std::out_of_range outside [0, count).
    Transform& GetChild(int index) const;
    // The first direct child with that name, or nullptr.
    Transform* FindChild(const std::string& name) const;
    // Descendant by a slash-separated path of child names, or nullptr.
    Transform* Find(const std::string& path) const;

    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling() { SetSiblingIndex(-1); }

    // Pose ---------------------------------------------------------------------------------------------
    Vector3 GetLocalPosition() const { return _localPosition; }
    void SetLocalPosition(Vector3 p) { _localPosition = p; }
    Quaternion GetLocalRotation() const { return _localRotation; }
    void SetLocalRotation(Quaternion q) { _localRotation = q; }
    Vector3 GetLocalScale() const { return _localScale; }
    void SetLocalScale(Vector3 s) { _localScale = s; }
    // Degrees, read back in 0..360.
    Vector3 GetLocalEulerAngles() const { return _localRotation.EulerAngles(); }
    void SetLocalEulerAngles(Vector3 degrees) { _localRotation = Quaternion::Euler(degrees); }
    // Local position zero, rotation identity, scale one.
    void ResetLocalPose();

    Vector3 GetPosition() const;
    void SetPosition(Vector3 world);
    Quaternion GetRotation() const;
    void SetRotation(Quaternion world);
    Vector3 GetEulerAngles() const { return GetRotation().EulerAngles(); }
    void SetEulerAngles(Vector3 degrees) { SetRotation(Quaternion::Euler(degrees)); }
    void SetPositionAndRotation(Vector3 position, Quaternion rotation);
    // The product of the scales up the chain (exact without rotated, non-uniform parents).
    Vector3 GetLossyScale() const;

    Vector3 Forward() const { return GetRotation() * Vector3::Forward(); }
    Vector3 Right() const { return GetRotation() * Vector3::Right(); }
    Vector3 Up() const { return GetRotation() * Vector3::Up(); }
    // Turns the object to look along `direction` with `up` as its up (a zero direction leaves it).
    void LookAlong(Vector3 direction, Vector3 up = Vector3::Up());
    void LookAt(Vector3 worldPoint, Vector3 up = Vector3::Up()) { LookAlong(worldPoint - GetPosition(), up); }

    Matrix4x4 GetLocalToWorldMatrix() const;
    Matrix4x4 GetWorldToLocalMatrix() const { return GetLocalToWorldMatrix().Inverse(); }
    Vector3 TransformPoint(Vector3 local) const { return GetLocalToWorldMatrix().MultiplyPoint3x4(local); }
    Vector3 InverseTransformPoint(Vector3 world) const { return GetWorldToLocalMatrix().MultiplyPoint3x4(world); }
    // Rotation only, no scale.
    Vector3 TransformDirection(Vector3 local) const { return GetRotation() * local; }
    Vector3 InverseTransformDirection(Vector3 world) const { return Quaternion::Inverse(GetRotation()) * world; }
    // Rotation and scale.
    Vector3 TransformVector(Vector3 local) const { return GetLocalToWorldMatrix().MultiplyVector(local); }

private:
    struct WorldPose {
        Vector3 position;
        Quaternion rotation;
        Vector3 scale;
    };
    WorldPose CaptureWorldPose() const { return {GetPosition(), GetRotation(), GetLossyScale()}; }
    void RestoreWorldPose(const WorldPose& pose);

    friend class GameObject;
    friend class SceneManager;
    friend class Scene;
    std::vector<std::shared_ptr<GameObject>>& Siblings() const;

    Vector3 _localPosition;
    Quaternion _localRotation = Quaternion::Identity();
    Vector3 _localScale = Vector3::One();
    Transform* _parent = nullptr;
    std::vector<std::shared_ptr<GameObject>> _children;
};

}  // namespace Platform
