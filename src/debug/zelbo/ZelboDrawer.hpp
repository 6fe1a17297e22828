// The profiler overlay's drawers: the panel document's labels and one bar-graph row per counter.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "debug/zelbo/ZelboValues.hpp"
#include "platform/ui/Graphics.hpp"
#include "platform/ui/UiDocument.hpp"

namespace Tolvar::Cheats::Zelbo {

using ZelboValues = std::vector<std::shared_ptr<AZelboValue>>;

// What ZelboBehaviour needs from a panel: Create once with the rows to show, then the updates once
// per refresh period. An empty list means no rows.
class AZelboDrawer {
public:
    virtual ~AZelboDrawer() = default;
    virtual void Create(const ZelboValues& values) = 0;
    virtual void UpdateFps(int current, int average, float milliseconds) = 0;
    virtual void UpdateMemory(float allocated, float reserved, float mono) = 0;
    virtual void UpdateValues(const ZelboValues& values) = 0;
};

// Draws into a UI document; the public fields are filled from authored data and must be set before
// Create runs.
class VisualElementsZelboDrawer final : public AZelboDrawer {
public:
    // One counter row: its value label and bars, and the values drawn, newest last on screen.
    class ValueDrawer {
    public:
        ValueDrawer(const std::string& name, const std::string& unit, Platform::GameObject& view);
        void Draw(const AZelboValue& zelboValue, float value, std::string_view text);
        void RefreshGraph();
        Platform::Ui::Label* ValueLabel() const { return _valueLabel.Get(); }
        const std::vector<Platform::Weak<Platform::Transform>>& Bars() const { return _graphs; }

    private:
        // Weak, like the bars below, so each use has to test for null before writing.
        Platform::Weak<Platform::Ui::Label> _valueLabel;
        std::vector<Platform::Weak<Platform::Transform>> _graphs;
        // Ring of the values drawn last, one slot per bar; empty when the template has no bars.
        std::vector<float> _values;
        // Counts the draws; its remainder by the ring size is the newest slot.
        int _index = 0;
    };

    Platform::Weak<Platform::Ui::UiDocument> _uiDocument;
    Platform::Weak<Platform::GameObject> _entryPrefab;
    // Lowest rates that still count as good and as caution; below both, the critical colour
    // applies.
    float _goodFps = 0;
    float _cautionFps = 0;
    Platform::Color _goodColor = Platform::Color::White();
    Platform::Color _cautionColor = Platform::Color::White();
    Platform::Color _criticalColor = Platform::Color::White();

    void Create(const ZelboValues& values) override;
    void UpdateFps(int current, int average, float milliseconds) override;
    void UpdateMemory(float allocated, float reserved, float mono) override;
    void UpdateValues(const ZelboValues& values) override;
    Platform::Color GetFpsColor(int fps) const;

    // The row drawn under that name, or nullptr.
    const ValueDrawer* FindRow(const std::string& name) const;

private:
    void Write(const Platform::Weak<Platform::Ui::Label>& label);

    // Shared by all the labels, so no text may be left in it between writes.
    Text::StringFast _builder{64};
    Platform::Weak<Platform::Ui::Label> _fpsCurrent, _fpsAverage, _fpsMilliseconds;
    Platform::Weak<Platform::Ui::Label> _memoryAllocated, _memoryReserved, _memoryMono;
    // Keyed by what each value's Name() returned when Create ran.
    std::map<std::string, std::unique_ptr<ValueDrawer>> _drawers;
};

}  // namespace Tolvar::Cheats::Zelbo
