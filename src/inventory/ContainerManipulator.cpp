/*
 * Walks a container in list order: the finders stop at the first match, and Compact closes gaps by
 * swapping each stack into the earliest empty cell.
 */
#include "inventory/ContainerManipulator.hpp"

#include <algorithm>

namespace Tolvar::Hoardwell {

std::int32_t ContainerManipulator::Compact(Container container) {
    std::int32_t moves = 0;
    // Broken and blocked cells are compacted like the others.
    for (const auto& cell : container) {
        if (cell->IsEmpty()) {
            _queue.push_back(cell.get());
            continue;
        }
        if (_queue.empty()) {
            continue;
        }
        ICell* target = _queue.front();
        _queue.pop_front();
        cell->Swap(*target);
        // The cell just emptied lies after those already queued, so the queue stays in list order:
        // empty, A, empty, B becomes A, B, empty, empty in 2 moves.
        _queue.push_back(cell.get());
        ++moves;
    }
    // Leftover pointers would make the next call move stacks into this container's cells.
    _queue.clear();
    return moves;
}

ICell* ContainerManipulator::FindEmpty(Container container) const {
    for (const auto& cell : container) {
        if (cell->IsEmpty() && !cell->IsBroken()) {
            return cell.get();
        }
    }
    return nullptr;
}

ICell* ContainerManipulator::FindItem(Container container, const ItemId& id) const {
    for (const auto& cell : container) {
        if (cell->Contains(id)) {
            return cell.get();
        }
    }
    return nullptr;
}

bool ContainerManipulator::IsEmpty(Container container) const {
    return std::all_of(container.begin(), container.end(), [](const auto& cell) { return cell->IsEmpty(); });
}

}  // namespace Tolvar::Hoardwell
