/*
 * Measures named stretches of code and writes their statistics to the log. Start stores a clock
 * reading, and Stop turns the difference into a sample kept under the name. A report runs Write
 * for one or all names; Write computes the summary and hands it to Pretty or ToCsv, which append a
 * line to a shared text that Flush logs and empties.
 */
#include "foundation/diagnostics/Tickwise.hpp"

#include <chrono>
#include <unordered_map>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "foundation/database/DatabaseErrors.hpp"
#include "platform/core/Log.hpp"

namespace {

struct TickwiseState {
    std::chrono::steady_clock::time_point started = std::chrono::steady_clock::now();
    // Samples per uid, in the order each uid first received one.
    std::vector<std::pair<std::string, std::vector<double>>> accumulator;
    // Position of each uid in accumulator. Entries are appended and never removed singly, so
    // positions stay valid until Clear empties both together.
    std::unordered_map<std::string, std::size_t> index;
    std::unordered_map<std::string, double> inProgress;
    std::string builder;

    double ElapsedTicks() const {
        auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - started);
        // The integer division drops the remainder before the conversion: 250 ns counts as 2
        // ticks.
        return static_cast<double>(ns.count() / 100);
    }
};

TickwiseState& State() {
    static TickwiseState state;
    return state;
}

}  // namespace

// Starting a uid again replaces its earlier start reading.
void Tickwise::Start(const std::string& uid) {
    auto& s = State();
    s.inProgress[uid] = s.ElapsedTicks();
}

void Tickwise::Stop(const std::string& uid) {
    auto& s = State();
    // Read before the lookups, so their cost stays out of the sample.
    double now = s.ElapsedTicks();
    auto started = s.inProgress.find(uid);
    if (started == s.inProgress.end()) Tolvar::Database::ThrowKeyNotFound(uid);
    auto it = s.index.find(uid);
    if (it == s.index.end()) {
        // The size before the append is the position the new entry is about to get, so this line
        // must precede emplace_back.
        it = s.index.emplace(uid, s.accumulator.size()).first;
        s.accumulator.emplace_back(uid, std::vector<double>{});
    }
    // The start reading is kept, so a second Stop without a new Start adds a longer sample from
    // the same start.
    s.accumulator[it->second].second.push_back((now - started->second) * Delimiter);
}

void Tickwise::Write(const std::string& uid, PrinterCallback printer) {
    auto& s = State();
    auto it = s.index.find(uid);
    if (it == s.index.end()) Tolvar::Database::ThrowKeyNotFound(uid);
    // An indexed uid has at least one sample, because Stop adds one right after indexing it. So
    // front() is valid and the printers can divide by count. Samples 2, 5, 3 give min 2, max 5,
    // sum 10, count 3.
    const auto& samples = s.accumulator[it->second].second;
    // Summaries start from the first sample, so any range of values reports true bounds.
    double min = samples.front(), max = samples.front(), sum = 0.0;
    for (double sample : samples) {
        sum += sample;
        max = Max(max, sample);
        min = Min(min, sample);
    }
    printer(uid, min, max, sum, static_cast<int>(samples.size()));
}

void Tickwise::Pretty(const std::string& uid, double min, double max, double sum, int count) {
    fmt::format_to(std::back_inserter(State().builder),
                   "{}\tmin: {:.2f}\tmax: {:.2f}\tavg: {:.2f}\ttotal: {:.2f}\tevents: {}\n", uid, min, max, sum / count,
                   sum, count);
}

// The count is written as a real number too: those samples end in "3.33;10.00;3.00".
void Tickwise::ToCsv(const std::string& uid, double min, double max, double sum, int count) {
    fmt::format_to(std::back_inserter(State().builder), "{};{:.2f};{:.2f};{:.2f};{:.2f};{:.2f}\n", uid, min, max,
                   sum / count, sum, static_cast<double>(count));
}

void Tickwise::Print(const std::string& uid) {
    Write(uid, &Pretty);
    Flush("");
}

void Tickwise::Report(std::string_view value) {
    auto& s = State();
    if (s.accumulator.empty()) return;
    for (const auto& entry : s.accumulator) Write(entry.first, &Pretty);
    Flush(value);
}

void Tickwise::Csv() {
    auto& s = State();
    // The heading is logged even when there are no samples.
    s.builder += "uid;min;max;avg;total;events\n";
    for (const auto& entry : s.accumulator) Write(entry.first, &ToCsv);
    Flush("");
}

void Tickwise::Flush(std::string_view value) {
    auto& s = State();
    Platform::Log::Error(fmt::format("[{0}] {1}", value, s.builder));
    s.builder.clear();
}

void Tickwise::Clear() {
    auto& s = State();
    // Stretches still running are forgotten, so a Stop for one of them throws until it is started
    // again.
    s.inProgress.clear();
    s.accumulator.clear();
    s.index.clear();
    s.builder.clear();
}

const std::string& Tickwise::PendingText() { return State().builder; }
