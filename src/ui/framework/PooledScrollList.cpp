/*
 * Makes and recycles the blank layout elements that stand in for items scrolled past, and logs the
 * set-up errors of the list templates. AdjustElementsCount drives the pool: it takes missing
 * spacers from GetNext, which prefers an idle one to a new one, and hands surplus ones to Return,
 * which parks them under the pool's root. Both lists hold weak references, so a spacer destroyed
 * elsewhere is skipped.
 */
#include "ui/framework/PooledScrollList.hpp"

#include "platform/core/Log.hpp"

namespace Tolvar::PooledScrollList {

namespace Detail {

Platform::Ui::LayoutElement& CreateSpacer(float size, bool vertical, Platform::Transform& parent) {
    Platform::GameObject& object =
        Platform::Ui::CreateUiObject("SpaceElement", &parent, parent.GetGameObject().GetManager());
    object.GetTransform().SetParent(&parent, false);
    auto& element = object.AddComponent<Platform::Ui::LayoutElement>();
    if (vertical)
        element.minHeight = size;
    else
        element.minWidth = size;
    return element;
}

void LogMissingLayoutGroup() {
    Platform::Log::Error(
        "Failed to get HorizontalOrVerticalLayoutGroup assigned to ScrollRect's content. PooledScrollRectController "
        "won't work as expected.");
}

void LogMissingGrid() {
    Platform::Log::Error(
        "Failed to get GridLayoutGroup assigned to ScrollRect's content. PooledScrollRectGridController won't work as "
        "expected.");
}

void LogBadElementSize(float size) {
    Platform::Log::Error("A pooled scroll list needs a positive element size, not " + std::to_string(size) +
                         "; it draws nothing.");
}

}  // namespace Detail

EmptySpaceElementPool::EmptySpaceElementPool(Platform::Transform& root, int capacity)
    : _root(Platform::Weak<Platform::Transform>::From(&root)) {
    // At least one slot: the ring index is taken modulo this size and growth doubles it, and
    // neither works from zero.
    _itemsQueue.resize(static_cast<std::size_t>(std::max(capacity, 1)));
    _activeSpaceElements.reserve(static_cast<std::size_t>(std::max(capacity, 1)));
}

void EmptySpaceElementPool::AdjustElementsCount(int required, float size, const Platform::Ui::ScrollRect& scroll,
                                                Platform::Transform& parent) {
    // A negative count would keep the second loop running past empty and pop from an empty vector.
    required = std::max(required, 0);
    while (ActiveCount() < required) {
        Platform::Ui::LayoutElement& element = GetNext(scroll.vertical, size, parent);
        element.GetTransform().SetSiblingIndex(0);
        _activeSpaceElements.push_back(Platform::Weak<Platform::Ui::LayoutElement>::From(&element));
    }
    while (ActiveCount() > required) {
        if (auto* element = _activeSpaceElements.back().Get()) Return(*element);
        _activeSpaceElements.pop_back();
    }
}

Platform::Ui::LayoutElement& EmptySpaceElementPool::GetNext(bool vertical, float size, Platform::Transform& parent) {
    // Entries whose element is gone are dropped on the way, so one call can use up several before
    // it finds a live one or makes a new one.
    while (_idleCount > 0) {
        Platform::Weak<Platform::Ui::LayoutElement> next = _itemsQueue[static_cast<std::size_t>(_idleHead)];
        _itemsQueue[static_cast<std::size_t>(_idleHead)] = {};
        _idleHead = (_idleHead + 1) % static_cast<int>(_itemsQueue.size());
        --_idleCount;
        if (Platform::Ui::LayoutElement* element = next.Get()) {
            element->GetTransform().SetParent(&parent, false);
            element->GetGameObject().SetActive(true);
            return *element;
        }
    }
    return Detail::CreateSpacer(size, vertical, parent);
}

void EmptySpaceElementPool::Return(Platform::Ui::LayoutElement& element) {
    element.GetGameObject().SetActive(false);
    Platform::Transform& t = element.GetTransform();
    t.SetLocalPosition(Platform::Vector3::Zero());
    t.SetLocalRotation(Platform::Quaternion::Identity());
    t.SetParent(_root.Get(), false);
    // A full ring is unrolled oldest first into one twice as large: with 4 slots and head 3, slots
    // 3, 0, 1, 2 become 0 to 3.
    if (_idleCount == static_cast<int>(_itemsQueue.size())) {
        std::vector<Platform::Weak<Platform::Ui::LayoutElement>> bigger(_itemsQueue.size() * 2);
        for (int i = 0; i < _idleCount; ++i)
            bigger[static_cast<std::size_t>(i)] =
                _itemsQueue[static_cast<std::size_t>((_idleHead + i) % static_cast<int>(_itemsQueue.size()))];
        _itemsQueue = std::move(bigger);
        _idleHead = 0;
    }
    // The first free slot: with 10 slots, head 8 and 3 idle, slots 8, 9 and 0 are taken, so this
    // is 1.
    _itemsQueue[static_cast<std::size_t>((_idleHead + _idleCount) % static_cast<int>(_itemsQueue.size()))] =
        Platform::Weak<Platform::Ui::LayoutElement>::From(&element);
    ++_idleCount;
}

// Skips Return, so these spacers stay active under their parent and the next adjustment counts
// from zero.
void EmptySpaceElementPool::Dispose() { _activeSpaceElements.clear(); }

}  // namespace Tolvar::PooledScrollList
