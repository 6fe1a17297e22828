// Writes the game's sound clips as 16-bit mono WAV files from their readable description
// (data/Audio/Clips.json): each clip is a sum of layers, each layer one wave gliding between two
// frequencies (or playing a list of notes) under an attack-decay envelope.
//
//   vv_clip_synthesizer DESCRIPTION OUTPUT_FOLDER
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace {

// Samples a second, used both for rendering and in the file header.
constexpr int Rate = 44100;
constexpr double Pi = 3.14159265358979323846;

// The phase is in cycles and only its fraction counts, so callers may let it grow. Results lie
// within -1 to 1; noise ignores the phase and draws a new number at each call.
double Wave(const std::string& kind, double phase, std::mt19937& noise) {
    const double t = phase - std::floor(phase);
    if (kind == "sine") return std::sin(2 * Pi * t);
    if (kind == "square") return t < 0.5 ? 1.0 : -1.0;
    if (kind == "saw") return 2.0 * t - 1.0;
    if (kind == "triangle") return 4.0 * std::fabs(t - 0.5) - 1.0;
    if (kind == "noise") return std::uniform_real_distribution<double>(-1.0, 1.0)(noise);
    throw std::runtime_error("unknown wave '" + kind + "'");
}

// Rises from 0 to 1 over the attack and falls back to 0 over the last `decay` seconds. Where the
// two overlap, the lower wins: with length 0.1 and both at 0.08, t = 0.06 gives 0.5, not 0.75. A
// zero attack or decay skips its ramp and the division.
double Envelope(double t, double length, double attack, double decay) {
    if (t < 0 || t > length) return 0.0;
    double e = 1.0;
    if (attack > 0 && t < attack) e = t / attack;
    if (decay > 0 && t > length - decay) e = std::min(e, (length - t) / decay);
    return e;
}

void AddLayer(const nlohmann::json& layer, std::vector<double>& out, std::mt19937& noise) {
    const std::string wave = layer.value("wave", "sine");
    const double gain = layer.value("gain", 0.5);
    const double attack = layer.value("attack", 0.005);
    const double decay = layer.value("decay", 0.02);
    const double smooth = layer.value("smooth", 0.0);  // one-pole low-pass amount, 0..0.99
    auto render = [&](double start, double length, double from, double to) {
        // Both start afresh for each note, so no note carries over the filter state of the one
        // before.
        double phase = 0.0, low = 0.0;
        const int first = static_cast<int>(start * Rate);
        const int count = static_cast<int>(length * Rate);
        // The clip's length is fixed beforehand, so sound that runs past its end is cut off.
        for (int i = 0; i < count && first + i < static_cast<int>(out.size()); ++i) {
            const double t = static_cast<double>(i) / Rate;
            const double f = from + (to - from) * (t / length);
            // Summing the steps keeps the wave unbroken while the frequency glides. At 440 Hz each
            // sample advances by about 0.01 cycle.
            phase += f / Rate;
            double v = Wave(wave, phase, noise);
            // With smooth 0.9, nine tenths of the previous value stay, which dulls quick changes.
            low = smooth * low + (1.0 - smooth) * v;
            // Added, not assigned, so that layers and overlapping notes mix.
            out[first + i] += (smooth > 0 ? low : v) * gain * Envelope(t, length, attack, decay);
        }
    };
    if (layer.contains("notes")) {
        const double beat = layer.value("beat", 0.5);
        const double offset = layer.value("start", 0.0);
        const auto& notes = layer["notes"];
        // Each entry takes one beat, rests included, as the start time follows from i.
        for (size_t i = 0; i < notes.size(); ++i) {
            if (notes[i].is_null()) continue;  // a rest
            // Note 69 is 440 Hz and 12 steps double the frequency, so 81 is 880 Hz.
            const double f = 440.0 * std::pow(2.0, (notes[i].get<double>() - 69.0) / 12.0);
            // The default hold sounds for 0.45 s of a 0.5 s beat; above 1, notes overlap.
            render(offset + i * beat, beat * layer.value("hold", 0.9), f, f);
        }
        return;
    }
    const double from = layer.value("from", 440.0);
    // Without "to" the pitch stays constant.
    render(layer.value("start", 0.0), layer.value("length", 0.1), from, layer.value("to", from));
}

void WriteWav(const std::filesystem::path& path, const std::vector<double>& samples) {
    std::ofstream out(path, std::ios::binary);
    // Numbers go out in the machine's own byte order, and WAV wants little-endian, so this counts
    // on a little-endian machine.
    auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    const auto bytes = static_cast<std::uint32_t>(samples.size() * 2);
    out.write("RIFF", 4);
    // The size of all that follows this field: 4 bytes for WAVE, 24 for the format chunk, 8 for
    // the data chunk's header, then the samples.
    u32(36 + bytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    // Format 1 is plain PCM; the next 1 is the channel count.
    u16(1);
    u16(1);
    u32(Rate);
    u32(Rate * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(bytes);
    // Summed layers can pass 1, so the clamp comes before the conversion: 1.5 becomes 32767
    // instead of wrapping to a negative sample.
    for (double s : samples) u16(static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(std::clamp(s, -1.0, 1.0) * 32767))));
    // A stream keeps its failed state, so one test covers the opening and the writes before it.
    if (!out) throw std::runtime_error("cannot write " + path.string());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: vv_clip_synthesizer DESCRIPTION OUTPUT_FOLDER\n";
        return 2;
    }
    try {
        std::ifstream in(argv[1]);
        if (!in) throw std::runtime_error(std::string("cannot read ") + argv[1]);
        const auto description = nlohmann::json::parse(in);
        std::filesystem::create_directories(argv[2]);
        for (const auto& clip : description.at("clips")) {
            const std::string name = clip.at("name").get<std::string>();
            const double seconds = clip.at("seconds").get<double>();
            if (!(seconds > 0 && seconds <= 60)) throw std::runtime_error(name + ": seconds must be in (0, 60]");
            std::vector<double> samples(static_cast<size_t>(seconds * Rate), 0.0);
            // Seeded by name, so a clip's noise does not depend on its place in the list. Its
            // layers share the generator, so their order matters.
            std::mt19937 noise(static_cast<std::uint32_t>(std::hash<std::string>{}(name)));
            for (const auto& layer : clip.at("layers")) AddLayer(layer, samples, noise);
            WriteWav(std::filesystem::path(argv[2]) / (name + ".wav"), samples);
        }
    } catch (const std::exception& e) {
        std::cerr << argv[1] << ": " << e.what() << "\n";
        return 1;
    }
    return 0;
}
