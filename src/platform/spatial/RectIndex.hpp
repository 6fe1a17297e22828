// A 2D index of items by rectangle (an R-tree): insert, remove, and find the items whose rectangles
// intersect a query rectangle. Rectangles are closed: touching edges intersect. Queries write into a
// caller's list (cleared first), so a warm list allocates nothing. Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Rect.hpp"

namespace Platform::Spatial {

class RectIndex {
public:
    using Item = std::int64_t;

    RectIndex();
    ~RectIndex();
    RectIndex(RectIndex&&) noexcept;
    RectIndex& operator=(RectIndex&&) noexcept;

    void Insert(const Rect& rect, Item item);
    // Removes one entry with exactly this rectangle and item; false when there is none.
    bool Remove(const Rect& rect, Item item);
    void Clear();
    std::size_t Size() const;

    void Search(const Rect& area, std::vector<Item>& found) const;

private:
    struct Tree;
    std::unique_ptr<Tree> _tree;
};

}  // namespace Platform::Spatial
