/*
 * Turns engine profiler counters into numbers and text for the overlay's rows. Create starts a
 * recorder from a category and a counter name; GetValue then appends the figure to the caller's
 * builder and returns it unrounded for the bars and the colour.
 */
#include "debug/zelbo/ZelboValues.hpp"

#include <algorithm>
#include <array>
#include <utility>

namespace Tolvar::Cheats::Zelbo {

namespace {
using Entry = std::pair<EProfilerCategory, std::string_view>;
// The size must match the entries: a spare slot would be value-initialized to Render with an empty
// name, and empty text would then parse as Render.
constexpr std::array<Entry, 21> Categories{{
    {EProfilerCategory::Render, "Render"},
    {EProfilerCategory::Scripts, "Scripts"},
    {EProfilerCategory::Gui, "Gui"},
    {EProfilerCategory::Physics, "Physics"},
    {EProfilerCategory::Physics2D, "Physics2D"},
    {EProfilerCategory::Animation, "Animation"},
    {EProfilerCategory::Ai, "Ai"},
    {EProfilerCategory::Audio, "Audio"},
    {EProfilerCategory::Video, "Video"},
    {EProfilerCategory::Particles, "Particles"},
    {EProfilerCategory::Lighting, "Lighting"},
    {EProfilerCategory::Network, "Network"},
    {EProfilerCategory::Loading, "Loading"},
    {EProfilerCategory::Vr, "Vr"},
    {EProfilerCategory::Input, "Input"},
    {EProfilerCategory::Memory, "Memory"},
    {EProfilerCategory::VirtualTexturing, "VirtualTexturing"},
    {EProfilerCategory::FileIO, "FileIO"},
    {EProfilerCategory::Internal, "Internal"},
    {EProfilerCategory::Any, "Any"},
    {EProfilerCategory::GPU, "GPU"},
}};
}  // namespace

std::string ToString(EProfilerCategory category) {
    for (const auto& [member, name] : Categories)
        if (member == category) return std::string(name);
    return std::to_string(static_cast<std::int32_t>(category));
}

// Only exact text matches: "Physics2D" and "33" both give Physics2D, while "033" gives none.
std::optional<EProfilerCategory> ParseProfilerCategory(std::string_view text) {
    for (const auto& [member, name] : Categories)
        if (name == text || std::to_string(static_cast<std::int32_t>(member)) == text) return member;
    return std::nullopt;
}

// The result changes with the recorder's validity, so Create has to run before anything uses the
// name as a key.
std::string AProfilerStatZelboValue::Name() const {
    if (!Recorder.Valid()) return "INVALID[" + StatName + "]!";
    return _name.empty() ? StatName : _name;
}

void AProfilerStatZelboValue::Create() {
    // Capacity is virtual, so an averaging row asks for its own number of samples here.
    Recorder = Platform::Profiling::ProfilerRecorder::StartNew(ToString(Category), StatName, Capacity());
}

float ProfilerStatZelboValue::GetValue(Text::StringFast& builder) {
    const std::int64_t last = Recorder.LastValue();
    // A delimiter below 1 means no scaling, and the text then gets 2 as its digit count whatever
    // DigitsAfterDot holds.
    if (Delimiter < 1) {
        const float value = static_cast<float>(last);
        builder.Append(value, 2);
        return value;
    }
    const float value = static_cast<float>(static_cast<double>(last) / Delimiter);
    builder.Append(value, DigitsAfterDot);
    return value;
}

Platform::Color ProfilerStatColoredZelboValue::GetColor(float value) const {
    // Equal bounds have no span to spread over: the gradient's start.
    if (!(Maximum > Minimum)) return Gradient.Evaluate(0);
    // std::clamp needs Minimum to be no greater than Maximum, which the test above ensures.
    // Between 10 and 20, a value of 15 evaluates the gradient at 0.5 and 25 at 1.
    const float clamped = std::clamp(value, Minimum, Maximum);
    return Gradient.Evaluate((clamped - Minimum) / (Maximum - Minimum));
}

float ProfilerStatAverageZelboValue::Divide(double recorderCount) const {
    return Delimiter < 1 ? static_cast<float>(recorderCount) : static_cast<float>(recorderCount / Delimiter);
}

float ProfilerStatAverageZelboValue::GetValue(Text::StringFast& builder) {
    // The mean is over the samples held, not the capacity: 2, 4 and 9 give 5.
    const int count = Recorder.Count();
    double sum = 0;
    for (int i = 0; i < count; ++i) sum += static_cast<double>(Recorder.GetSample(i));
    // No frames recorded yet: nothing to average.
    const float value = count > 0 ? Divide(sum / count) : 0.0f;
    builder.Append(value, 2);
    return value;
}

}  // namespace Tolvar::Cheats::Zelbo
