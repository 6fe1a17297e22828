// The shipped game's headless frame while the player walks across a generated level of 6 x 6 chunks
// and of 60 x 60 chunks (one terrain generator for both, the level file in front of the shipped one).
// Only the chunks near the camera live, so the frame and the memory must not grow with the level: the
// counters are the highest of the engine's own counts over the walk (live chunks, chunk objects live
// or pooled, chunk renderers and the meshes they hold, walkable-area tiles) and of the C allocator's
// bytes in use; the resident set is the process's at the end (it keeps what earlier runs grew).
// On the small level the player walks to its edge and back; on the large one it walks straight on
// and must get to the far side. Each iteration is one frame (real time: with the waits for the
// meshing and walkable-area workers when their results are taken in lockstep; CPU: the main thread);
// every run walks the same number of frames at the same speed. Compare the two sizes within one run
// (other work on the machine moves both); the allocator's figures also carry what earlier runs of
// the process left, so the sizes compare best at the same lockstep setting. BM_GrowthRatio plays the
// two sizes in alternating rounds and prints the large level's frame over the small one's.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <benchmark/benchmark.h>
#include <malloc.h>

#include "GameWalk.hpp"
#include "main/Application.hpp"
#include "main/InputScript.hpp"
#include "platform/core/PlayerLoop.hpp"
#include "platform/core/WorkerPool.hpp"
#include "platform/files/ResourceStore.hpp"
#include "platform/nav/NavMesh.hpp"
#include "platform/render/Camera.hpp"
#include "platform/scene/Transform.hpp"
#include "voxels/VoxelSaveController.hpp"
#include "voxels/VoxelWorldBehaviour.hpp"

namespace {

using namespace Tolvar::Composition;

constexpr int ChunkSize = 16;

void PutU16(std::vector<uint8_t>& out, uint16_t v) {
    out.push_back(static_cast<uint8_t>(v & 0xFF));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

// A level of n x n chunks in the voxel model format: stone, two dirt, grass, and in every third
// chunk a log three blocks high off the walking line.
std::vector<uint8_t> GenerateLevel(int n) {
    const std::vector<std::string> names{"Stone.Block", "Dirt.Block", "Grass.Block", "Log.Block"};
    std::vector<uint8_t> header;
    header.push_back(0);  // wide names
    for (int i = 0; i < 3; ++i) header.push_back(ChunkSize);
    PutU16(header, static_cast<uint16_t>(names.size()));
    for (const std::string& name : names) {
        header.push_back(static_cast<uint8_t>(name.size()));
        header.insert(header.end(), name.begin(), name.end());
    }
    PutU16(header, static_cast<uint16_t>(n * n));
    for (int k = 0; k < n * n; ++k) {
        header.push_back(4);
        for (uint8_t name = 0; name < 4; ++name) {
            header.push_back(name);
            header.push_back(0);
        }
    }
    PutU16(header, static_cast<uint16_t>(n * n));

    std::vector<uint8_t> file{Voxels::VoxelSaveController::Version};
    PutU16(file, static_cast<uint16_t>(header.size() + 2));
    file.insert(file.end(), header.begin(), header.end());

    std::vector<Voxels::Voxel> voxels(ChunkSize * ChunkSize * ChunkSize);
    std::vector<uint8_t> block, record;
    auto flush = [&] {
        PutU16(file, static_cast<uint16_t>(block.size() + 2));
        file.insert(file.end(), block.begin(), block.end());
        block.clear();
    };
    int ordinal = 0;
    for (int cz = 0; cz < n; ++cz)
        for (int cx = 0; cx < n; ++cx, ++ordinal) {
            const bool tree = (cx + cz) % 3 == 0;
            // Index order of the format: z + x * Y * Z + y * Z.
            for (int x = 0; x < ChunkSize; ++x)
                for (int y = 0; y < ChunkSize; ++y)
                    for (int z = 0; z < ChunkSize; ++z) {
                        uint8_t id = y == 0 ? 1 : y <= 2 ? 2 : y == 3 ? 3 : 0;
                        if (tree && x == 3 && z == 13 && y >= 4 && y <= 6) id = 4;
                        voxels[static_cast<size_t>(z + x * ChunkSize * ChunkSize + y * ChunkSize)] = Voxels::Voxel{id};
                    }
            record.clear();
            PutU16(record, static_cast<uint16_t>(cx));
            PutU16(record, static_cast<uint16_t>(cz));
            record.push_back(0);  // up offset
            PutU16(record, static_cast<uint16_t>(ordinal));
            Voxels::VoxelSaveController::WriteRuns(record, voxels, false);
            Voxels::VoxelSaveController::WriteRuns(record, voxels, true);
            if (block.size() + record.size() + 2 > 32767) flush();
            block.insert(block.end(), record.begin(), record.end());
        }
    if (!block.empty()) flush();
    PutU16(file, 0);
    return file;
}

// Bytes the C allocator has handed out and not had back.
double HeapInUse() {
    const struct mallinfo2 info = mallinfo2();
    return static_cast<double>(info.uordblks + info.hblkhd);
}

double ResidentBytes() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE));
}

