// The on-screen profiler overlay: frame rate, frame time, memory and optional counter rows, refreshed
// once per period. It runs wherever an authored object carries it; it reads and changes nothing of the
// game.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "debug/zelbo/ZelboDrawer.hpp"
#include "debug/zelbo/ZelboMeters.hpp"
#include "platform/scene/ComponentRegistry.hpp"

namespace Tolvar::Cheats::Zelbo {

class ZelboBehaviour : public Platform::Behaviour {
public:
    std::string TypeName() const override { return "ZelboBehaviour"; }

    float _updateEvery = 0;
    std::int16_t _fpsSamples = 60;
    std::shared_ptr<AZelboDrawer> _drawer;
    ZelboValues _values;
    bool _isValuesEnabled = false;

    const FpsMeter* Fps() const { return _fpsMeter ? &*_fpsMeter : nullptr; }
    const MemoryMeter* Memory() const { return _memoryMeter ? &*_memoryMeter : nullptr; }

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // "ZelboBehaviour": fields "updateEvery", "fpsSamples", "isValuesEnabled", "drawer" (the panel's
    // "document" and "entryPrefab" by object id, "goodFps", "cautionFps" and the three colours) and
    // "values" (counter rows: "kind" "Stat", "Colored" or "Average", "category" by name or number,
    // "statName", "name", "unit", "delimiter", "digitsAfterDot", "capacity", and for coloured rows
    // "minimum", "maximum" and "gradient" colour keys).
    static void Register(Platform::ComponentRegistry& registry);

private:
    std::optional<FpsMeter> _fpsMeter;
    std::optional<MemoryMeter> _memoryMeter;
};

}  // namespace Tolvar::Cheats::Zelbo
