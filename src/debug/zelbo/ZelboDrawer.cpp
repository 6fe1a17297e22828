/*
 * Writes the overlay's numbers into the labels of a UI document and shows each counter as a row of
 * scaled bars. Create looks up the labels and instantiates the rows, so it must run before the
 * updates, which write through the weak references it stored. One text builder serves all the
 * labels and has to be empty before each number. Rows are matched to values by name on each
 * refresh.
 */
#include "debug/zelbo/ZelboDrawer.hpp"

#include <algorithm>

#include "foundation/extensions/StringExtensions.hpp"
#include "platform/scene/Clone.hpp"

namespace Tolvar::Cheats::Zelbo {

using Platform::GameObject;
using Platform::Weak;
using Platform::Ui::Label;
using Platform::Ui::UiDocument;

namespace {
Weak<Label> FindLabel(GameObject& root, std::string_view name) {
    return Weak<Label>::From(UiDocument::Q<Label>(root, name));
}
}  // namespace

// Name and unit are written once here; only the value label and the bars are kept for later draws.
// A part missing from the template is skipped.
VisualElementsZelboDrawer::ValueDrawer::ValueDrawer(const std::string& name, const std::string& unit,
                                                    GameObject& view) {
    if (Label* label = UiDocument::Q<Label>(view, "Name")) label->SetText(name);
    if (Label* label = UiDocument::Q<Label>(view, "Unit")) label->SetText(unit);
    _valueLabel = Weak<Label>::From(UiDocument::Q<Label>(view, "Value"));
    if (GameObject* graph = UiDocument::Q(view, "Graph")) {
        Platform::Transform& bars = graph->GetTransform();
        for (int i = 0; i < bars.GetChildCount(); ++i) {
            Platform::Transform& bar = bars.GetChild(i);
            bar.SetLocalScale({1, 0, 1});
            _graphs.push_back(Weak<Platform::Transform>::From(&bar));
        }
    }
    _values.assign(_graphs.size(), 0.0f);
}

void VisualElementsZelboDrawer::ValueDrawer::Draw(const AZelboValue& zelboValue, float value, std::string_view text) {
    if (Label* label = _valueLabel.Get()) label->SetText(text);
    // The index moves first, so it names the newest slot when RefreshGraph runs; with 4 bars the
    // first draw fills slot 1.
    ++_index;
    // A row template without bars keeps only its number.
    if (!_values.empty()) _values[static_cast<std::size_t>(_index) % _values.size()] = value;
    RefreshGraph();
    // AZelboValue does not derive from the colour interface, so a cross-cast finds the values that
    // also implement it.
    if (const auto* colored = dynamic_cast<const IZelboColoredValue*>(&zelboValue))
        if (Label* label = _valueLabel.Get()) label->SetColor(colored->GetColor(value));
}

void VisualElementsZelboDrawer::ValueDrawer::RefreshGraph() {
    const int count = static_cast<int>(_values.size());
    if (count == 0) return;
    float max = -1;
    for (float v : _values) max = std::max(max, v);
    // Heights are relative to the largest value held: 25 and 100 give 0.25 and 1. Below 0.01 the
    // raw values are used, which avoids dividing by zero when all are 0.
    const float divisor = max < 0.01f ? 1.0f : max;
    // Bar j shows the value drawn count - 1 - j draws ago: the newest slot is _index mod count.
    for (int j = 0; j < count; ++j) {
        // A C++ remainder keeps the sign of the dividend, hence the added count: with count 4,
        // _index 1 and j 0, -2 % 4 is -2, and adding 4 gives slot 2.
        const int slot = ((_index - (count - 1 - j)) % count + count) % count;
        if (Platform::Transform* bar = _graphs[static_cast<std::size_t>(j)].Get())
            bar->SetLocalScale({1, _values[static_cast<std::size_t>(slot)] / divisor, 1});
    }
}

void VisualElementsZelboDrawer::Create(const ZelboValues& values) {
    GameObject& root = _uiDocument.Require().GetRootVisualElement();
    _fpsCurrent = FindLabel(root, "FpsCurrentLabel");
    _fpsAverage = FindLabel(root, "FpsAverageLabel");
    _fpsMilliseconds = FindLabel(root, "FpsMsLabel");
    _memoryAllocated = FindLabel(root, "MemoryAllocatedLabel");
    _memoryReserved = FindLabel(root, "MemoryReservedLabel");
    _memoryMono = FindLabel(root, "MemoryMonoLabel");
    GameObject* container = UiDocument::Q(root, "ResourceMeterContainer");
    if (values.empty()) {
        if (container) container->SetActive(false);
        return;
    }
    if (container == nullptr) return;
    for (const auto& value : values) {
        GameObject& row = Platform::Instantiate(_entryPrefab.Require(), &container->GetTransform());
        row.SetActive(true);
        // UpdateValues looks rows up by this name, so names need to be distinct: a repeat replaces
        // the earlier drawer, though both row objects remain.
        _drawers[value->Name()] = std::make_unique<ValueDrawer>(value->Name(), value->Unit(), row);
    }
}

// Has to leave the builder empty with or without a label, because callers append the next number
// without clearing first.
void VisualElementsZelboDrawer::Write(const Weak<Label>& label) {
    if (Label* target = label.Get())
        Extensions::StringExtensions::SetAndClear(*target, _builder);
    else
        _builder.Clear();
}

void VisualElementsZelboDrawer::UpdateFps(int current, int average, float milliseconds) {
    _builder.Clear().Append(current);
    if (Label* label = _fpsCurrent.Get()) label->SetColor(GetFpsColor(current));
    Write(_fpsCurrent);
    _builder.Append(average);
    if (Label* label = _fpsAverage.Get()) label->SetColor(GetFpsColor(average));
    Write(_fpsAverage);
    _builder.Append(milliseconds, 1);
    if (Label* label = _fpsMilliseconds.Get()) label->SetColor(GetFpsColor(current));
    Write(_fpsMilliseconds);
}

void VisualElementsZelboDrawer::UpdateMemory(float allocated, float reserved, float mono) {
    _builder.Clear().Append(allocated, 1);
    Write(_memoryAllocated);
    _builder.Append(reserved, 1);
    Write(_memoryReserved);
    _builder.Append(mono, 1);
    Write(_memoryMono);
}

void VisualElementsZelboDrawer::UpdateValues(const ZelboValues& values) {
    for (const auto& value : values) {
        _builder.Clear();
        const float v = value->GetValue(_builder);
        auto it = _drawers.find(value->Name());
        // The text must reach Draw before the builder is cleared. A value whose name matches no
        // row is read but not drawn.
        if (it != _drawers.end()) it->second->Draw(*value, v, _builder.ToString());
        _builder.Clear();
    }
    _builder.Clear();
}

// Both bounds are inclusive and the good one is tested first: with bounds 50 and 30, a rate of 50
// is good, 49 and 30 are caution, and 29 is critical. Caution is reachable only while _goodFps is
// the larger.
Platform::Color VisualElementsZelboDrawer::GetFpsColor(int fps) const {
    const float rate = static_cast<float>(fps);
    if (_goodFps <= rate) return _goodColor;
    if (_cautionFps <= rate) return _cautionColor;
    return _criticalColor;
}

const VisualElementsZelboDrawer::ValueDrawer* VisualElementsZelboDrawer::FindRow(const std::string& name) const {
    auto it = _drawers.find(name);
    return it == _drawers.end() ? nullptr : it->second.get();
}

}  // namespace Tolvar::Cheats::Zelbo
