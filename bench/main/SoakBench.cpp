// A long headless run of the shipped village on random input (joystick walks, taps, the back key),
// the way a player leaves the game running: a frame must cost at the end what it cost at the start,
// and the memory must not grow. The village first fills (spawners send out their children, pools and
// caches reach their size: 60,000 frames, 17 minutes of play, on the same input; the caches that fill
// on first use, the decoded sounds and the walkable tiles kept for reuse, took longer than the 12,000
// frames this once waited, and their one-time steps looked like growth); the frames after
// that are split into fifths, and the program fails (exit code 1) unless the heap in use and the
// resident memory at the end are within 5% of what they were at the end of the first fifth.
// The median frame of the last fifth against that of the first, in the main thread's processor time
// and in wall time, is shown, not judged: a busy machine doubles a thread's processor time through
// shared caches and cores, so a clock would let the machine's load decide. What accumulates from frame
// to frame (objects, entities, queued work) holds memory, which the checks see whatever the load.
// VV_SOAK_FRAMES sets the frames measured (20000 by default; the long form is 100000).
// VV_SOAK_PLANT_GROWTH=1 adds one updating object to the scene every frame: a leak the run must catch.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <unistd.h>

#include "main/Application.hpp"
#include "main/InputScript.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/scene/SceneManager.hpp"

namespace {

using namespace Tolvar::Composition;

bool failed = false;
constexpr int WarmUpFrames = 60000;

// The planted leak: an object with a behaviour that does a little work every frame.
class PlantedGrowth : public Platform::Behaviour {
public:
    void Update() override { benchmark::DoNotOptimize(++_frames); }

private:
    long _frames = 0;
};

bool PlantGrowth() {
    const char* text = std::getenv("VV_SOAK_PLANT_GROWTH");
    return text != nullptr && std::string(text) == "1";
}

int Frames() {
    const char* text = std::getenv("VV_SOAK_FRAMES");
    const int frames = text ? std::atoi(text) : 20000;
    return frames >= 500 ? frames : 20000;
}

double ThreadMilliseconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

double HeapBytes() {
    const struct mallinfo2 info = mallinfo2();
    return static_cast<double>(info.uordblks + info.hblkhd);
}

double ResidentBytes() {
    long pages = 0, resident = 0;
    if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(statm);
    }
    return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE));
}

// Random pushes of the joystick with pauses, a tap somewhere on the screen now and then and the back
// key after some of them; the same for a seed.
std::string RandomInput(unsigned seed, int frames) {
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> push(20, 120), pause(0, 30), tapX(0, 1920), tapY(0, 1080), chance(0, 9);
    std::uniform_real_distribution<double> axis(-1.0, 1.0);
    std::ostringstream script;
    script.precision(2);
    script << std::fixed;
    for (int frame = 1; frame < frames;) {
        const int last = std::min(frames, frame + push(random) - 1);
        script << frame << "-" << last << " joystick " << axis(random) << " " << axis(random) << "\n";
        frame = last + 1 + pause(random);
        if (frame < frames && chance(random) == 0)
            script << frame << " tap " << tapX(random) << " " << tapY(random) << "\n";
        if (frame + 30 < frames && chance(random) == 0) script << frame + 30 << " back\n";
        frame += 31;
    }
    return script.str();
}

struct Fifth {
    double ThreadMs = 0, WallMs = 0;
    int Frames = 0;
    double Heap = 0, Resident = 0;  // at its end
    std::vector<double> FrameMs;     // each frame's main-thread time, reserved before the run
};

