// Cloning live objects (the engine's Instantiate of an existing object).
//
// The copy is built inactive: name (the root is named "<name>(Clone)", as the engine names clones),
// layer, local pose, active flags and a copy of every component, made through the component registry
// (copy construction), children in order. Then every copied component's RemapClonedReferences moves
// references into the original tree over to the copies, and the root is activated as the original was,
// so Awake and OnEnable run on the finished copy. Runtime listeners are not copied. All-or-nothing: a
// component type registered without a copy fails with DocumentError and leaves nothing behind.
#pragma once

#include "platform/scene/ComponentRegistry.hpp"
#include "platform/scene/SceneManager.hpp"

namespace Platform {

// A copy of `original` under `parent` (nullptr: a root of the active scene), its local pose as the
// original's.
GameObject& Instantiate(const GameObject& original, Transform* parent = nullptr,
                        const ComponentRegistry& registry = ComponentRegistry::Global());

// Moves a weak reference to the copy when it pointed into the cloned tree.
template <class T>
void RemapReference(Weak<T>& reference, const Component::CloneMap& map) {
    T* target = reference.Get();
    if (target == nullptr) return;
    if (auto* copy = dynamic_cast<T*>(map(target))) reference = Weak<T>::From(copy);
}

}  // namespace Platform
