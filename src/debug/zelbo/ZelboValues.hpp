// The profiler overlay's counter rows: each reads one engine profiler counter and writes its number.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "foundation/text/StringFast.hpp"
#include "platform/core/Color.hpp"
#include "platform/core/Profiler.hpp"
#include "platform/tween/Gradient.hpp"

namespace Tolvar::Cheats::Zelbo {

// Values are stored in authored data.
enum class EProfilerCategory : std::int32_t {
    Render = 0,
    Scripts = 1,
    Gui = 4,
    Physics = 5,
    Physics2D = 33,
    Animation = 6,
    Ai = 7,
    Audio = 8,
    Video = 11,
    Particles = 12,
    Lighting = 13,
    Network = 14,
    Loading = 15,
    Vr = 22,
    Input = 30,
    Memory = 23,
    VirtualTexturing = 31,
    FileIO = 25,
    Internal = 24,
    Any = 65535,
    GPU = 32,
};

// The member's name ("Render"); an unknown value gives its number.
std::string ToString(EProfilerCategory category);
// The member of that name or number text; none for anything else.
std::optional<EProfilerCategory> ParseProfilerCategory(std::string_view text);

class AZelboValue {
public:
    virtual ~AZelboValue() = default;
    virtual std::string Name() const = 0;
    virtual std::string Unit() const = 0;
    virtual void Create() = 0;
    // Appends the value's text to `builder` and returns the value.
    virtual float GetValue(Text::StringFast& builder) = 0;
    virtual void Dispose() = 0;
};

class IZelboColoredValue {
public:
    virtual ~IZelboColoredValue() = default;
    virtual Platform::Color GetColor(float value) const = 0;
};

class AProfilerStatZelboValue : public AZelboValue {
public:
    EProfilerCategory Category = EProfilerCategory::Render;
    std::string StatName;
    std::string _name;
    std::string UnitShortName;
    double Delimiter = 0;
    int DigitsAfterDot = 0;
    Platform::Profiling::ProfilerRecorder Recorder;

    std::string Name() const override;
    std::string Unit() const override { return UnitShortName; }
    void Create() override;
    void Dispose() override { Recorder.Dispose(); }
    virtual int Capacity() const { return _capacityValue; }

protected:
    int _capacityValue = 1;
};

// The counter's last value.
class ProfilerStatZelboValue : public AProfilerStatZelboValue {
public:
    float GetValue(Text::StringFast& builder) override;
};

// The last value, its text coloured along a gradient between two bounds.
class ProfilerStatColoredZelboValue : public ProfilerStatZelboValue, public IZelboColoredValue {
public:
    Platform::Tweening::Gradient Gradient;
    float Minimum = 0;
    float Maximum = 0;
    Platform::Color GetColor(float value) const override;
};

// The mean of the recorded frames.
class ProfilerStatAverageZelboValue : public AProfilerStatZelboValue {
public:
    int _capacity = 1;
    int Capacity() const override { return _capacity; }
    float GetValue(Text::StringFast& builder) override;
    float Divide(double recorderCount) const;
};

}  // namespace Tolvar::Cheats::Zelbo
