#pragma once
// What the game windows' pooled lists share: the row view's place among its siblings, the list
// behaviour with its authored row template and parents, the factory that copies the template, and the
// parking of spare rows (last in first out, or first in first out) for the list's mediator.
//
// Rows are made once and reused: a warm list takes and parks rows without allocating (the parking
// grows only while the list makes new rows). Main thread only.

#include <cstddef>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/scene/Clone.hpp"
#include "platform/scene/GameObject.hpp"
#include "ui/framework/PooledScrollList.hpp"
#include "ui/framework/widgets/QuendleWorld.hpp"

namespace Ui::Rows {

// A row view of a list of T.
template <class T>
class RowDrawerBehaviour : public Platform::Behaviour, public Tolvar::PooledScrollList::IElementDrawer<T> {
public:
    int GetSiblingIndex() const override { return GetTransform().GetSiblingIndex(); }
    void SetSiblingIndex(int index) override { GetTransform().SetSiblingIndex(index); }
    // Under `parent` with its local layout kept, at `siblingIndex`.
    void SetParent(Platform::Transform& parent, int siblingIndex) {
        GetTransform().SetParent(&parent, false);
        SetSiblingIndex(siblingIndex);
    }
    void Deactivate() { GetGameObject().SetActive(false); }
};

// The authored parts of a list: the row template, the parent of rows in use and the parking parent.
struct RowListParts {
    Platform::Weak<Platform::GameObject> Prefab;
    Platform::Weak<Platform::Transform> Container;
    Platform::Weak<Platform::Transform> NullContainer;

    void Remap(const Platform::Component::CloneMap& map) {
        Platform::RemapReference(Prefab, map);
        Platform::RemapReference(Container, map);
        Platform::RemapReference(NullContainer, map);
    }
};

// A centred list of T with its authored parts.
template <class T>
class RowListBehaviour : public Tolvar::PooledScrollList::ACentredPooledScrollRectBehaviour<T> {
public:
    RowListParts Parts;
    void RemapClonedReferences(const Platform::Component::CloneMap& map) override {
        Platform::RemapReference(this->_scrollRect, map);
        Parts.Remap(map);
    }
};

// A grid of T with its authored parts.
template <class T>
class RowGridBehaviour : public Tolvar::PooledScrollList::APooledScrollRectGridBehaviour<T> {
public:
    RowListParts Parts;
    void RemapClonedReferences(const Platform::Component::CloneMap& map) override {
        Platform::RemapReference(this->_scrollRect, map);
        Platform::RemapReference(this->_grid, map);
        Parts.Remap(map);
    }
};

// Copies the row template under the list's container.
template <class Drawer>
class RowFactory {
public:
    RowFactory(Platform::Transform& parent, Platform::Transform& nullParent, Platform::GameObject& prefab)
        : Parent(Platform::Weak<Platform::Transform>::From(&parent)),
          NullParent(Platform::Weak<Platform::Transform>::From(&nullParent)),
          _prefab(Platform::Weak<Platform::GameObject>::From(&prefab)) {}
    // From the list behaviour `List` on the widget; std::logic_error when the widget has none or its
    // parts are not authored.
    template <class List>
    static RowFactory FromWidget(Ecs::Entity widget) {
        auto* list = Ecs::Quendle::QuendleResources::GetBehaviour<List>(widget);
        if (list == nullptr) throw std::logic_error("The list widget has no list behaviour of its window.");
        return FromList(*list);
    }
    template <class List>
    static RowFactory FromList(List& list) {
        auto* container = list.Parts.Container.Get();
        auto* parking = list.Parts.NullContainer.Get();
        auto* prefab = list.Parts.Prefab.Get();
        if (container == nullptr || parking == nullptr || prefab == nullptr)
            throw std::logic_error("The list '" + list.GetGameObject().GetName() +
                                   "' lacks its row template, container or parking parent.");
        return RowFactory(*container, *parking, *prefab);
    }

    // A new row under Parent; std::logic_error when the template has no Drawer.
    Drawer& Create() {
        Platform::GameObject& made = Platform::Instantiate(_prefab.Require(), &Parent.Require());
        auto* drawer = made.GetComponent<Drawer>();
        if (drawer == nullptr) {
            made.Destroy();
            throw std::logic_error("The row template '" + _prefab.Require().GetName() + "' has no row drawer.");
        }
        return *drawer;
    }

    Platform::Weak<Platform::Transform> Parent;
    Platform::Weak<Platform::Transform> NullParent;

private:
    Platform::Weak<Platform::GameObject> _prefab;
};

// Spare rows, handed out last parked first or, with `FirstInFirstOut`, oldest parked first.
template <class Drawer, bool FirstInFirstOut>
class RowParking {
public:
    bool Empty() const { return _count == 0; }
    int Count() const { return _count; }
    void Park(Drawer* drawer) {
        if (_count == static_cast<int>(_ring.size())) Grow();
        _ring[static_cast<std::size_t>((_head + _count) % static_cast<int>(_ring.size()))] = drawer;
        ++_count;
    }
    Drawer* Take() {
        if (_count == 0) return nullptr;
        const int size = static_cast<int>(_ring.size());
        Drawer* drawer = nullptr;
        if constexpr (FirstInFirstOut) {
            drawer = _ring[static_cast<std::size_t>(_head)];
            _head = (_head + 1) % size;
        } else {
            drawer = _ring[static_cast<std::size_t>((_head + _count - 1) % size)];
        }
        --_count;
        return drawer;
    }

private:
    void Grow() {
        std::vector<Drawer*> ring(_ring.empty() ? 8 : _ring.size() * 2, nullptr);
        for (int i = 0; i < _count; ++i)
            ring[static_cast<std::size_t>(i)] =
                _ring[static_cast<std::size_t>((_head + i) % static_cast<int>(_ring.size()))];
        _ring = std::move(ring);
        _head = 0;
    }
    std::vector<Drawer*> _ring;
    int _head = 0;
    int _count = 0;
};

}  // namespace Ui::Rows