// Walking speed is the game's (about 4 cells a second): the joystick held fully over, diagonally on
// the stick, which the game's camera turns into world +x. `legFrames` 0 walks straight on, otherwise
// back and forth, turning every `legFrames` frames.
std::string WalkScript(int legFrames) {
    if (legFrames == 0) return "1-100000000 joystick 0.7071 0.7071\n";
    std::string script;
    for (int leg = 0, from = 1; leg < 400; ++leg, from += legFrames)
        script += std::to_string(from) + "-" + std::to_string(from + legFrames - 1) + " joystick " +
                  (leg % 2 == 0 ? "0.7071 0.7071" : "-0.7071 -0.7071") + "\n";
    return script;
}

struct Peaks {
    double Chunks = 0, ChunkObjects = 0, Renderers = 0, Meshes = 0, NavTiles = 0, Heap = 0;
};

class Run {
public:
    Run(int chunks, int legFrames)
        : _root(std::filesystem::temp_directory_path() / ("vv-bench-growth-" + std::to_string(chunks))) {
        // The voxel documents read their models from the default resource roots, so the level goes
        // into a copy of the source data root made of links, with the generated level in its Voxels.
        const std::filesystem::path source = Platform::Files::ResourceStore::DefaultRoots().front();
        const std::filesystem::path resources = _root / "resources";
        std::filesystem::remove_all(_root);
        std::filesystem::create_directories(resources / "Voxels");
        std::filesystem::create_directories(_root / "data");
        for (const auto& entry : std::filesystem::directory_iterator(source))
            if (entry.path().filename() != "Voxels")
                std::filesystem::create_directory_symlink(entry.path(), resources / entry.path().filename());
        for (const auto& entry : std::filesystem::directory_iterator(source / "Voxels"))
            std::filesystem::create_symlink(entry.path(), resources / "Voxels" / entry.path().filename());
        {
            const std::vector<uint8_t> level = GenerateLevel(chunks);
            std::ofstream out(resources / "Voxels" / "Level.vox", std::ios::binary);
            out.write(reinterpret_cast<const char*>(level.data()), static_cast<std::streamsize>(level.size()));
        }
        if (const char* previous = std::getenv("VV_DATA_DIR")) _previousDataDir = previous;
        setenv("VV_DATA_DIR", resources.c_str(), 1);
        const StartData data = StartData::Load(Platform::Files::ResourceStore::Default());
        _app = std::make_unique<Application>(data, _root / "data", false);
        _app->Start(InputScript::Parse(WalkScript(legFrames), "walk"));
        BenchWalk::Settle(*_app);
    }
    ~Run() {
        _app.reset();
        if (_previousDataDir)
            setenv("VV_DATA_DIR", _previousDataDir->c_str(), 1);
        else
            unsetenv("VV_DATA_DIR");
        std::filesystem::remove_all(_root);
    }
    void Frame() { _app->RunFrame(); }
    float CameraX() const {
        Platform::Render::Camera* camera = Platform::Render::Camera::GetMain();
        return camera ? camera->GetTransform().GetPosition().x : 0.0f;
    }

    // The engine's own counts of what is alive, taken every 100 frames; the report gives the highest.
    void Sample(Peaks& peaks) const {
        Voxels::VoxelWorldBehaviour* voxels = Voxels::VoxelWorldBehaviour::Instance();
        if (voxels == nullptr || voxels->World() == nullptr) return;
        const Voxels::ChunksRenderer& renderers = *voxels->Renderer();
        int live = 0;
        for ([[maybe_unused]] const auto& entry : voxels->World()->ChunkMap()) ++live;
        const auto up = [](double& peak, double value) { peak = std::max(peak, value); };
        up(peaks.Chunks, live);
        up(peaks.ChunkObjects, static_cast<double>(live) + static_cast<double>(voxels->World()->PoolSize()));
        up(peaks.Renderers, static_cast<double>(renderers.ActiveCount() + renderers.PoolSize()));
        up(peaks.Meshes, static_cast<double>(renderers.MeshedCount()));
        if (const Platform::Nav::NavMesh* nav = Platform::Nav::NavMesh::Current()) up(peaks.NavTiles, nav->TileCount());
        up(peaks.Heap, HeapInUse());
    }

    void Report(benchmark::State& state, const Peaks& peaks) const {
        state.counters["chunks"] = peaks.Chunks;
        state.counters["chunkObjects"] = peaks.ChunkObjects;
        state.counters["renderers"] = peaks.Renderers;
        state.counters["meshes"] = peaks.Meshes;
        state.counters["navTiles"] = peaks.NavTiles;
        state.counters["heapMB"] = peaks.Heap / (1024.0 * 1024.0);
        state.counters["rssMB"] = ResidentBytes() / (1024.0 * 1024.0);
        // Where the walk ended: the camera follows the player.
        state.counters["cameraX"] = CameraX();
    }

private:
    std::filesystem::path _root;
    std::optional<std::string> _previousDataDir;
    std::unique_ptr<Application> _app;
};

