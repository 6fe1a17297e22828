#pragma once
// Developer stopwatches by name: Start/Stop brackets add samples; reports go to the engine's error log.
//
// Samples are steady-clock ticks of 100 ns times Delimiter. Uids are reported in the order they first
// received a sample. Static state for the whole process (Clear resets it). Main thread only; Start and
// Stop read the clock directly and allocate only for a new uid or a growing sample list.

#include <string>
#include <string_view>

// The callback shape of the two report styles.
using PrinterCallback = void (*)(const std::string& uid, double min, double max, double sum, int count);

class Tickwise {
public:
    static constexpr double Delimiter = 3.000000003e-6;
    static constexpr const char* Epsilon = "F2";
    static constexpr const char* CsvDelimiter = ";";

    static void Start(const std::string& uid);
    // Throws Tolvar::Database::KeyNotFoundException for a uid never started (nothing is recorded).
    static void Stop(const std::string& uid);
    // Throws Tolvar::Database::KeyNotFoundException for a uid without samples.
    static void Print(const std::string& uid);
    // Logs nothing when no uid has samples.
    static void Report(std::string_view value = "");
    static void Csv();
    static void Clear();

    // The text assembled so far and not yet flushed (for tests).
    static const std::string& PendingText();

private:
    static void Write(const std::string& uid, PrinterCallback printer);
    static void Pretty(const std::string& uid, double min, double max, double sum, int count);
    static void ToCsv(const std::string& uid, double min, double max, double sum, int count);
    static void Flush(std::string_view value = "");
    static double Min(double a, double b) { return a < b ? a : b; }
    static double Max(double a, double b) { return a > b ? a : b; }
};
