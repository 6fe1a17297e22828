// A vertical scroll view over a 10,000-row list: 50-pixel rows in a 300-pixel viewport (shared by the
// scroll list benchmark and the allocation test).
#pragma once

#include <memory>
#include <vector>

#include "platform/ui/Canvas.hpp"
#include "ui/framework/PooledScrollList.hpp"

namespace ScrollBench {

using namespace Tolvar::PooledScrollList;

class Row final : public Platform::Behaviour, public IElementDrawer<int> {
public:
    // -1 until GetElement gives the row an index.
    int item = -1;
    int GetSiblingIndex() const override { return GetTransform().GetSiblingIndex(); }
    void SetSiblingIndex(int index) override { GetTransform().SetSiblingIndex(index); }
};

class Rows final : public IPooledScrollRectMediator<int> {
public:
    Rows(Platform::Transform& content, int count) : _content(content), _count(count) {}
    std::vector<IElementDrawer<int>*>& ActiveElements() override { return _active; }
    int Count() const override { return _count; }
    // The cast relies on the drawers coming from GetElement, which hands out Row objects alone.
    // UpdateActiveElement lands here as well, so `redraws` counts both kinds of call.
    void RedrawElement(IElementDrawer<int>& drawer, int index) override {
        static_cast<Row&>(drawer).item = index;
        ++redraws;
    }
    void UpdateActiveElement(IElementDrawer<int>& drawer, int index) override { RedrawElement(drawer, index); }
    // Reuses the row returned last, or makes one under the content when none is idle. The item is
    // set directly, so fetching a row does not add to `redraws`.
    IElementDrawer<int>* GetElement(int index) override {
        Row* row = nullptr;
        if (!_idle.empty()) {
            row = _idle.back();
            _idle.pop_back();
        } else {
            auto& object = Platform::Ui::CreateUiObject("Row", &_content, _content.GetGameObject().GetManager());
            object.GetComponent<Platform::Ui::RectTransform>()->SetSizeDelta({300, 50});
            row = &object.AddComponent<Row>();
        }
        row->item = index;
        return row;
    }
    // The row's object stays active under the content; it is merely listed for reuse.
    void ReturnElement(int, IElementDrawer<int>* drawer) override { _idle.push_back(static_cast<Row*>(drawer)); }
    long redraws = 0;

private:
    std::vector<IElementDrawer<int>*> _active;
    std::vector<Row*> _idle;
    Platform::Transform& _content;
    int _count;
};

class List final : public APooledScrollRectBehaviour<int> {};

struct World {
    // Six rows fill the viewport (300 / 50), so Position cycles through 10000 - 6 = 9994 steps:
    // step 4997 gives 0.5, step 9993 the largest value, just under 1, and step 9994 gives 0 again.
    static constexpr int RowCount = 10000;

    World() {
        auto& canvas = Platform::Ui::CreateUiObject("Canvas", nullptr, scenes);
        canvas.AddComponent<Platform::Ui::Canvas>();
        auto& view = Platform::Ui::CreateUiObject("Scroll", &canvas.GetTransform(), scenes);
        view.GetComponent<Platform::Ui::RectTransform>()->SetSizeDelta({300, 300});
        scroll = &view.AddComponent<Platform::Ui::ScrollRect>();
        scroll->horizontal = false;
        auto& contentObject = Platform::Ui::CreateUiObject("Content", &view.GetTransform(), scenes);
        content = contentObject.GetComponent<Platform::Ui::RectTransform>();
        // Anchors and pivot sit on the top edge, so added height extends downwards; the zero width
        // delta over stretched anchors keeps the content as wide as the view.
        content->SetAnchorMin({0, 1});
        content->SetAnchorMax({1, 1});
        content->SetPivot({0.5f, 1});
        content->SetSizeDelta({0, 0});
        contentObject.AddComponent<Platform::Ui::VerticalLayoutGroup>();
        scroll->content = Platform::Weak<Platform::Ui::RectTransform>::From(content);
        rows = std::make_unique<Rows>(content->GetTransform(), RowCount);
    }
    // The pooled list over the rows.
    List& MakeList() {
        // Scroll rect and element size are set before Initialize, and 50 has to match the height
        // GetElement gives a row.
        List& list = scroll->GetGameObject().AddComponent<List>();
        list._scrollRect = Platform::Weak<Platform::Ui::ScrollRect>::From(scroll);
        list._elementSize = 50;
        list.Initialize(*rows);
        return list;
    }
    // Position of step `i` of a walk down the list one row at a time, back to the top at the end.
    static float Position(long i) { return static_cast<float>(i % (RowCount - 6)) / (RowCount - 6); }

    // Declared first and so destroyed last: `scroll`, `content` and the transform held by Rows
    // refer to objects in it.
    Platform::SceneManager scenes;
    Platform::Ui::ScrollRect* scroll = nullptr;
    Platform::Ui::RectTransform* content = nullptr;
    std::unique_ptr<Rows> rows;
};

}  // namespace ScrollBench