// range(1) 1: the headless run as it is, taking the workers' results in lockstep (the frame waits for
// late meshes and walkable tiles, or builds them itself); 0: the workers' results taken as they come,
// as a window on the real clock does (the main thread never waits), with the same fixed frame steps.
void BM_GrowthFrame(benchmark::State& state) {
    const int chunks = static_cast<int>(state.range(0));
    const bool lockstep = state.range(1) != 0;
    try {
        // Six chunks are 96 cells: there the player walks between x 35 and the level's edge; on the
        // large level the walk goes on to its far edge (about 960 cells at 4 a second).
        Run run(chunks, chunks <= 6 ? 900 : 0);
        Platform::SetWorkerLockstep(lockstep);
        Peaks peaks;
        int frame = 0;
        for (auto _ : state) {
            run.Frame();
            if (++frame % 100 == 0) {
                state.PauseTiming();
                run.Sample(peaks);
                state.ResumeTiming();
            }
        }
        run.Report(state, peaks);
        // Only in lockstep is how far the walk got the game's to decide: taken as they come, late
        // walkable tiles on a busy machine hold the player up, and the machine's load is no fault.
        if (lockstep && chunks > 6 && run.CameraX() < 0.8f * static_cast<float>(chunks * ChunkSize))
            state.SkipWithError(("the walk stopped at x " + std::to_string(run.CameraX())).c_str());
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
    }
}
BENCHMARK(BM_GrowthFrame)
    ->ArgNames({"chunks", "lockstep"})
    ->Args({6, 1})
    ->Args({60, 1})
    ->Args({6, 0})
    ->Args({60, 0})
    ->Iterations(13000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n == 0 ? 0.0 : n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2.0;
}

double ThreadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The two levels side by side: each iteration is a round that plays the same stretch of walk on a new
// game of each level (which goes first alternates), and the row gives the median round of each and
// their ratio, large / small. The mean frame of a round carries the frames that take in a chunk row.
// A round times the walk's second 20 s: in the first the walkable area meets the level's kinds of
// tile for the first time (after that the large level's tiles are mostly ones it has built before).
// range(0) 0: free-running play, the workers' results taken as they come; a window's frame leaves
// them the rest of its 16 ms, here a short sleep after each frame stands for it (not timed).
// 1: lockstep, as a headless replay, frames back to back with the waits for late workers. The row's
// own time is a whole round's, the games' starts included; the counters are what it is for.
void BM_GrowthRatio(benchmark::State& state) {
    const bool lockstep = state.range(0) != 0;
    constexpr int WarmUp = 1200;
    constexpr int Frames = 1200;  // 20 s of play: five chunk rows taken in on the large level
    using Clock = std::chrono::steady_clock;
    std::vector<double> small, large, smallCpu, largeCpu;
    double smallWalk = 1e9, largeWalk = 1e9;
    int round = 0;
    try {
        for (auto _ : state) {
            for (const int side : {0, 1}) {
                const int chunks = (side + round) % 2 == 0 ? 6 : 60;
                Run run(chunks, chunks <= 6 ? 900 : 0);
                Platform::SetWorkerLockstep(lockstep);
                for (int f = 0; f < WarmUp; ++f) {
                    run.Frame();
                    if (!lockstep) std::this_thread::sleep_for(std::chrono::milliseconds(1));
                }
                float lastX = run.CameraX();
                double walked = 0.0, real = 0.0;
                const double cpu0 = ThreadSeconds();
                for (int f = 0; f < Frames; ++f) {
                    const auto t0 = Clock::now();
                    run.Frame();
                    real += std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
                    walked += std::fabs(run.CameraX() - lastX);
                    lastX = run.CameraX();
                    if (!lockstep) std::this_thread::sleep_for(std::chrono::milliseconds(1));
                }
                const double cpu = (ThreadSeconds() - cpu0) * 1000.0 / Frames;
                (chunks == 6 ? small : large).push_back(real / Frames);
                (chunks == 6 ? smallCpu : largeCpu).push_back(cpu);
                double& walk = chunks == 6 ? smallWalk : largeWalk;
                walk = std::min(walk, walked);
            }
            ++round;
        }
    } catch (const std::exception& e) {
        return state.SkipWithError(e.what());
    }
    const double s = Median(small), l = Median(large);
    state.counters["small_ms"] = s;
    state.counters["large_ms"] = l;
    state.counters["ratio"] = s > 0.0 ? l / s : 0.0;
    // The same of the main thread's processor time, which other work on the machine moves less.
    state.counters["cpu_ratio"] = Median(smallCpu) > 0.0 ? Median(largeCpu) / Median(smallCpu) : 0.0;
    // The shortest walk of a round, in cells: a player held up by late tiles would make the large
    // level's frame look cheap.
    state.counters["walk_small"] = smallWalk;
    state.counters["walk_large"] = largeWalk;
}
BENCHMARK(BM_GrowthRatio)->ArgName("lockstep")->Arg(0)->Arg(1)->Iterations(7)->Unit(benchmark::kMillisecond);

}  // namespace