double Median(std::vector<double> values) {
    if (values.empty()) return 0;
    const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

void BM_SoakOnRandomInput(benchmark::State& state) {
    const int frames = static_cast<int>(state.range(0));
    const auto dataDir = std::filesystem::temp_directory_path() / ("vv-bench-soak-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dataDir);
    std::filesystem::create_directories(dataDir);
    for (auto _ : state) {
        Application app(StartData::Load(Platform::Files::ResourceStore::Default()), dataDir, false);
        app.Start(InputScript::Parse(RandomInput(11, WarmUpFrames + frames), "random input"));
        int frame = 0;
        while (!app.GameInitialized() && frame < 1000) {
            app.RunFrame();
            ++frame;
        }
        if (!app.GameInitialized()) {
            state.SkipWithError("the game scene was not initialized");
            failed = true;
            break;
        }
        for (; frame < WarmUpFrames; ++frame) app.RunFrame();
        const int fifth = frames / 5;
        std::vector<Fifth> fifths(5);
        for (Fifth& f : fifths) f.FrameMs.reserve(static_cast<std::size_t>(fifth));
        const bool plant = PlantGrowth();
        for (int i = 0; i < 5 * fifth && !app.QuitRequested(); ++i) {
            if (plant) Platform::SceneManager::Current().CreateGameObject("planted growth").AddComponent<PlantedGrowth>();
            const double cpu = ThreadMilliseconds();
            const auto wall = std::chrono::steady_clock::now();
            app.RunFrame();
            Fifth& f = fifths[static_cast<std::size_t>(i / fifth)];
            const double spent = ThreadMilliseconds() - cpu;
            f.ThreadMs += spent;
            f.FrameMs.push_back(spent);
            f.WallMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - wall).count();
            ++f.Frames;
            if (f.Frames == fifth) {
                f.Heap = HeapBytes();
                f.Resident = ResidentBytes();
            }
        }
        const double heapWarm = fifths.front().Heap, residentWarm = fifths.front().Resident;
        const double heapEnd = fifths.back().Heap, residentEnd = fifths.back().Resident;
        const auto average = [](const Fifth& f, bool cpu) {
            return (cpu ? f.ThreadMs : f.WallMs) / std::max(1, f.Frames);
        };
        const double first = average(fifths.front(), true), last = average(fifths.back(), true);
        const double firstMedian = Median(fifths.front().FrameMs), lastMedian = Median(fifths.back().FrameMs);
        const double ratio = firstMedian > 0 ? lastMedian / firstMedian : 0;
        state.counters["frames"] = 5 * fifth;
        state.counters["first_fifth_ms"] = first;
        state.counters["last_fifth_ms"] = last;
        state.counters["ratio"] = ratio;
        state.counters["wall_first_ms"] = average(fifths.front(), false);
        state.counters["wall_last_ms"] = average(fifths.back(), false);
        state.counters["heap_growth"] = heapWarm > 0 ? heapEnd / heapWarm - 1 : 0;
        state.counters["rss_growth"] = residentWarm > 0 ? residentEnd / residentWarm - 1 : 0;
        state.counters["rss_MB"] = residentEnd / 1048576.0;
        for (std::size_t k = 0; k < fifths.size(); ++k)
            std::fprintf(stderr,
                         "soak: fifth %zu: %d frames, %.4f ms a frame (main thread; median %.4f), %.4f ms (wall); heap "
                         "%.0f bytes, resident %.1f MiB at its end\n",
                         k + 1, fifths[k].Frames, average(fifths[k], true), Median(fifths[k].FrameMs),
                         average(fifths[k], false), fifths[k].Heap,
                         fifths[k].Resident / 1048576.0);
        std::fprintf(stderr, "soak: heap %.0f -> %.0f bytes, resident %.1f -> %.1f MiB\n", heapWarm, heapEnd,
                     residentWarm / 1048576.0, residentEnd / 1048576.0);
        std::string fault;
        if (fifths.back().Frames != fifth)
            fault = "the run ended early";
        else if (heapEnd > heapWarm * 1.05)
            fault = "the heap grew from " + std::to_string(heapWarm) + " to " + std::to_string(heapEnd) + " bytes";
        else if (residentEnd > residentWarm * 1.05)
            fault = "resident memory grew from " + std::to_string(residentWarm) + " to " + std::to_string(residentEnd) +
                    " bytes";
        if (!fault.empty()) {
            state.SkipWithError(fault.c_str());
            failed = true;
        }
    }
    std::filesystem::remove_all(dataDir);
}
BENCHMARK(BM_SoakOnRandomInput)->Arg(Frames())->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return failed ? 1 : 0;
}
