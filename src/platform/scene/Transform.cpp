/*
 * Keeps the parent and child links of game objects and derives world poses by walking up those
 * links. Siblings picks the one list that owns an object, and the reparenting and reordering code
 * edits that list. World setters convert into the parent's space and store only local values, so
 * moving a parent moves everything below it. Both kinds of hierarchy edit end in a
 * HierarchyChanges note.
 */
#include "platform/scene/Transform.hpp"

#include <algorithm>
#include <stdexcept>

#include "platform/scene/SceneManager.hpp"

namespace Platform {

// A root has no parent transform, so its siblings are the root list of its scene.
std::vector<std::shared_ptr<GameObject>>& Transform::Siblings() const {
    if (_parent != nullptr) return _parent->_children;
    return GetGameObject()._scene->_roots;
}

// The walk starts at this transform, so a transform counts as a child of itself; SetParent needs
// that to refuse itself as parent.
bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t != nullptr; t = t->_parent)
        if (t == &ancestor) return true;
    return false;
}

Transform& Transform::GetRoot() {
    Transform* t = this;
    while (t->_parent != nullptr) t = t->_parent;
    return *t;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    // The current parent is no change: the object keeps its sibling index and does not move to the
    // end.
    if (parent == _parent) return;
    if (parent != nullptr && parent->IsChildOf(*this))
        throw std::invalid_argument("A transform cannot become a child of itself or of its descendants.");
    GameObject& self = GetGameObject();
    if (self._destroying) return;
    // Must be captured while the old parent is still linked, since world values come from the
    // chain.
    const WorldPose pose = CaptureWorldPose();
    auto& siblings = Siblings();
    auto it = std::find_if(siblings.begin(), siblings.end(), [&](const auto& p) { return p.get() == &self; });
    // Holds the object alive between leaving one owning list and entering the next; without it the
    // erase could destroy the object being moved.
    std::shared_ptr<GameObject> keep = *it;
    siblings.erase(it);
    if (parent != nullptr) {
        parent->_children.push_back(keep);
        _parent = parent;
        Scene& scene = parent->GetGameObject().GetScene();
        // A parent in another scene takes the whole subtree into that scene.
        if (&scene != self._scene) self.GetManager().SetSceneRecursive(self, scene);
    } else {
        _parent = nullptr;
        self._scene->_roots.push_back(keep);
    }
    HierarchyChanges::Note();
    if (worldPositionStays) RestoreWorldPose(pose);
    // Runs last, so activation callbacks see the new parent and the final pose.
    self.GetManager().RefreshActivation(self);
}

Transform& Transform::GetChild(int index) const {
    if (index < 0 || index >= GetChildCount())
        throw std::out_of_range("Transform child out of bounds: " + std::to_string(index));
    return _children[static_cast<size_t>(index)]->GetTransform();
}

Transform* Transform::FindChild(const std::string& name) const {
    for (const auto& child : _children)
        if (child->GetName() == name) return &child->GetTransform();
    return nullptr;
}

// Empty segments are skipped, so "A//B" and "/A/B" equal "A/B", and an empty path returns this
// transform. Each step takes the first child of that name and never goes back to try a later
// namesake.
Transform* Transform::Find(const std::string& path) const {
    const Transform* current = this;
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        if (end > start) {
            current = current->FindChild(path.substr(start, end - start));
            if (current == nullptr) return nullptr;
        }
        start = end + 1;
    }
    return const_cast<Transform*>(current);
}

int Transform::GetSiblingIndex() const {
    const auto& siblings = Siblings();
    for (size_t i = 0; i < siblings.size(); ++i)
        if (siblings[i].get() == &GetGameObject()) return static_cast<int>(i);
    return -1;
}

void Transform::SetSiblingIndex(int index) {
    auto& siblings = Siblings();
    const int count = static_cast<int>(siblings.size());
    if (index < 0 || index >= count) index = count - 1;
    const int current = GetSiblingIndex();
    if (current == index || current < 0) return;
    auto keep = siblings[static_cast<size_t>(current)];
    siblings.erase(siblings.begin() + current);
    // The index is the final place, counted after the removal: moving A to 2 in A, B, C, D leaves
    // B, C, D, then gives B, C, A, D.
    siblings.insert(siblings.begin() + index, keep);
    HierarchyChanges::Note();
}

void Transform::ResetLocalPose() {
    _localPosition = Vector3::Zero();
    _localRotation = Quaternion::Identity();
    _localScale = Vector3::One();
}

Vector3 Transform::GetPosition() const {
    return _parent != nullptr ? _parent->TransformPoint(_localPosition) : _localPosition;
}

void Transform::SetPosition(Vector3 world) {
    _localPosition = _parent != nullptr ? _parent->InverseTransformPoint(world) : world;
}

Quaternion Transform::GetRotation() const {
    return _parent != nullptr ? _parent->GetRotation() * _localRotation : _localRotation;
}

void Transform::SetRotation(Quaternion world) {
    _localRotation = _parent != nullptr ? Quaternion::Inverse(_parent->GetRotation()) * world : world;
}

void Transform::SetPositionAndRotation(Vector3 position, Quaternion rotation) {
    SetPosition(position);
    SetRotation(rotation);
}

Vector3 Transform::GetLossyScale() const {
    return _parent != nullptr ? Vector3::Scale(_parent->GetLossyScale(), _localScale) : _localScale;
}

void Transform::LookAlong(Vector3 direction, Vector3 up) {
    // Compares the squared length, so directions shorter than about 0.00001 leave the rotation
    // unchanged.
    if (direction.SqrMagnitude() < 1e-10f) return;
    SetRotation(Quaternion::LookRotation(direction, up));
}

Matrix4x4 Transform::GetLocalToWorldMatrix() const {
    const Matrix4x4 local = Matrix4x4::TRS(_localPosition, _localRotation, _localScale);
    // The local matrix applies first, then the parent's, up to the root.
    return _parent != nullptr ? _parent->GetLocalToWorldMatrix() * local : local;
}

void Transform::RestoreWorldPose(const WorldPose& pose) {
    SetPosition(pose.position);
    SetRotation(pose.rotation);
    const Vector3 parentScale = _parent != nullptr ? _parent->GetLossyScale() : Vector3::One();
    // A world scale of 6 under a parent scale of 2 gives a local 3. A zero parent scale cannot be
    // divided out, so the world value is stored as it is.
    auto divide = [](float a, float b) { return b != 0.0f ? a / b : a; };
    _localScale = {divide(pose.scale.x, parentScale.x), divide(pose.scale.y, parentScale.y),
                   divide(pose.scale.z, parentScale.z)};
}

}  // namespace Platform
