/*
 * Stores items with their rectangles in a Boost R-tree and finds those whose rectangle meets a
 * given area. Rectangles are converted to corner boxes on the way in, for removal and for
 * searching alike, so the three agree.
 */
#include "platform/spatial/RectIndex.hpp"

#include <iterator>

#include <boost/geometry.hpp>
#include <boost/geometry/index/rtree.hpp>

namespace Platform::Spatial {
namespace {

namespace bg = boost::geometry;
namespace bgi = boost::geometry::index;
using Point = bg::model::point<float, 2, bg::cs::cartesian>;
using Box = bg::model::box<Point>;
using Value = std::pair<Box, RectIndex::Item>;

Box ToBox(const Rect& r) { return {{r.xMin(), r.yMin()}, {r.xMax(), r.yMax()}}; }

}  // namespace

struct RectIndex::Tree {
    // Nodes hold up to 16 entries and are split by the R* rule.
    bgi::rtree<Value, bgi::rstar<16>> tree;
};

RectIndex::RectIndex() : _tree(std::make_unique<Tree>()) {}
RectIndex::~RectIndex() = default;
RectIndex::RectIndex(RectIndex&&) noexcept = default;
RectIndex& RectIndex::operator=(RectIndex&&) noexcept = default;

void RectIndex::Insert(const Rect& rect, Item item) { _tree->tree.insert({ToBox(rect), item}); }

// Needs the rectangle used at insertion, not the item's present one. Of equal duplicates, one is
// removed per call.
bool RectIndex::Remove(const Rect& rect, Item item) { return _tree->tree.remove(Value{ToBox(rect), item}) > 0; }

void RectIndex::Clear() { _tree->tree.clear(); }

std::size_t RectIndex::Size() const { return _tree->tree.size(); }

void RectIndex::Search(const Rect& area, std::vector<Item>& found) const {
    // Earlier contents are dropped, so the caller can reuse one vector. Rectangles that only touch
    // the area's edge count as found, and the order is unspecified.
    found.clear();
    const Box box = ToBox(area);
    for (auto it = _tree->tree.qbegin(bgi::intersects(box)); it != _tree->tree.qend(); ++it)
        found.push_back(it->second);
}

}  // namespace Platform::Spatial
